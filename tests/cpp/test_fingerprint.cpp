/*
 * Tests the SipHash used for fingerprints and the per-function fingerprint records built on it.
 * The hash tests compare SipHash-2-4 and SipHash-1-3 against fixed expected values. They also show
 * that feeding the input in pieces, as single bytes or as little-endian words gives the same hash,
 * and that finish may be called repeatedly with hashing resumed afterwards. The fingerprint tests
 * check that fingerprint_node agrees with the matching record of function_fingerprints, that a
 * 100,000-deep nest is walked without exhausting the stack, and that a StopCheck is polled during
 * the walk and can end it with Interrupted.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fingerprint/fingerprint.hpp"
#include "fingerprint/siphash.hpp"
#include "support.hpp"

namespace tessik::fingerprint {
namespace {

constexpr std::uint64_t kTestKey0 = 0x0706050403020100ULL;  // key bytes 00..0f
constexpr std::uint64_t kTestKey1 = 0x0f0e0d0c0b0a0908ULL;

// Messages 00, 01, .. (n-1).
std::string counting_bytes(std::size_t n) {
  std::string out;
  // Byte i is i cast to char, so lengths above 256 would wrap; longer messages are built by
  // concatenation.
  for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<char>(i));
  return out;
}

// The 64-bit SipHash-2-4 vectors of the reference paper: key 00..0f,
// message 00..(n-1) for n = 0..63.
constexpr std::array<std::uint64_t, 64> kSipHash24Vectors = {
    0x726fdb47dd0e0e31, 0x74f839c593dc67fd, 0x0d6c8009d9a94f5a, 0x85676696d7fb7e2d,
    0xcf2794e0277187b7, 0x18765564cd99a68d, 0xcbc9466e58fee3ce, 0xab0200f58b01d137,
    0x93f5f5799a932462, 0x9e0082df0ba9e4b0, 0x7a5dbbc594ddb9f3, 0xf4b32f46226bada7,
    0x751e8fbc860ee5fb, 0x14ea5627c0843d90, 0xf723ca908e7af2ee, 0xa129ca6149be45e5,
    0x3f2acc7f57c29bdb, 0x699ae9f52cbe4794, 0x4bc1b3f0968dd39c, 0xbb6dc91da77961bd,
    0xbed65cf21aa2ee98, 0xd0f2cbb02e3b67c7, 0x93536795e3a33e88, 0xa80c038ccd5ccec8,
    0xb8ad50c6f649af94, 0xbce192de8a85b8ea, 0x17d835b85bbb15f3, 0x2f2e6163076bcfad,
    0xde4daaaca71dc9a5, 0xa6a2506687956571, 0xad87a3535c49ef28, 0x32d892fad841c342,
    0x7127512f72f27cce, 0xa7f32346f95978e3, 0x12e0b01abb051238, 0x15e034d40fa197ae,
    0x314dffbe0815a3b4, 0x027990f029623981, 0xcadcd4e59ef40c4d, 0x9abfd8766a33735c,
    0x0e3ea96b5304a7d0, 0xad0c42d6fc585992, 0x187306c89bc215a9, 0xd4a60abcf3792b95,
    0xf935451de4f21df2, 0xa9538f0419755787, 0xdb9acddff56ca510, 0xd06c98cd5c0975eb,
    0xe612a3cb9ecba951, 0xc766e62cfcadaf96, 0xee64435a9752fe72, 0xa192d576b245165a,
    0x0a8787bf8ecb74b2, 0x81b3e73d20b49b6f, 0x7fa8220ba3b2ecea, 0x245731c13ca42499,
    0xb78dbfaf3a8d83bd, 0xea1ad565322a1a0b, 0x60e61c23a3795013, 0x6606d7e446282b93,
    0x6ca4ecb15c5f91e1, 0x9f626da15c9625f3, 0xe51b38608ef25f57, 0x958a324ceb064572,
};

TEST(SipHash, MatchesTheReferenceSipHash24Vectors) {
  for (std::size_t n = 0; n < kSipHash24Vectors.size(); ++n) {
    // A fresh hasher for each length, so vector n covers exactly bytes 0 to n−1 from the initial
    // state.
    SipHash hash(kSipHash24, kTestKey0, kTestKey1);
    hash.update(counting_bytes(n));
    EXPECT_EQ(hash.finish(), kSipHash24Vectors[n]) << "n = " << n;
  }
}

// SipHash-1-3 of 00..(n-1), computed with the pure-Python SipHash of
// tests/reference_fingerprint.py (which CPython's own siphash13 confirms).
struct Sip13Case {
  // n is the message length, with_test_key the hash under kTestKey0 and kTestKey1, with_zero_key
  // the hash from the constructor given only the variant.
  std::size_t n;
  std::uint64_t with_test_key;
  std::uint64_t with_zero_key;
};
constexpr Sip13Case kSipHash13Cases[] = {
    {0, 0xabac0158050fc4dc, 0xd1fba762150c532c},  {1, 0xc9f49bf37d57ca93, 0x68a914128e01e473},
    {7, 0xd3927d989bb11140, 0x2f098ab0c751325a},  {8, 0x369095118d299a8e, 0xead411e67ebe2eea},
    {9, 0x25a48eb36c063de4, 0x75927f9d95124362},  {15, 0xd320d86d2a519956, 0xf30eb725bb91c9ea},
    {16, 0xcc4fdd1a7d908b66, 0x8972188433a5c5b7}, {63, 0x9d199062b7bbb3a8, 0x385d3e39e5f37359},
};

TEST(SipHash, SipHash13MatchesThePythonReference) {
  for (const Sip13Case& c : kSipHash13Cases) {
    SipHash keyed(kSipHash13, kTestKey0, kTestKey1);
    keyed.update(counting_bytes(c.n));
    EXPECT_EQ(keyed.finish(), c.with_test_key) << "n = " << c.n;
    SipHash zero(kSipHash13);
    zero.update(counting_bytes(c.n));
    EXPECT_EQ(zero.finish(), c.with_zero_key) << "n = " << c.n;
  }
}

TEST(SipHash, PieceSizesDoNotChangeTheHash) {
  // Long enough that the length byte wraps (300 mod 256).
  const std::string message = counting_bytes(256) + counting_bytes(44);
  SipHash whole(kSipHash13);
  whole.update(message);
  const std::uint64_t expected = whole.finish();

  // Piece sizes 1 to 17 cut the 8-byte blocks at every offset; substr clips the last piece at the
  // end of the message.
  for (std::size_t piece = 1; piece <= 17; ++piece) {
    SipHash hash(kSipHash13);
    for (std::size_t at = 0; at < message.size(); at += piece) {
      hash.update(std::string_view(message).substr(at, piece));
    }
    EXPECT_EQ(hash.finish(), expected) << "piece size " << piece;
  }
  // Single bytes and 8-byte words at every alignment of the pending block.
  for (std::size_t lead = 0; lead < 8; ++lead) {
    SipHash hash(kSipHash13);
    std::size_t at = 0;
    // lead single bytes leave lead bytes pending, so for lead above 0 each following word
    // straddles a block boundary.
    for (; at < lead; ++at) hash.update_byte(static_cast<std::uint8_t>(message[at]));
    for (; at + 8 <= message.size(); at += 8) {
      std::uint64_t word = 0;
      // Builds the word little-endian, with byte at+0 lowest, so update_u64_le must add its bytes
      // in message order for the hash to match.
      for (int i = 7; i >= 0; --i) word = (word << 8) | static_cast<std::uint8_t>(message[at + i]);
      hash.update_u64_le(word);
    }
    // The remaining fewer than 8 bytes go through update.
    hash.update(std::string_view(message).substr(at));
    EXPECT_EQ(hash.finish(), expected) << "lead " << lead;
  }
}

TEST(SipHash, FinishLeavesTheStateUnchanged) {
  SipHash hash(kSipHash24, kTestKey0, kTestKey1);
  hash.update(counting_bytes(5));
  // Equal results show a finish call leaves the state such that it can be repeated.
  EXPECT_EQ(hash.finish(), hash.finish());
  // Five counting bytes then 05 06 07 make bytes 00 to 07, so the result must equal the vector for
  // n = 8.
  hash.update(std::string_view("\x05\x06\x07", 3));
  EXPECT_EQ(hash.finish(), kSipHash24Vectors[8]);
}

TEST(Fingerprint, FingerprintNodeGivesTheRecordOfTheList) {
  std::string source = "int f(int a) { return a; }\nchar *g(void) { return 0; }\n";
  Tree tree = parse("c", source);
  std::vector<Fingerprint> all = function_fingerprints(tree.root(), source, 0);
  ASSERT_EQ(all.size(), 2u);
  TSNode g = ts_node_named_child(tree.root(), 1);
  // Given g's own node count, the single-node step gives g's record; given one more, it gives
  // nothing.
  std::optional<Fingerprint> one = fingerprint_node(g, source, all[1].node_count);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->name, "g");
  EXPECT_EQ(one->kind, "function_definition");
  EXPECT_EQ(one->hash, all[1].hash);
  EXPECT_EQ(one->node_count, all[1].node_count);
  // start_line counts from 1: g is on the second line.
  EXPECT_EQ(one->start_line, 2u);
  EXPECT_FALSE(fingerprint_node(g, source, all[1].node_count + 1));
  // The root "translation_unit" is no candidate, but the step applies to any node.
  std::optional<Fingerprint> root = fingerprint_node(tree.root(), source, 0);
  ASSERT_TRUE(root);
  // With 0 on the root, node_count is tree-sitter's descendant count of the whole tree.
  EXPECT_EQ(root->node_count, ts_node_descendant_count(tree.root()));
}

TEST(Fingerprint, BlocksNested100000DeepDoNotExhaustTheStack) {
  constexpr std::size_t depth = 100'000;
  // int f(){ then 100,000 opening and 100,000 closing braces, then the brace that closes f.
  std::string source = test::nested("int f(){", "{", "", "}", "}", depth);
  Tree tree = parse("c", source);
  std::vector<Fingerprint> all = function_fingerprints(tree.root(), source, 0);
  ASSERT_EQ(all.size(), 1u);
  // int f(){} has 10 nodes; each nested block adds its node and two braces.
  EXPECT_EQ(all[0].node_count, 10 + 3 * depth);
  EXPECT_EQ(all[0].name, "f");
}

TEST(Fingerprint, AStopCheckEndsTheWalkOfNestedFunctions) {
  // Every node feeds each enclosing function: 1,000 nested functions are
  // some million feeds, asked about every so many.
  std::string source = test::nested("function f(){", "function g(){", "h();", "}", "}", 1000);
  Tree tree = parse("javascript", source);
  std::size_t asked = 0;
  // The state pointer is the counter; returning false lets the walk go on.
  StopCheck count_only{[](void* asked) {
                         ++*static_cast<std::size_t*>(asked);
                         return false;
                       },
                       &asked};
  std::vector<Fingerprint> all = function_fingerprints(tree.root(), source, 0, count_only);
  // The program, f and the thousand g, and each one's "function" keyword.
  EXPECT_EQ(all.size(), 1 + 2 * 1001u);
  // More than two polls shows the check is asked while the walk runs.
  EXPECT_GT(asked, 2u);
  StopCheck stop_now{[](void*) { return true; }, nullptr};
  // A check that says stop at once ends the call by throwing Interrupted rather than returning
  // records.
  EXPECT_THROW(function_fingerprints(tree.root(), source, 0, stop_now), Interrupted);
}

}  // namespace
}  // namespace tessik::fingerprint
