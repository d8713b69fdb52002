// SipHash with its round counts as parameters: SipHash-1-3 keyed with zeros
// hashes the fingerprint streams; SipHash-2-4 lets the published test
// vectors check the same code. 64-bit output, fed incrementally.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tessik::fingerprint {

struct SipRounds {
  int compression;   // rounds per 8-byte message block
  int finalisation;  // rounds after the last block
};

inline constexpr SipRounds kSipHash13{1, 3};
inline constexpr SipRounds kSipHash24{2, 4};

// One hash state. Bytes may be fed in pieces of any size; the result is that
// of the whole message. Blocks are read little-endian.
class SipHash {
 public:
  explicit SipHash(SipRounds rounds, std::uint64_t key0 = 0, std::uint64_t key1 = 0) noexcept;

  void update(std::string_view bytes) noexcept;
  void update_byte(std::uint8_t byte) noexcept;
  // `value` as 8 bytes, least significant first.
  void update_u64_le(std::uint64_t value) noexcept;

  // The hash of everything fed so far; the state is left unchanged.
  std::uint64_t finish() const noexcept;

 private:
  void compress(std::uint64_t block) noexcept;

  SipRounds rounds_;
  std::array<std::uint64_t, 4> v_;
  std::uint64_t tail_ = 0;       // pending bytes, little-endian, below one block
  std::uint32_t tail_size_ = 0;  // 0 to 7
  std::uint8_t length_ = 0;      // message length mod 256, as the last block carries it
};

}  // namespace tessik::fingerprint
