/*
 * Checks a byte buffer whose length leaves out the zero byte kept after its data, and whose
 * reading methods share one position: skipping and reading move it, and searching starts from it.
 */
#include <gtest/gtest.h>

#include "core/memory/byte_buffer.h"

TEST(ByteBuffer, HoldsAZeroedCopyWithATerminator) {
  core_cByteBuffer b;
  EXPECT_EQ(b.m_Data, nullptr);
  b.SetText("key");
  EXPECT_EQ(b.m_Length, 3u);
  EXPECT_EQ(b.m_Data[3], 0);
  EXPECT_TRUE(b.Equals("key"));
  EXPECT_FALSE(b.Equals("ke"));
  EXPECT_FALSE(b.Equals("keys"));
  core_cByteBuffer c;
  c.Copy(b);
  EXPECT_TRUE(c.Equals("key"));
  c.Set(c.m_Data + 1, 2);  // from its own bytes
  EXPECT_TRUE(c.Equals("ey"));
  c.Alloc(0);
  EXPECT_EQ(c.m_Data, nullptr);
  EXPECT_TRUE(c.Equals(""));
  EXPECT_TRUE(c.Equals(nullptr));
  // The loop below also reads index 4, one past the length, because the terminator must be zero
  // too.
  b.Alloc(4);
  for (uint32_t i = 0; i <= 4; ++i) EXPECT_EQ(b.m_Data[i], 0);
}

TEST(ByteBuffer, ReadingAndSkipping) {
  core_cByteBuffer b;
  b.SetText(" \tab=cd  e");
  EXPECT_EQ(b.FindByte('='), 4);
  EXPECT_EQ(b.FindByte('z'), -1);
  // The skips return the bytes left, not the bytes skipped: 10 in the text less 2 blanks gives 8.
  EXPECT_EQ(b.SkipBlanks(), 8u);
  EXPECT_EQ(b.GetByte(), 'a');
  EXPECT_EQ(b.SkipWord(), 3u);  // over "b=cd": "  e" left
  EXPECT_EQ(b.SkipBlanks(), 1u);
  EXPECT_EQ(b.GetByte(), 'e');
  EXPECT_EQ(b.GetByte(), 0);  // at the end
  EXPECT_EQ(b.FindByte('a'), -1);  // searches from the position on
}

TEST(ByteBuffer, TrimmedLengthAndLastNonBlank) {
  core_cByteBuffer b;
  b.SetText("  ab ");
  EXPECT_EQ(b.LastNonBlank(-1), 3);
  EXPECT_EQ(b.LastNonBlank(2), 2);
  EXPECT_EQ(b.LastNonBlank(1), -1);
  // Moves the position past the leading blanks, then counts up to the last non-blank: indexes 2 to
  // 3 make 2.
  EXPECT_EQ(b.TrimmedLength(-1), 2);
  EXPECT_EQ(b.m_Position, 2u);
  EXPECT_EQ(b.TrimmedLength(2), 1);
  b.SetText(" \t ");
  EXPECT_EQ(b.TrimmedLength(-1), -1);
  b.Free();
  EXPECT_EQ(b.LastNonBlank(-1), -1);
}
