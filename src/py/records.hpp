// The records the Python result classes hold: plain values copied or moved
// out of the analyses before the syntax tree is released.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tessik::py {

using ByteRange = std::pair<std::uint64_t, std::uint64_t>;

// Every field is a plain value, so each read through to_py builds a fresh str, or a fresh list of
// str.
struct PyLanguageInfo {
  std::string name;
  std::string key;
  std::vector<std::string> extensions;
  std::vector<std::string> explicit_only;
};

struct PyCallEdge {
  std::string caller;
  std::string callee;
  bool is_external = false;
};

struct PyBasicBlock {
  std::uint64_t id = 0;
  std::vector<ByteRange> statements;
  ByteRange byte_range;
  // When condition_range is absent, to_py gives Python None rather than a pair.
  std::optional<ByteRange> condition_range;
};

struct PyFunctionCfg {
  std::vector<PyBasicBlock> blocks;
  // Each edge is two numbers and a string, which to_py turns into a new three-item Python tuple on
  // each read.
  std::vector<std::tuple<std::uint64_t, std::uint64_t, std::string>> edges;
  std::uint64_t entry = 0;
  std::vector<std::uint64_t> exits;
};

struct PyFingerprint {
  std::optional<std::string> name;
  std::string kind;
  // These are unsigned 64-bit and converted with PyLong_FromUnsignedLongLong, so Python sees
  // non-negative ints.
  std::uint64_t hash = 0;
  std::uint64_t node_count = 0;
  std::uint64_t start_byte = 0;
  std::uint64_t end_byte = 0;
  std::uint64_t start_line = 0;
  std::uint64_t end_line = 0;
};

struct PySuppression {
  std::uint64_t comment_line = 0;
  // An absent target_line reads as None from Python.
  std::optional<std::uint64_t> target_line;
  std::string tool;
  std::string rule;
};

}  // namespace tessik::py
