/*
 * Turns X keysyms into Windows virtual key codes with their extended flag, and into the characters
 * they type. Letters, digits, keypad digits and function keys are computed from their ranges, and
 * other keys are looked up in a table. A keysym missing from both that still yields a character,
 * plain or dead, falls back to one shared code. The tables are constant and the functions keep no
 * state, so calls may come in any order.
 */
#include "platform/x11/x11_keysyms.h"

#include <X11/keysym.h>

#include "platform/window/win_defs.h"

namespace {
struct Entry {
  unsigned long keysym;
  int vk;
  bool extended;
};

// Searched from the top, after the computed ranges have failed. Both the plain and the shifted
// keysym of a punctuation key are listed, so the key keeps one code whether or not shift is held:
// XK_semicolon and XK_colon both give VK_OEM_1. An entry here also keeps its key from the VK_OEM_8
// fallback.
const Entry kSpecial[] = {
    {XK_BackSpace, VK_BACK, false},     {XK_Tab, VK_TAB, false},
    {XK_ISO_Left_Tab, VK_TAB, false},   {XK_Return, VK_RETURN, false},
    {XK_KP_Enter, VK_RETURN, true},     {XK_Escape, VK_ESCAPE, false},
    {XK_space, VK_SPACE, false},        {XK_Pause, VK_PAUSE, false},
    {XK_Caps_Lock, VK_CAPITAL, false},  {XK_Num_Lock, VK_NUMLOCK, true},
    {XK_Scroll_Lock, VK_SCROLL, false}, {XK_Print, VK_SNAPSHOT, true},
    {XK_Shift_L, VK_SHIFT, false},      {XK_Shift_R, VK_SHIFT, false},
    {XK_Control_L, VK_CONTROL, false},  {XK_Control_R, VK_CONTROL, true},
    {XK_Alt_L, VK_MENU, false},         {XK_Meta_L, VK_MENU, false},
    // AltGr is the right alt key.
    {XK_Alt_R, VK_MENU, true},          {XK_Meta_R, VK_MENU, true},
    {XK_ISO_Level3_Shift, VK_MENU, true}, {XK_Mode_switch, VK_MENU, true},
    {XK_Super_L, VK_LWIN, true},        {XK_Super_R, VK_RWIN, true},
    {XK_Menu, VK_APPS, true},
    {XK_Prior, VK_PRIOR, true},         {XK_Next, VK_NEXT, true},
    {XK_End, VK_END, true},             {XK_Home, VK_HOME, true},
    {XK_Left, VK_LEFT, true},           {XK_Up, VK_UP, true},
    {XK_Right, VK_RIGHT, true},         {XK_Down, VK_DOWN, true},
    {XK_Insert, VK_INSERT, true},       {XK_Delete, VK_DELETE, true},
    // The keypad without Num Lock: the same keys, not extended.
    {XK_KP_Prior, VK_PRIOR, false},     {XK_KP_Next, VK_NEXT, false},
    {XK_KP_End, VK_END, false},         {XK_KP_Home, VK_HOME, false},
    {XK_KP_Left, VK_LEFT, false},       {XK_KP_Up, VK_UP, false},
    {XK_KP_Right, VK_RIGHT, false},     {XK_KP_Down, VK_DOWN, false},
    {XK_KP_Insert, VK_INSERT, false},   {XK_KP_Delete, VK_DELETE, false},
    {XK_KP_Begin, 0x0C, false},
    {XK_KP_Multiply, VK_MULTIPLY, false}, {XK_KP_Add, VK_ADD, false},
    {XK_KP_Separator, VK_SEPARATOR, false}, {XK_KP_Subtract, VK_SUBTRACT, false},
    {XK_KP_Decimal, VK_DECIMAL, false}, {XK_KP_Divide, VK_DIVIDE, true},
    // Punctuation, by its meaning on a US keyboard.
    {XK_semicolon, VK_OEM_1, false},    {XK_colon, VK_OEM_1, false},
    {XK_equal, VK_OEM_PLUS, false},     {XK_plus, VK_OEM_PLUS, false},
    {XK_comma, VK_OEM_COMMA, false},    {XK_less, VK_OEM_COMMA, false},
    {XK_minus, VK_OEM_MINUS, false},    {XK_underscore, VK_OEM_MINUS, false},
    {XK_period, VK_OEM_PERIOD, false},  {XK_greater, VK_OEM_PERIOD, false},
    {XK_slash, VK_OEM_2, false},        {XK_question, VK_OEM_2, false},
    {XK_grave, VK_OEM_3, false},        {XK_asciitilde, VK_OEM_3, false},
    {XK_bracketleft, VK_OEM_4, false},  {XK_braceleft, VK_OEM_4, false},
    {XK_backslash, VK_OEM_5, false},    {XK_bar, VK_OEM_5, false},
    {XK_bracketright, VK_OEM_6, false}, {XK_braceright, VK_OEM_6, false},
    {XK_apostrophe, VK_OEM_7, false},   {XK_quotedbl, VK_OEM_7, false},
};

// The spacing form of each accent, without bit 31, which x11_DeadKeyCharacter adds.
const struct {
  unsigned long keysym;
  unsigned character;
} kDead[] = {
    {XK_dead_grave, 0x60},      {XK_dead_acute, 0xB4},      {XK_dead_circumflex, 0x5E},
    {XK_dead_tilde, 0x7E},      {XK_dead_macron, 0xAF},     {XK_dead_breve, 0x2D8},
    {XK_dead_abovedot, 0x2D9},  {XK_dead_diaeresis, 0xA8},  {XK_dead_abovering, 0xB0},
    {XK_dead_doubleacute, 0x2DD}, {XK_dead_caron, 0x2C7},   {XK_dead_cedilla, 0xB8},
    {XK_dead_ogonek, 0x2DB},    {XK_dead_iota, 0x37A},
};
}  // namespace

x11_VirtualKey x11_KeysymToVirtualKey(unsigned long keysym) {
  // Small and capital letters give the same code, that of the capital: XK_c is 2 past XK_a, so it
  // becomes 'A' + 2, which is 'C'.
  if (keysym >= XK_a && keysym <= XK_z) return {static_cast<int>('A' + (keysym - XK_a)), false};
  if (keysym >= XK_A && keysym <= XK_Z) return {static_cast<int>('A' + (keysym - XK_A)), false};
  if (keysym >= XK_0 && keysym <= XK_9) return {static_cast<int>('0' + (keysym - XK_0)), false};
  // Keypad digits keep codes apart from the top row: XK_KP_3 gives VK_NUMPAD0 + 3, while XK_3
  // gives '3'.
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return {static_cast<int>(VK_NUMPAD0 + (keysym - XK_KP_0)), false};
  if (keysym >= XK_F1 && keysym <= XK_F24) return {static_cast<int>(VK_F1 + (keysym - XK_F1)), false};
  for (const Entry& e : kSpecial)
    if (e.keysym == keysym) return {e.vk, e.extended};
  // Any other key that types a character: its character decides the key code.
  if (x11_KeysymCharacter(keysym) || x11_DeadKeyCharacter(keysym)) return {VK_OEM_8, false};
  // Callers must test vk for 0 before using it as a key.
  return {0, false};
}

unsigned x11_DeadKeyCharacter(unsigned long keysym) {
  // XK_dead_acute gives 0x800000B4; the high bit tells it from a typed 0xB4.
  for (const auto& d : kDead)
    if (d.keysym == keysym) return 0x80000000u | d.character;
  return 0;
}

unsigned x11_KeysymCharacter(unsigned long keysym) {
  // The gap from 0x7F to 0x9F holds control codes, which are not characters to type.
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
    return static_cast<unsigned>(keysym);
  // The top byte 0x01 marks a Unicode keysym and the low 24 bits are the code point: 0x010020AC
  // gives 0x20AC, the euro sign.
  if ((keysym & 0xFF000000ul) == 0x01000000ul) return static_cast<unsigned>(keysym & 0x00FFFFFFul);
  return 0;
}
