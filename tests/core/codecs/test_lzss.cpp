// LZSS decoding: known streams, ring positions above 255, and the output bound.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/codecs/lzss.h"

namespace {
constexpr int32_t kWhole = INT32_MIN;  // the whole stream
std::string Decode(const std::vector<uint8_t>& in, uint32_t capacity = 256, int32_t length = kWhole) {
  std::string out(capacity + 8, '#');
  const uint32_t n = vrLzssDecode(in.data(), length == kWhole ? static_cast<int32_t>(in.size()) : length, &out[0], capacity);
  EXPECT_EQ(out.substr(capacity), std::string(8, '#')) << "wrote past its capacity";
  return out.substr(0, n);
}
}  // namespace

TEST(Lzss, KnownStreams) {
  const struct { const char* what; std::vector<uint8_t> in; std::string out; } table[] = {
      {"eight literals", {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, "abcdefgh"},
      {"position 0, length 3: spaces", {0x00, 0x00, 0x00}, "   "},
      {"longest match", {0x00, 0x10, 0x0F}, std::string(18, ' ')},
      // "xyz" lands at 0xFEE..0xFF0; a match at 0xFEE (b0 0xEE, b1 0xF0 | 6-3)
      // copies it over itself while it writes.
      {"match above 255, overlapping", {0x07, 'x', 'y', 'z', 0xEE, 0xF3}, "xyzxyzxyz"},
      {"flags from the low bit", {0x05, 'a', 0x00, 0x00, 'b'}, "a   b"},
      {"a second flag byte", {0xFF, '1', '2', '3', '4', '5', '6', '7', '8', 0x01, '9'}, "123456789"},
      {"match cut short at the end", {0x01, 'a', 0x00}, "a"},
      {"lone flag byte", {0xFF}, ""},
  };
  for (const auto& c : table) EXPECT_EQ(Decode(c.in), c.out) << c.what;
}

TEST(Lzss, OutputStopsAtTheCapacity) {
  const std::vector<uint8_t> literals = {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  EXPECT_EQ(Decode(literals, 5), "abcde");
  EXPECT_EQ(Decode({0x00, 0x00, 0x0F}, 7), std::string(7, ' '));  // inside a match
  EXPECT_EQ(Decode(literals, 0), "");
}

TEST(Lzss, PackedLengthBoundsTheInput) {
  const std::vector<uint8_t> literals = {0xFF, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  EXPECT_EQ(Decode(literals, 256, 4), "abc");  // the flag byte counts
  EXPECT_EQ(Decode(literals, 256, 0), "");
  EXPECT_EQ(Decode(literals, 256, -5), "");
  char out[4];
  EXPECT_EQ(vrLzssDecode(nullptr, 9, out, 4), 0u);
}

TEST(Lzss, RingTailReadsTheSameWhateverWasDecodedBefore) {
  // A match at the start that reads the unwritten tail of the ring (0xFF0).
  const std::vector<uint8_t> early = {0x00, 0xF0, 0xF0};
  const std::string first = Decode(early);
  std::vector<uint8_t> filler = {0xFF, 'q', 'q', 'q', 'q', 'q', 'q', 'q', 'q'};
  for (int i = 0; i < 600; ++i) filler.insert(filler.end(), {0xFF, 'z', 'z', 'z', 'z', 'z', 'z', 'z', 'z'});
  Decode(filler, 8000);
  EXPECT_EQ(Decode(early), first);
  EXPECT_EQ(first, std::string(3, '\0'));
}
