// Key translation of the window procedure over a fake host.
#include <gtest/gtest.h>

#include "platform/window/win_keys.h"
#include "tests/support/win_fake_host.h"

namespace {

// Builds a key message without queuing it. The scan code, the extended flag and the time matter
// only to keys that share a virtual key or come in pairs, so other tests can leave the defaults.
win_Msg KeyDown(int vk, int scan = 0x10, bool extended = false, unsigned time = 0) {
  return {WM_KEYDOWN, static_cast<uintptr_t>(vk), win_FakeHost::KeyData(scan, extended), time, 0};
}

// Codes are written as plain numbers, so the table does not follow a change of the header's
// constants. The extended flag separates keys that share a virtual key: return is 294, or 318 on
// the keypad. Runs keep their order: VK_F1 + 11 gives 258 + 11 = 269.
TEST(WinKeys, VirtualKeysToKeyCodes) {
  win_FakeHost host;
  struct Case {
    int vk;
    bool extended;
    int code;
  } cases[] = {
      {VK_BACK, false, 295},   {VK_TAB, false, 293},      {VK_RETURN, false, 294},
      {VK_RETURN, true, 318},  {VK_CONTROL, true, 290},   {VK_MENU, false, 291},
      {VK_MENU, true, 292},    {VK_ESCAPE, false, 257},   {VK_SPACE, false, 32},
      {VK_PRIOR, false, 298},  {VK_NEXT, false, 299},     {VK_END, false, 301},
      {VK_HOME, false, 300},   {VK_LEFT, false, 285},     {VK_UP, false, 283},
      {VK_RIGHT, false, 286},  {VK_DOWN, false, 284},     {VK_INSERT, false, 296},
      {VK_DELETE, false, 297}, {VK_NUMPAD0, false, 302},  {VK_NUMPAD9, false, 311},
      {VK_MULTIPLY, false, 313}, {VK_ADD, false, 315},    {VK_SUBTRACT, false, 314},
      {VK_DECIMAL, false, 316}, {VK_DIVIDE, false, 312},  {VK_F1, false, 258},
      {VK_F1 + 11, false, 269}, {VK_F24, false, 281},
  };
  for (const Case& c : cases)
    EXPECT_EQ(win_TranslateKey(host, KeyDown(c.vk, 0x20, c.extended)), c.code) << std::hex << c.vk;
}

// plain is the character the key gives without modifiers, and its capital becomes the code: 0xE9 -
// 0x20 = 0xC9. The top bit marks a dead key and is dropped first, leaving '^'. A result above
// 0xFF, or no character, gives -1.
TEST(WinKeys, CharacterKeysAreUpperCaseLatin1) {
  win_FakeHost host;
  host.keys['A'].plain = 'a';
  host.keys['7'].plain = '7';
  host.keys[VK_OEM_2].plain = 0xE9;               // é on a French keyboard
  host.keys[VK_OEM_3].plain = 0xFF;               // ÿ: its capital is outside Latin-1
  host.keys[VK_OEM_6].plain = 0x80000000u | '^';  // dead circumflex
  host.keys[VK_OEM_7].plain = 0x80000000u | 0x2DB;  // dead ogonek: no Latin-1 character
  host.keys[VK_OEM_8].plain = 0;
  EXPECT_EQ(win_TranslateKey(host, KeyDown('A')), 'A');
  EXPECT_EQ(win_TranslateKey(host, KeyDown('7')), '7');
  EXPECT_EQ(win_TranslateKey(host, KeyDown(VK_OEM_2)), 0xC9);
  EXPECT_EQ(win_TranslateKey(host, KeyDown(VK_OEM_3)), -1);
  EXPECT_EQ(win_TranslateKey(host, KeyDown(VK_OEM_6)), '^');
  EXPECT_EQ(win_TranslateKey(host, KeyDown(VK_OEM_7)), -1);
  EXPECT_EQ(win_TranslateKey(host, KeyDown(VK_OEM_8)), -1);
}

// withState is the character under the current modifiers, and is looked at before the virtual key:
// Tab would otherwise give 293. The plain 'x' shows that the unmodified character is not the one
// used.
TEST(WinKeys, ConsoleKeyByItsCharacter) {
  win_FakeHost host;
  for (int c : {0x60, 0x7E, 0xB2}) {
    host.keys[VK_OEM_3].withState = c;
    host.keys[VK_OEM_3].plain = 'x';
    EXPECT_EQ(win_TranslateKey(host, KeyDown(VK_OEM_3)), 319) << c;
  }
  // Whatever the virtual key, the character decides.
  host.keys[VK_TAB].withState = 0x60;
  EXPECT_EQ(win_TranslateKey(host, KeyDown(VK_TAB)), 319);
}

// Both shifts arrive as VK_SHIFT without the extended flag, so only the scan code tells them
// apart.
TEST(WinKeys, ShiftSideByScanCode) {
  win_FakeHost host;
  EXPECT_EQ(win_TranslateKey(host, KeyDown(VK_SHIFT, 0x36)), 288);
  EXPECT_EQ(win_TranslateKey(host, KeyDown(VK_SHIFT, 0x2A)), 287);
}

TEST(WinKeys, AltGrControlHalfHasNoCode) {
  win_FakeHost host;
  // Right alt queued with the same time: the left control is AltGr's half.
  host.Post(WM_KEYDOWN, VK_MENU, win_FakeHost::KeyData(0x38, true), 500);
  EXPECT_EQ(win_TranslateKey(host, KeyDown(VK_CONTROL, 0x1D, false, 500)), -1);
  EXPECT_EQ(host.queue.size(), 1u);  // peeked, not taken
  // Another time, or a left alt, or a release: a real left control.
  EXPECT_EQ(win_TranslateKey(host, KeyDown(VK_CONTROL, 0x1D, false, 499)), 289);
  // The lookup leaves the message queued, so each case must empty the queue or it would see the
  // previous alt.
  host.queue.clear();
  host.Post(WM_SYSKEYDOWN, VK_MENU, win_FakeHost::KeyData(0x38, false), 500);
  EXPECT_EQ(win_TranslateKey(host, KeyDown(VK_CONTROL, 0x1D, false, 500)), 289);
  host.queue.clear();
  // The right alt counts in its system-key form too.
  host.Post(WM_SYSKEYDOWN, VK_MENU, win_FakeHost::KeyData(0x38, true), 500);
  EXPECT_EQ(win_TranslateKey(host, KeyDown(VK_CONTROL, 0x1D, false, 500)), -1);
  host.queue.clear();
  // With nothing queued behind it, the control stands for itself.
  EXPECT_EQ(win_TranslateKey(host, KeyDown(VK_CONTROL, 0x1D, false, 500)), 289);
}

// Latin-1 capitals lie 0x20 lower, but 0xF7 must be left out or the division sign would become
// 0xD7, the multiplication sign. The capital of 0xFF is 0x178, beyond Latin-1, which is why the
// key translation gives -1 for it.
TEST(WinKeys, CharUpper) {
  EXPECT_EQ(win_CharUpper('q'), unsigned('Q'));
  EXPECT_EQ(win_CharUpper(0xE7), 0xC7u);  // ç
  EXPECT_EQ(win_CharUpper(0xF7), 0xF7u);  // division sign
  EXPECT_EQ(win_CharUpper(0xDF), 0xDFu);  // ß stays
  EXPECT_EQ(win_CharUpper(0xFF), 0x178u);
  EXPECT_EQ(win_CharUpper('5'), unsigned('5'));
}

}  // namespace
