// The "tools:off" / "tools:on" scan: stretches of a source that every tool,
// or the tools named, are to ignore. Textual: no syntax tree is built.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "regions/ignored_region.hpp"
#include "registry/languages.hpp"

namespace tessik::regions {

// "tools:off", optionally followed by one space and a comma-separated list of
// tool names.
struct Off {
  // Absent: every tool. Present: at least one name, in the order written.
  std::optional<std::vector<std::string>> tools;
};

// "tools:on".
struct On {};

using Marker = std::variant<Off, On>;

// The marker that a (trimmed) comment text is, or none. Byte for byte and
// case-sensitive.
std::optional<Marker> parse_marker(std::string_view text);

// The ignored regions of `source` (UTF-8) under the comment syntax `mode`, in
// source order. A "tools:off" inside an open region and a "tools:on" with no
// open region change nothing; a region left open ends with the source.
std::vector<IgnoredRegion> ignored_regions(std::string_view source, SlocMode mode);

}  // namespace tessik::regions
