#include "regions/ignored_regions.hpp"

#include <cstdint>
#include <utility>

#include "query/text.hpp"
#include "regions/comment.hpp"
#include "regions/lines.hpp"

namespace tessik::regions {

namespace {

constexpr std::string_view kOff = "tools:off";
constexpr std::string_view kOn = "tools:on";

// The names of a tool list: split at every ",", each piece trimmed, empty
// pieces dropped; repeats and inner spaces stay.
std::vector<std::string> split_tool_list(std::string_view list) {
  std::vector<std::string> names;
  while (true) {
    std::size_t comma = list.find(',');
    std::string_view name = trim_white_space(list.substr(0, comma));
    if (!name.empty()) names.emplace_back(name);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return names;
}

}  // namespace

std::optional<Marker> parse_marker(std::string_view text) {
  if (text == kOff) return Off{};
  if (text == kOn) return On{};
  // Exactly one space after "tools:off": a tab or other separator is no marker.
  if (text.size() > kOff.size() && text.starts_with(kOff) && text[kOff.size()] == ' ') {
    std::vector<std::string> names = split_tool_list(text.substr(kOff.size() + 1));
    if (names.empty()) return std::nullopt;
    return Off{std::move(names)};
  }
  return std::nullopt;
}

std::vector<IgnoredRegion> ignored_regions(std::string_view source, SlocMode mode) {
  struct OpenRegion {
    std::optional<std::vector<std::string>> tools;
    std::uint64_t start;
    std::uint64_t first_line;
  };
  std::vector<IgnoredRegion> regions;
  std::optional<OpenRegion> open;

  LineReader lines(source);
  while (std::optional<Line> line = lines.next()) {
    std::optional<std::string_view> comment = marker_text(line->text, mode);
    if (!comment) continue;
    std::optional<Marker> marker = parse_marker(*comment);
    if (!marker) continue;
    if (Off* off = std::get_if<Off>(&*marker)) {
      // A second "tools:off" leaves the open region and its tools as they are.
      if (!open) open = OpenRegion{std::move(off->tools), line->start, line->number};
    } else if (open) {
      // The closing line belongs to the region, up to its "\n".
      regions.push_back({{open->start, line->start + line->text.size()},
                         {open->first_line, line->number},
                         std::move(open->tools)});
      open.reset();
    }
  }
  if (open) {
    regions.push_back({{open->start, source.size()},
                       {open->first_line, lines.lines_read()},
                       std::move(open->tools)});
  }
  return regions;
}

}  // namespace tessik::regions
