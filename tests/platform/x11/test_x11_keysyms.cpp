// Our keysym table: the virtual keys and characters the X11 host reports.
#include <gtest/gtest.h>
// After the test framework: the X headers define None.
#include <X11/keysym.h>

#include "platform/window/win_defs.h"
#include "platform/x11/x11_keysyms.h"

namespace {

// Rows that share a virtual key differ in the extended flag: Return and keypad Enter both give
// VK_RETURN, and only the keypad one is extended, while for Home the keypad one is the plain one.
// Both shifts come out identical, so this result alone can't tell left from right. A keysym with
// no key gives 0.
TEST(X11Keysyms, VirtualKeys) {
  struct Case {
    unsigned long keysym;
    int vk;
    bool extended;
  } cases[] = {
      {XK_a, 'A', false},           {XK_Z, 'Z', false},          {XK_5, '5', false},
      {XK_F1, VK_F1, false},        {XK_F24, VK_F24, false},     {XK_Escape, VK_ESCAPE, false},
      {XK_Return, VK_RETURN, false}, {XK_KP_Enter, VK_RETURN, true},
      {XK_Shift_L, VK_SHIFT, false}, {XK_Shift_R, VK_SHIFT, false},
      {XK_Control_L, VK_CONTROL, false}, {XK_Control_R, VK_CONTROL, true},
      {XK_Alt_L, VK_MENU, false},   {XK_Alt_R, VK_MENU, true},
      {XK_ISO_Level3_Shift, VK_MENU, true},  // AltGr: the right alt
      {XK_KP_7, VK_NUMPAD0 + 7, false}, {XK_KP_Home, VK_HOME, false}, {XK_Home, VK_HOME, true},
      {XK_KP_Divide, VK_DIVIDE, true}, {XK_KP_Multiply, VK_MULTIPLY, false},
      {XK_grave, VK_OEM_3, false},  {XK_eacute, VK_OEM_8, false}, {XK_twosuperior, VK_OEM_8, false},
      {XK_dead_circumflex, VK_OEM_8, false}, {XK_VoidSymbol, 0, false},
  };
  for (const Case& c : cases) {
    x11_VirtualKey k = x11_KeysymToVirtualKey(c.keysym);
    // The keysym is printed in hex on failure, to name the row that failed.
    EXPECT_EQ(k.vk, c.vk) << std::hex << c.keysym;
    EXPECT_EQ(k.extended, c.extended) << std::hex << c.keysym;
  }
}

TEST(X11Keysyms, Characters) {
  EXPECT_EQ(x11_KeysymCharacter(XK_a), unsigned('a'));
  EXPECT_EQ(x11_KeysymCharacter(XK_eacute), 0xE9u);
  EXPECT_EQ(x11_KeysymCharacter(XK_twosuperior), 0xB2u);
  // Unicode keysyms are 0x1000000 plus the code point, so taking that off leaves 0x20AC.
  EXPECT_EQ(x11_KeysymCharacter(0x10020ACul), 0x20ACu);  // the euro sign as a Unicode keysym
  EXPECT_EQ(x11_KeysymCharacter(XK_Shift_L), 0u);
  // A dead key gives its spacing accent with the top bit set, here 0x8000005E; an ordinary key
  // gives 0.
  EXPECT_EQ(x11_DeadKeyCharacter(XK_dead_circumflex), 0x80000000u | '^');
  EXPECT_EQ(x11_DeadKeyCharacter(XK_dead_ogonek), 0x80000000u | 0x2DB);
  EXPECT_EQ(x11_DeadKeyCharacter(XK_a), 0u);
}

}  // namespace
