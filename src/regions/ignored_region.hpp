// One ignored region: the stretch from a "tools:off" comment line to its
// "tools:on" line (or to the end of the source).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessik::regions {

struct IgnoredRegion {
  // Byte offsets into the UTF-8 source, end exclusive.
  std::pair<std::uint64_t, std::uint64_t> byte_range;
  // 1-based line numbers, both included.
  std::pair<std::uint64_t, std::uint64_t> line_range;
  // The tools named by the opening marker; absent means every tool.
  std::optional<std::vector<std::string>> tools;
};

}  // namespace tessik::regions
