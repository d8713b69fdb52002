// Robustness probe: parses slices of real files (random starts, random
// lengths up to a limit) under the given keys, each parse with a budget of
// progress reports, and names every slice whose parse uses it up: a parse
// that would never end, or one whose cost is far out of the ordinary.
//   tessik_loop_probe --keys K1,K2 --slices N [--seed S] [--max-bytes B]
//                     [--budget R] [--save DIR] < LIST
// LIST has one "KEY<TAB>PATH" (or just "PATH") line per file. Each slice is
// cut to whole UTF-8 characters. Prints one line per slice over budget and a
// summary; exits 1 when there was one, and with --save writes each such slice
// to DIR as KEY-N.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "py/errors.hpp"
#include "py/parse.hpp"
#include "query/tree.hpp"
#include "tools/parse_budget.hpp"

namespace {

struct Options {
  std::vector<std::string> keys;
  std::uint64_t slices = 1000;
  std::uint64_t seed = 1;
  std::size_t max_bytes = 4096;
  std::uint64_t budget = 5000;
  std::string save;
};

bool continues_character(std::string_view text, std::size_t at) {
  return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

std::vector<std::string> split_keys(const std::string& list) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = list.find(',', start);
    const std::size_t end = comma == std::string::npos ? list.size() : comma;
    if (end > start) keys.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return keys;
}

bool parse_options(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const char* value = argv[i + 1];
    if (name == "--keys") {
      options.keys = split_keys(value);
    } else if (name == "--slices") {
      options.slices = std::strtoull(value, nullptr, 10);
    } else if (name == "--seed") {
      options.seed = std::strtoull(value, nullptr, 10);
    } else if (name == "--max-bytes") {
      options.max_bytes = std::strtoull(value, nullptr, 10);
    } else if (name == "--budget") {
      options.budget = std::strtoull(value, nullptr, 10);
    } else if (name == "--save") {
      options.save = value;
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && !options.keys.empty() && options.max_bytes > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse_options(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: %s --keys K1,K2 --slices N [--seed S] [--max-bytes B] [--budget R] "
                 "[--save DIR] < LIST\n",
                 argv[0]);
    return 2;
  }
  std::vector<std::string> paths;
  std::vector<std::string> texts;
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::size_t tab = line.find('\t');
    std::string path = tab == std::string::npos ? line : line.substr(tab + 1);
    if (path.empty()) continue;
    std::ifstream file(path, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(file), {});
    if (text.empty()) continue;
    paths.push_back(std::move(path));
    texts.push_back(std::move(text));
  }
  if (texts.empty()) {
    std::fprintf(stderr, "no files to slice\n");
    return 2;
  }

  std::mt19937_64 random(options.seed);
  std::uint64_t parses = 0;
  std::uint64_t over_budget = 0;
  std::uint64_t most_used = 0;  // the most progress reports one parse took
  std::string most_used_where;
  for (std::uint64_t slice = 0; slice < options.slices; ++slice) {
    const std::size_t which = random() % texts.size();
    const std::string_view text = texts[which];
    std::size_t start = random() % text.size();
    std::size_t end = start + 1 + random() % options.max_bytes;
    if (end > text.size()) end = text.size();
    while (start > 0 && continues_character(text, start)) --start;
    while (end > start && continues_character(text, end)) --end;
    const std::string_view piece = text.substr(start, end - start);
    for (const std::string& key : options.keys) {
      tessik::tools::ParseBudget left{options.budget};
      ++parses;
      try {
        tessik::Tree tree = tessik::parse(key, piece, left.check());
        if (options.budget - left.left > most_used) {
          most_used = options.budget - left.left;
          most_used_where = "key " + key + ", " + paths[which] + ", bytes " +
                            std::to_string(start) + " to " + std::to_string(end);
        }
      } catch (const tessik::Interrupted&) {
        ++over_budget;
        std::printf("over budget: key %s, %s, bytes %zu to %zu\n", key.c_str(),
                    paths[which].c_str(), start, end);
        if (!options.save.empty()) {
          std::ofstream out(options.save + "/" + key + "-" + std::to_string(over_budget),
                            std::ios::binary);
          out << piece;
        }
      } catch (const tessik::ValueError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
      }
    }
  }
  std::printf("%llu slices of %zu files (seed %llu, up to %zu bytes), %llu parses under %zu keys, "
              "budget %llu progress reports: %llu over budget\n",
              static_cast<unsigned long long>(options.slices), texts.size(),
              static_cast<unsigned long long>(options.seed), options.max_bytes,
              static_cast<unsigned long long>(parses), options.keys.size(),
              static_cast<unsigned long long>(options.budget),
              static_cast<unsigned long long>(over_budget));
  if (most_used > 0) {
    std::printf("most progress reports of a parse that ended: %llu (%s)\n",
                static_cast<unsigned long long>(most_used), most_used_where.c_str());
  }
  return over_budget == 0 ? 0 : 1;
}
