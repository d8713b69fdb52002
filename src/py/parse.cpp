#include "py/parse.hpp"

#include <string>

#include "py/errors.hpp"
#include "registry/grammars.hpp"

namespace tessik {

namespace {

// Hands the parser the rest of the source from `byte_index` in one chunk;
// an empty chunk at the end stops it. Nothing is copied.
const char* read_rest(void* payload, uint32_t byte_index, TSPoint, uint32_t* bytes_read) {
  const auto* source = static_cast<const std::string_view*>(payload);
  if (byte_index >= source->size()) {
    *bytes_read = 0;
    return "";
  }
  *bytes_read = static_cast<uint32_t>(source->size() - byte_index);
  return source->data() + byte_index;
}

// Releases the grammar handle (a no-op for the compiled-in grammars, which
// are static data) however the parse step ends.
struct GrammarHandle {
  const TSLanguage* language;
  ~GrammarHandle() { ts_language_delete(language); }
};

// The parser's progress callback: asks the caller's stop check and keeps
// its answer, so that a tree missing because of it is told apart from one
// the parser failed to make.
struct Progress {
  const StopCheck& stop;
  bool stopped = false;

  static bool cancel(TSParseState* state) {
    auto* progress = static_cast<Progress*>(state->payload);
    progress->stopped = progress->stop();
    return progress->stopped;
  }
};

}  // namespace

Tree parse(std::string_view language_key, std::string_view source, const StopCheck& stop) {
  const TSLanguage* language = language_for_key(language_key);
  if (language == nullptr) {
    throw ValueError("unknown language key: " + std::string(language_key));
  }
  GrammarHandle grammar{language};
  if (source.size() > kMaxSourceBytes) {
    throw ValueError("source too large: " + std::to_string(source.size()) +
                     " bytes; tree-sitter keeps byte offsets in 32 bits, so a source must be "
                     "shorter than 4 GiB (4294967296 bytes)");
  }
  Parser parser;
  if (!ts_parser_set_language(parser.get(), language)) {
    throw ValueError("Incompatible language version " +
                     std::to_string(ts_language_abi_version(language)) + ". Expected minimum " +
                     std::to_string(TREE_SITTER_MIN_COMPATIBLE_LANGUAGE_VERSION) + ", maximum " +
                     std::to_string(TREE_SITTER_LANGUAGE_VERSION));
  }
  TSInput input{};
  input.payload = &source;
  input.read = read_rest;
  input.encoding = TSInputEncodingUTF8;
  Progress progress{stop};
  TSParseOptions options{};
  if (stop.should_stop != nullptr) {
    options.payload = &progress;
    options.progress_callback = Progress::cancel;
  }
  Tree tree(ts_parser_parse_with_options(parser.get(), nullptr, input, options));
  if (progress.stopped) throw Interrupted{};
  if (!tree) throw ValueError("tree-sitter failed to parse source");
  return tree;
}

}  // namespace tessik
