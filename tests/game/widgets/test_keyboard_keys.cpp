// The on-screen keyboard's typing: shifted symbols with their modifier,
// Enter and Delete never shifted, the shift key, the repeat guard.
#include <gtest/gtest.h>

#include <vector>

#include "game/project/vivar_sound.h"
#include "game/widgets/keyboard_keys.h"
#include "platform/input/key_set.h"

namespace {
// Slots of the sounds played, in order. It outlives each test, so SetUp empties it.
std::vector<int> g_Played;
int RecordPlay(int slot, int, int, int, int) {
  g_Played.push_back(slot);
  return 0;
}

// Scans the codes upwards, so the list is sorted by key code and not by order of pressing;
// expected lists must be written in ascending order.
std::vector<int> KeysDown() {
  std::vector<int> down;
  for (int code = 0; code < VR_KEY_COUNT; ++code)
    if (vrKeyDown(code)) down.push_back(code);
  return down;
}

// Builds a fresh key state from one table row, so a test can click it without touching the table.
VivarKeyState KeyOf(int index) {
  const VivarKeyRow& r = kVivarKeyboard[index];
  return vivar_KeyStateFor(r.letterCode, static_cast<int32_t>(r.symbolCode), r.modifier);
}

class KeyboardKeys : public testing::Test {
 protected:
  void SetUp() override {
    vrKeyClear();
    g_KeyboardShift = 0;
    g_Played.clear();
    g_VivarSound = {};
    g_VivarSound.play = RecordPlay;
  }
  void TearDown() override {
    // Drops the pointer to RecordPlay, so that nothing run later in the same program still records
    // here.
    g_VivarSound = {};
    vrKeyClear();
  }
  // The numbers are row positions in kVivarKeyboard. gtest makes a new fixture for each test, so
  // no key carries its repeat guard over from another test.
  VivarKeyState shift = KeyOf(29), a = KeyOf(10), ok = KeyOf(31), del = KeyOf(30), q = KeyOf(0), d = KeyOf(12);
};

TEST_F(KeyboardKeys, TableRowsAsLaidOut) {
  EXPECT_EQ('Q', kVivarKeyboard[0].letter);
  EXPECT_EQ(-697, kVivarKeyboard[0].x);
  EXPECT_EQ(316, kVivarKeyboard[28].letterCode);
  EXPECT_STREQ("space", kVivarKeyboard[27].sprite);
  EXPECT_EQ(1, shift.isShiftKey);
  EXPECT_EQ(0, shift.letterCode);
}

TEST_F(KeyboardKeys, ShiftThenAGivesAltGrAndAt) {
  ASSERT_TRUE(vivar_KeyClick(&shift));
  EXPECT_EQ(1, g_KeyboardShift);
  EXPECT_TRUE(KeysDown().empty()) << "the shift key types nothing";
  ASSERT_TRUE(vivar_KeyClick(&a));
  EXPECT_EQ((std::vector<int>{48, 292}), KeysDown());
  EXPECT_EQ(0, g_KeyboardShift) << "the shift applies to one key";
  EXPECT_EQ((std::vector<int>{VivarSfxTouch, VivarSfxTouch}), g_Played);
}

TEST_F(KeyboardKeys, ShiftThenOkOrDeleteTypesTheKeyItself) {
  vivar_KeyClick(&shift);
  vivar_KeyClick(&ok);
  EXPECT_EQ((std::vector<int>{294}), KeysDown());
  EXPECT_EQ(0, g_KeyboardShift);
  vrKeyClear();
  vivar_KeyClick(&shift);
  vivar_KeyClick(&del);
  EXPECT_EQ((std::vector<int>{297}), KeysDown());
}

TEST_F(KeyboardKeys, UnshiftedLetterAndShiftedSymbolWithoutModifier) {
  vivar_KeyClick(&q);
  EXPECT_EQ((std::vector<int>{81}), KeysDown());
  vrKeyClear();
  vivar_KeyClick(&shift);
  vivar_KeyClick(&d);
  // KeysDown starts at code 0, so a modifier of 0 pressed as if it were a key would show up in
  // this list.
  EXPECT_EQ((std::vector<int>{33}), KeysDown()) << "no modifier: only the symbol, never key code 0";
}

TEST_F(KeyboardKeys, TwoClicksWithinSixFramesTypeOnce) {
  ASSERT_TRUE(vivar_KeyClick(&q));
  // Five ticks here and a sixth below still return 1; the seventh returns 0. The refused clicks in
  // between must not restart the count, or the seventh would return 1 too.
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_EQ(1, vivar_KeyTick(&q)) << "pressed frame shows";
    EXPECT_FALSE(vivar_KeyClick(&q)) << "frame " << frame;
  }
  EXPECT_EQ(1, vivar_KeyTick(&q));
  EXPECT_EQ(0, vivar_KeyTick(&q));
  EXPECT_EQ(1u, g_Played.size());
  EXPECT_TRUE(vivar_KeyClick(&q)) << "after six frames the key takes a click again";
}

TEST_F(KeyboardKeys, ShiftKeyShowsTheSharedState) {
  EXPECT_EQ(0, vivar_KeyTick(&shift));
  vivar_KeyClick(&shift);
  EXPECT_EQ(1, vivar_KeyTick(&shift));
  // With the tick above this makes seven, enough for the guard to run out; otherwise the next
  // click would be refused.
  for (int i = 0; i < 6; ++i) vivar_KeyTick(&shift);
  vivar_KeyClick(&shift);
  EXPECT_EQ(0, g_KeyboardShift) << "a second click turns the shift off";
  // A letter key would return 1 just after an accepted click; the shift key returns the shared
  // shift state instead, now 0.
  EXPECT_EQ(0, vivar_KeyTick(&shift));
}
}  // namespace
