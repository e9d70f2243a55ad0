/*
 * Turns clicks on the on-screen keys into bits of the input key set. vivar_KeyStateFor prepares a
 * key, vivar_KeyClick sets its codes and arms repeatGuard, and vivar_KeyTick counts that guard
 * down; without the ticks a key would accept no second click. The keys share g_KeyboardShift,
 * which the shift key toggles and the next accepted click on another key clears.
 */
#include "game/widgets/keyboard_keys.h"

#include "game/project/vivar_sound.h"
#include "platform/input/key_set.h"

uint8_t g_KeyboardShift = 0;

// Keypad codes: 302..311 digits 0..9, 313 multiply, 314 subtract, 315 add,
// 316 decimal point.
const VivarKeyRow kVivarKeyboard[VivarKeyboardKeyCount] = {
    {"key", 'Q', '1', 81, 49, 0, -697, -180},    {"key", 'W', '2', 87, 50, 0, -542, -180},
    {"key", 'E', '3', 69, 51, 0, -387, -180},    {"key", 'R', '4', 82, 306, 0, -232, -180},
    {"key", 'T', '5', 84, 53, 0, -77, -180},     {"key", 'Y', '6', 89, 54, 0, 78, -180},
    {"key", 'U', '7', 85, 55, 0, 233, -180},     {"key", 'I', '8', 73, 310, 0, 388, -180},
    {"key", 'O', '9', 79, 311, 0, 543, -180},    {"key", 'P', '0', 80, 302, 0, 698, -180},
    {"key", 'A', '@', 65, 48, 292, -620, -60},   {"key", 'S', '#', 83, 51, 292, -465, -60},
    {"key", 'D', '!', 68, 33, 0, -310, -60},     {"key", 'F', '*', 70, 313, 0, -155, -60},
    {"key", 'G', '-', 71, 314, 0, 0, -60},       {"key", 'H', '+', 72, 315, 0, 155, -60},
    {"key", 'J', '=', 74, 61, 0, 310, -60},      {"key", 'K', '(', 75, 40, 0, 465, -60},
    {"key", 'L', ')', 76, 41, 0, 620, -60},      {"key", 'Z', '?', 90, 44, 287, -465, 60},
    {"key", 'X', '$', 88, 36, 0, -310, 60},      {"key", 'C', '"', 67, 34, 0, -155, 60},
    {"key", 'V', '\'', 86, 39, 0, 0, 60},        {"key", 'B', ':', 66, 58, 0, 155, 60},
    {"key", 'N', ';', 78, 59, 0, 310, 60},       {"key", 'M', '/', 77, 47, 287, 465, 60},
    {"large", ',', ' ', 44, 44, 0, -450, 180},   {"space", ' ', ' ', 32, 32, 0, 0, 180},
    {"large", '.', ' ', 316, 316, 0, 450, 180},  {"shift", ' ', ' ', 287, 0, 0, -670, 60},
    {"del", ' ', ' ', 297, 0, 0, 670, 60},       {"ok", ' ', ' ', 294, 0, 0, 670, 180},
};

VivarKeyState vivar_KeyStateFor(int32_t letterCode, int32_t symbolCode, int32_t modifierCode) {
  VivarKeyState k;
  k.letterCode = letterCode;
  k.symbolCode = symbolCode;
  k.modifierCode = modifierCode;
  // The shift key gives up its letter code because it acts through g_KeyboardShift alone and sets
  // no bit.
  if (letterCode == VivarKeyShift) {
    k.isShiftKey = 1;
    k.letterCode = 0;
  }
  return k;
}

namespace {
// Code 0 stands for "no key" (a symbol without modifier): nothing is set.
void SetBit(int32_t code) {
  if (code > 0) vrKeySetBit(code);
}
}  // namespace

bool vivar_KeyClick(VivarKeyState* key) {
  // A click during the guard is dropped whole: no sound, no bit, and a pending shift stays
  // pending.
  if (key->repeatGuard != 0) return false;
  key->repeatGuard = VivarKeyRepeatFrames;
  vivar_PlayEffect(VivarSfxTouch);
  if (key->isShiftKey) {
    g_KeyboardShift = g_KeyboardShift ? 0 : 1;
    return true;
  }
  // With codes 65, 48 and 292, a plain click sets 65 and a shifted one sets 292, then 48. Enter
  // and delete keep their letter code under shift, so they work in either state.
  if (!g_KeyboardShift || key->letterCode == VivarKeyEnter || key->letterCode == VivarKeyDelete) {
    SetBit(key->letterCode);
  } else {
    SetBit(key->modifierCode);
    SetBit(key->symbolCode);
  }
  g_KeyboardShift = 0;
  return true;
}

// An ordinary key returns 1 for VivarKeyRepeatFrames ticks after a click, then 0. The shift key's
// result follows the shared flag instead, so it stays 1 after its guard has run out, until the
// flag is cleared.
int vivar_KeyTick(VivarKeyState* key) {
  if (key->isShiftKey) {
    if (key->repeatGuard > 0) --key->repeatGuard;
    return g_KeyboardShift ? 1 : 0;
  }
  if (key->repeatGuard > 0) {
    --key->repeatGuard;
    return 1;
  }
  return 0;
}
