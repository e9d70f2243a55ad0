/*
 * Checks the key sets, which hold one bit per key code for the current frame and one for the frame
 * before. vrKeyUpdate samples the window layer into the current set after the old one has become
 * the previous, and pressed, released and typed keys follow from comparing the two. The list
 * functions turn those bits into characters or codes in rising code order, using the character
 * table tested near the end. The sets are global, so the fixture empties them before each test
 * that uses it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/platform/window/glfw_fixture.h"
#include "platform/input/key_set.h"

namespace {

class KeySetTest : public NullWindowTest {
 protected:
  void SetUp() override {
    NullWindowTest::SetUp();
    // One flush moves the current keys into the previous set, where they count as released. The
    // second one empties that set too.
    vrKeyFlush();
    vrKeyFlush();
  }
  // One frame: the window layer's events, then the key sets.
  void Frame(std::vector<std::pair<int, int>> events = {}) {
    for (auto& e : events) host.PushKey(e.first, e.second);
    // Events must reach the window layer before vrKeyUpdate samples it, or they would show up a
    // frame late.
    glfwPollEvents();
    vrKeyUpdate();
  }
  std::vector<uint16_t> Typed(int capacity = 8) {
    std::vector<uint16_t> list(capacity, 0xEEEE);
    // vrKeyGetTyped returns the number of entries written, and the list is cut to that length so
    // that tests can compare it whole.
    list.resize(vrKeyGetTyped(list.data(), capacity));
    return list;
  }
};

TEST_F(KeySetTest, HeldKeyIsPressedOnceDownThroughoutReleasedAfter) {
  Frame({{'A', GLFW_PRESS}});
  EXPECT_TRUE(vrKeyPressed('A') && vrKeyDown('A') && !vrKeyReleased('A'));
  Frame();
  EXPECT_TRUE(!vrKeyPressed('A') && vrKeyDown('A') && !vrKeyReleased('A'));
  Frame();
  EXPECT_TRUE(!vrKeyPressed('A') && vrKeyDown('A'));
  Frame({{'A', GLFW_RELEASE}});
  EXPECT_TRUE(!vrKeyDown('A') && vrKeyReleased('A'));
  Frame();
  EXPECT_FALSE(vrKeyReleased('A'));
}

TEST_F(KeySetTest, EveryCodeHasItsOwnBitInElevenWords) {
  for (int code : {0, 31, 32, 255, 256, 319, 325, 326}) {
    vrKeyFlush();
    vrKeyFlush();
    vrKeySetBit(code);
    const uint32_t* cur = vrKeyCurrentSet();
    for (int w = 0; w < VR_KEY_WORDS; ++w) {
      // The word is code / 32 and the bit is the remainder: code 319 is bit 31 of word 9, and 326
      // is bit 6 of word 10.
      uint32_t want = w == (code >> 5) ? 1u << (code & 31) : 0u;
      EXPECT_EQ(cur[w], want) << code << " word " << w;
      EXPECT_EQ(vrKeyPreviousSet()[w], 0u);
    }
    EXPECT_EQ(vrKeyDown(code), 1);
    vrKeyClearBit(code);
    EXPECT_EQ(vrKeyDown(code), 0);
  }
  // 327 would still fit in word 10 as bit 7, so it has to be refused by a range check on the code,
  // not by the size of the array.
  vrKeySetBit(327);
  vrKeySetBit(-1);
  for (int w = 0; w < VR_KEY_WORDS; ++w) EXPECT_EQ(vrKeyCurrentSet()[w], 0u);
  EXPECT_EQ(vrKeyDown(327), 0);
}

TEST_F(KeySetTest, SamplingConsumesStickyPresses) {
  glfwEnable(GLFW_STICKY_KEYS);
  // Press and release arrive in one poll. Sticky keys hold the press until it is read once, so
  // this frame sees the key down and the next sees it released.
  Frame({{GLFW_KEY_ESC, GLFW_PRESS}, {GLFW_KEY_ESC, GLFW_RELEASE}});
  EXPECT_TRUE(vrKeyPressed(GLFW_KEY_ESC));
  Frame();
  EXPECT_TRUE(vrKeyReleased(GLFW_KEY_ESC));
}

TEST_F(KeySetTest, FlushMakesEveryDownKeyReleased) {
  Frame({{'B', GLFW_PRESS}, {GLFW_KEY_ENTER, GLFW_PRESS}});
  vrKeyFlush();
  EXPECT_TRUE(vrKeyReleased('B'));
  EXPECT_TRUE(vrKeyReleased(GLFW_KEY_ENTER));
  vrKeySetBit('C');
  vrKeyClear();
  EXPECT_FALSE(vrKeyDown('C'));
}

TEST_F(KeySetTest, TypedTakesShiftEvenWhenReleasedInTheSameFrame) {
  // A character counts as typed in the frame its key is released, so each step presses in one
  // frame and reads the list after the next.
  Frame({{GLFW_KEY_LSHIFT, GLFW_PRESS}, {'A', GLFW_PRESS}});
  Frame({{'A', GLFW_RELEASE}});
  EXPECT_EQ(Typed(), std::vector<uint16_t>{'A'});
  Frame({{'A', GLFW_PRESS}});
  // Shift is gone from the current set by now, so the capital must come from finding it in the
  // previous one.
  Frame({{'A', GLFW_RELEASE}, {GLFW_KEY_LSHIFT, GLFW_RELEASE}});
  // The shift key itself has no character: it is listed as 0.
  EXPECT_EQ(Typed(), (std::vector<uint16_t>{'A', 0}));
  Frame({{'A', GLFW_PRESS}});
  Frame({{'A', GLFW_RELEASE}});
  EXPECT_EQ(Typed(), std::vector<uint16_t>{'a'});
}

TEST_F(KeySetTest, TypedUsesAltColumnAndCapacity) {
  Frame({{GLFW_KEY_RALT, GLFW_PRESS}, {'0', GLFW_PRESS}, {'E', GLFW_PRESS}});
  Frame({{'0', GLFW_RELEASE}, {'E', GLFW_RELEASE}});
  // '0' has '@' under AltGr; 'E' has no alt character.
  EXPECT_EQ(Typed(), (std::vector<uint16_t>{'@', 0}));
  // AltGr goes up a frame before the digits do, so neither set holds it when they are typed and
  // the plain column applies.
  Frame({{GLFW_KEY_RALT, GLFW_RELEASE}, {'1', GLFW_PRESS}, {'2', GLFW_PRESS}, {'3', GLFW_PRESS}});
  Frame({{'1', GLFW_RELEASE}, {'2', GLFW_RELEASE}, {'3', GLFW_RELEASE}});
  uint16_t list[3] = {9, 9, 9};
  EXPECT_EQ(vrKeyGetTyped(list, 2), 2);
  EXPECT_EQ(list[0], '1');
  EXPECT_EQ(list[1], '2');
  EXPECT_EQ(list[2], 9);  // beyond capacity: untouched
}

TEST_F(KeySetTest, DownAndPressedListsAndSpecials) {
  Frame({{GLFW_KEY_RSHIFT, GLFW_PRESS}, {'1', GLFW_PRESS}, {GLFW_KEY_KP_ADD, GLFW_PRESS}});
  // Left uninitialised on purpose of the check on list[3]: the zero there shows that this function
  // clears the unused entries.
  uint16_t list[6];
  ASSERT_EQ(vrKeyGetDownChars(list, 6), 3);
  EXPECT_EQ(list[0], '1');  // shifted '1' is '1' on this layout
  EXPECT_EQ(list[1], 0);    // right shift: no character
  EXPECT_EQ(list[2], '+');
  EXPECT_EQ(list[3], 0);    // cleared
  ASSERT_EQ(vrKeyGetDownSpecial(list, 6), 2);
  EXPECT_EQ(list[0], GLFW_KEY_RSHIFT);
  EXPECT_EQ(list[1], GLFW_KEY_KP_ADD);
  ASSERT_EQ(vrKeyGetDownCodes(list, 6), 3);
  EXPECT_EQ(list[0], '1');
  EXPECT_EQ(vrKeyGetPressedSpecial(list, 6), 2);
  // Right shift is released as 'Z' goes down. Pressed characters look at the current set alone, so
  // the result is a small 'z', unlike the typed list.
  Frame({{GLFW_KEY_RSHIFT, GLFW_RELEASE}, {'Z', GLFW_PRESS}});
  ASSERT_EQ(vrKeyGetPressedChars(list, 6), 1);
  EXPECT_EQ(list[0], 'z');
  ASSERT_EQ(vrKeyGetReleasedSpecial(list, 6), 1);
  EXPECT_EQ(list[0], GLFW_KEY_RSHIFT);
  EXPECT_EQ(vrKeyGetPressedSpecial(list, 6), 0);
  EXPECT_EQ(vrKeyGetDownCodes(nullptr, 6), 0);
  EXPECT_EQ(vrKeyGetDownCodes(list, 0), 0);
}

TEST(KeyCharTable, RowsAndNames) {
  struct Row {
    int code;
    uint8_t plain, shifted, alt;
    const char* name;
  } rows[] = {
      {0, 0, 0, 0, "UNDEFINED"},        {32, 0x20, 0x20, 0, "SPACE"},
      {65, 'a', 'A', 0, "A"},           {50, '2', '2', '~', "2"},
      {92, '_', '8', '\\', "\\"},       {192, 0xE0, '0', '@', "\xC0"},
      {201, 0xE9, '2', '~', "\xC9"},    {127, 0x7F, 0, 0, ""},
      {GLFW_KEY_ESC, 0, 0, 0, "ESC"},   {GLFW_KEY_F25, 0, 0, 0, "F25"},
      {GLFW_KEY_DEL, 0, 0, 0, "DEL"},   {GLFW_KEY_KP_9, '9', '9', 0, "KP_9"},
      {GLFW_KEY_KP_DECIMAL, '.', '.', 0, "KP_DEC"},
      {GLFW_KEY_KP_ENTER, 0, 0, 0, "KP_ENTER"},
      {GLFW_KEY_CONSOLE, 0, 0, 0, ""},  {326, 0, 0, 0, ""},
  };
  // Codes from 0 to 326 have a row, and where a column has no character it holds 0. Keys without a
  // name have an empty string, not null.
  for (const Row& r : rows) {
    const vrKeyChar* row = vrKeyGetCharRow(r.code);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->zero, 0);
    EXPECT_EQ(row->plain, r.plain) << r.code;
    EXPECT_EQ(row->shifted, r.shifted) << r.code;
    EXPECT_EQ(row->alt, r.alt) << r.code;
    EXPECT_STREQ(row->name, r.name) << r.code;
    EXPECT_STREQ(vrKeyGetName(r.code), r.name);
  }
  // Out of range the row is null but the name is still an empty string, so a name can be printed
  // without a check.
  EXPECT_EQ(vrKeyGetCharRow(327), nullptr);
  EXPECT_STREQ(vrKeyGetName(-1), "");
}

TEST_F(KeySetTest, RepeatSwitchesTheWindowLayer) {
  vrKeyRepeatOn();
  EXPECT_EQ(g_glfw.features.keyRepeat, 1);
  vrKeyRepeatOff();
  EXPECT_EQ(g_glfw.features.keyRepeat, 0);
}

}  // namespace
