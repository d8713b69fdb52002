/*
 * Computes SipHash incrementally, with the round counts taken from a SipRounds value so that one
 * code path serves both variants. The constructor mixes the two key words into the four state
 * words. The update functions gather input bytes into a little-endian pending word `tail_` and
 * compress each complete 8-byte block into `v_`. finish() pads a copy of the state with the
 * message length and runs the finalisation rounds, so hashing can continue afterwards. Each update
 * leaves `tail_size_` below 8 and `length_` equal to the byte count mod 256.
 */
#include "fingerprint/siphash.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tessik::fingerprint {

namespace {

using State = std::array<std::uint64_t, 4>;

inline void sip_round(State& v) noexcept {
  v[0] += v[1];
  v[1] = std::rotl(v[1], 13);
  v[1] ^= v[0];
  v[0] = std::rotl(v[0], 32);
  v[2] += v[3];
  v[3] = std::rotl(v[3], 16);
  v[3] ^= v[2];
  v[0] += v[3];
  v[3] = std::rotl(v[3], 21);
  v[3] ^= v[0];
  v[2] += v[1];
  v[1] = std::rotl(v[1], 17);
  v[1] ^= v[2];
  v[2] = std::rotl(v[2], 32);
}

// Each block is XORed into v[3] before its rounds and into v[0] after them.
inline void compress_into(State& v, std::uint64_t block, int rounds) noexcept {
  v[3] ^= block;
  if (rounds == 1) {
    sip_round(v);  // SipHash-1-3, the fingerprints' hash: no loop to run
  } else {
    for (int i = 0; i < rounds; ++i) sip_round(v);
  }
  v[0] ^= block;
}

// The first `count` (at most 8) bytes as a little-endian number.
inline std::uint64_t load_le(const unsigned char* bytes, std::size_t count = 8) noexcept {
  std::uint64_t value = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&value, bytes, count);
  } else {
    // Reads from the last byte down, so bytes[0] ends up least significant, as the memcpy gives on
    // little-endian hosts.
    for (std::size_t i = count; i > 0; --i) value = (value << 8) | bytes[i - 1];
  }
  return value;
}

}  // namespace

// XORs each key word with one of the four fixed SipHash initialisation constants.
SipHash::SipHash(SipRounds rounds, std::uint64_t key0, std::uint64_t key1) noexcept
    : rounds_(rounds),
      v_{key0 ^ 0x736f6d6570736575ULL, key1 ^ 0x646f72616e646f6dULL,
         key0 ^ 0x6c7967656e657261ULL, key1 ^ 0x7465646279746573ULL} {}

void SipHash::compress(std::uint64_t block) noexcept {
  compress_into(v_, block, rounds_.compression);
}

void SipHash::update_byte(std::uint8_t byte) noexcept {
  tail_ |= static_cast<std::uint64_t>(byte) << (8 * tail_size_);
  ++length_;
  if (++tail_size_ == 8) {
    compress(tail_);
    tail_ = 0;
    tail_size_ = 0;
  }
}

void SipHash::update(std::string_view bytes) noexcept {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t size = bytes.size();
  // The uint8 cast wraps, so only the length mod 256 is kept, which is all the final block holds.
  length_ = static_cast<std::uint8_t>(length_ + size);
  // Fill the pending block first, then whole blocks straight from the input,
  // then keep the rest pending.
  if (tail_size_ != 0) {
    std::size_t take = std::min<std::size_t>(8 - tail_size_, size);
    tail_ |= load_le(data, take) << (8 * tail_size_);
    tail_size_ += static_cast<std::uint32_t>(take);
    data += take;
    size -= take;
    // The input ran out before the pending block was full, so it stays pending.
    if (tail_size_ < 8) return;
    compress(tail_);
    tail_ = 0;
    tail_size_ = 0;
  }
  for (; size >= 8; data += 8, size -= 8) compress(load_le(data));
  // With 0 bytes left this stores 0, because memcpy copies nothing.
  tail_ = load_le(data, size);
  tail_size_ = static_cast<std::uint32_t>(size);
}

void SipHash::update_u64_le(std::uint64_t value) noexcept {
  if (tail_size_ == 0) {
    length_ = static_cast<std::uint8_t>(length_ + 8);
    compress(value);
    return;
  }
  // Split across the pending block and the next one.
  const unsigned shift = 8 * tail_size_;
  compress(tail_ | (value << shift));
  // The shift is 8 to 56 here, so neither shift reaches 64. Example: with 3 pending bytes the
  // shift is 24, so the 3 pending bytes and the low 5 bytes of `value` are compressed and `value
  // >> 40` keeps 3 bytes pending; `tail_size_` is unchanged because 8 bytes keep the remainder mod
  // 8.
  tail_ = value >> (64 - shift);
  length_ = static_cast<std::uint8_t>(length_ + 8);
}

std::uint64_t SipHash::finish() const noexcept {
  State v = v_;
  // `tail_` has at most 7 bytes, so the length byte in bits 56 to 63 never overlaps it.
  const std::uint64_t last = tail_ | (static_cast<std::uint64_t>(length_) << 56);
  compress_into(v, last, rounds_.compression);
  v[2] ^= 0xff;
  for (int i = 0; i < rounds_.finalisation; ++i) sip_round(v);
  return v[0] ^ v[1] ^ v[2] ^ v[3];
}

}  // namespace tessik::fingerprint
