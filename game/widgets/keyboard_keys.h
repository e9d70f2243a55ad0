// The on-screen keyboard's keys and what a click on one types. A key sets
// the bit of a window-layer key code in the current key set (vrKeySetBit),
// as a physical key would, so every text field that reads the keyboard
// works with it. The codes are those of a French layout: symbols that need
// Alt Gr or Shift there also set that modifier's bit. Main thread only.
#pragma once
#include <cstdint>

enum {
  VivarKeyboardKeyCount = 32,
  VivarKeyRepeatFrames = 6,  // a second click within this many frames is ignored
  VivarKeyShift = 287,       // left Shift
  VivarKeyAltGr = 292,       // right Alt
  VivarKeyEnter = 294,
  VivarKeyDelete = 297,
};

struct VivarKeyRow {
  const char* sprite;
  char letter;
  char symbol;
  int32_t letterCode;
  uint32_t symbolCode;
  int32_t modifier;
  int32_t x, y;  // doubled when placed, relative to the keyboard
};
extern const VivarKeyRow kVivarKeyboard[VivarKeyboardKeyCount];

// One key's typing state.
struct VivarKeyState {
  int32_t repeatGuard = 0;  // frames left before the key takes a click again
  int32_t letterCode = 0;
  int32_t symbolCode = 0;
  int32_t modifierCode = 0;
  int32_t isShiftKey = 0;
};

// The shift state shared by every key: set by the shift key, cleared by the
// next key typed.
extern uint8_t g_KeyboardShift;

// A key's state from its codes; the key whose letter code is Shift becomes
// the shift key (letter code 0).
VivarKeyState vivar_KeyStateFor(int32_t letterCode, int32_t symbolCode, int32_t modifierCode);
// A click: ignored (false) while the guard runs; else the guard starts, the
// touch sound plays and the key types (the shift key toggles the shift).
bool vivar_KeyClick(VivarKeyState* key);
// One frame: counts the guard down; the frame the key shows (1 pressed or
// shift on, 0 otherwise).
int vivar_KeyTick(VivarKeyState* key);
