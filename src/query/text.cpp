#include "query/text.hpp"

namespace tessik {

bool is_valid_utf8(std::string_view bytes) noexcept {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    // Eight ASCII bytes at a time: most source text is ASCII.
    while (end - p >= 8) {
      std::uint64_t word;
      __builtin_memcpy(&word, p, 8);
      if ((word & 0x8080808080808080ULL) != 0) break;
      p += 8;
    }
    if (p >= end) break;
    unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    std::size_t need;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      need = 2;
      if (c == 0xE0) lo = 0xA0;        // no overlong three-byte forms
      else if (c == 0xED) hi = 0x9F;   // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3;
      if (c == 0xF0) lo = 0x90;        // no overlong four-byte forms
      else if (c == 0xF4) hi = 0x8F;   // nothing above U+10FFFF
    } else {
      return false;
    }
    if (static_cast<std::size_t>(end - p) <= need) return false;
    if (p[1] < lo || p[1] > hi) return false;
    for (std::size_t i = 2; i <= need; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
    }
    p += need + 1;
  }
  return true;
}

namespace {

// Decodes the (valid) UTF-8 character of `len` bytes at `p`.
char32_t decode(const unsigned char* p, std::size_t len) noexcept {
  switch (len) {
    case 1: return p[0];
    case 2: return ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    case 3: return ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    default:
      return ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) |
             (p[3] & 0x3Fu);
  }
}

std::size_t sequence_length(unsigned char lead) noexcept {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

}  // namespace

std::size_t white_space_prefix_length(std::string_view text) noexcept {
  if (text.empty()) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t len = sequence_length(p[0]);
  if (len > text.size()) return 0;
  return is_white_space(decode(p, len)) ? len : 0;
}

std::size_t white_space_suffix_length(std::string_view text) noexcept {
  if (text.empty()) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t start = text.size() - 1;
  // Step back over continuation bytes to the lead byte (at most three).
  while (start > 0 && (p[start] & 0xC0) == 0x80 && text.size() - start < 4) --start;
  std::size_t len = text.size() - start;
  if (sequence_length(p[start]) != len) return 0;
  return is_white_space(decode(p + start, len)) ? len : 0;
}

std::string_view trim_white_space(std::string_view text) noexcept {
  while (std::size_t n = white_space_prefix_length(text)) text.remove_prefix(n);
  while (std::size_t n = white_space_suffix_length(text)) text.remove_suffix(n);
  return text;
}

}  // namespace tessik
