/*
 * Compares the CRC-32 and CRC-16 routines with fixed answers and checks that a result can be
 * carried from one call into the next.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/codecs/crc.h"

TEST(Crc32, KnownAnswers) {
  struct Case { const char* text; uint32_t crc; };
  // MSB-first, polynomial 0x04C11DB7, initial 0, no final XOR (CRC-32/MPEG-2 with init 0).
  const Case cases[] = {
      {"abc", 0x2C17398Cu},
      {"", 0u},
      {"123456789", 0x89A1897Fu},
  };
  for (const Case& c : cases) EXPECT_EQ(vrCrc32(0, c.text, std::strlen(c.text)), c.crc) << c.text;
}

TEST(Crc32, UpdateChainsLikeOneCall) {
  const char* t = "the quick brown fox";
  uint32_t whole = vrCrc32(0, t, std::strlen(t));
  // The result for "the q" becomes the starting value for the other 14 bytes; no final step has to
  // be undone.
  uint32_t part = vrCrc32Update(vrCrc32(0, t, 5), t + 5, std::strlen(t) - 5);
  EXPECT_EQ(whole, part);
  // The start value must reach the result.
  EXPECT_NE(vrCrc32(1, t, 3), vrCrc32(0, t, 3));
}

TEST(Crc16, XmodemKnownAnswers) {
  EXPECT_EQ(vrChecksum16(9, "123456789"), 0x31C3);
  EXPECT_EQ(vrChecksum16(1, "A"), 0x58E5);
  const uint16_t words[2] = {0x3231, 0x3433};  // "1234" low byte first
  EXPECT_EQ(vrCrc16Words(2, words), vrChecksum16(4, "1234"));
}
