/*
 * Turns a key code into a display name that stays valid for the whole run, taken from fixed
 * strings or from a table of one-character strings built at start-up.
 */
#include "platform/input/key_names.h"

namespace {
// Codes 257..318 in key-code order, in 10-byte slots.
const char kSpecialNames[62][10] = {
    "ESC",      "F1",       "F2",     "F3",      "F4",     "F5",     "F6",     "F7",
    "F8",       "F9",       "F10",    "F11",     "F12",    "F13",    "F14",    "F15",
    "F16",      "F17",      "F18",    "F19",     "F20",    "F21",    "F22",    "F23",
    "F24",      "F25",      "UP",     "DOWN",    "LEFT",   "RIGHT",  "LSHIFT", "RSHIFT",
    "LCTRL",    "RCTRL",    "LALT",   "RALT",    "TAB",    "ENTER",  "BACKSPACE",
    "INSERT",   "DEL",      "PAGEUP", "PAGEDOWN", "HOME",  "END",    "KP_0",   "KP_1",
    "KP_2",     "KP_3",     "KP_4",   "KP_5",    "KP_6",   "KP_7",   "KP_8",   "KP_9",
    "KP_DIV",   "KP_MUL",   "KP_SUB", "KP_ADD",  "KP_DEC", "KP_EQU", "KP_ENTER"};

// One-character names of the printable codes ("%c").
struct CharNames {
  char text[256][2];
  CharNames() {
    for (int c = 0; c < 256; ++c) {
      text[c][0] = static_cast<char>(c);
      text[c][1] = '\0';
    }
  }
};
// The key character table keeps pointers into this object, so it must not become a temporary or a
// local.
const CharNames kCharNames;
}  // namespace

const char* vrKeyCodeName(int code) {
  if (code == 0) return "UNDEFINED";
  if (code == 32) return "SPACE";
  if ((code > 32 && code <= 126) || (code >= 160 && code <= 255)) return kCharNames.text[code];
  // Code 257 is slot 0 and 318 is slot 61. BACKSPACE fills its 10 bytes exactly, terminator
  // included, so a longer name needs wider slots.
  if (code >= 257 && code <= 318) return kSpecialNames[code - 257];
  return "";
}
