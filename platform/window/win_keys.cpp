/*
 * Turns a key message into a layer key code or the characters it types, keeping no state of its
 * own. The code is sought in stages: the character typed (for the console key), the virtual key,
 * the numpad and function-key ranges, and last the key's unmodified character in upper case. An
 * earlier stage hides a later one, so their order matters.
 */
#include "platform/window/win_keys.h"

#include "platform/window/glfw.h"

namespace {
bool isKeyDown(unsigned m) { return m == WM_KEYDOWN || m == WM_SYSKEYDOWN; }
}  // namespace

unsigned win_CharUpper(unsigned c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // Latin-1 capitals lie 32 below their small letters: 0xE9 becomes 0xC9. 0xF7 is the division
  // sign, and taking 32 off it would give the multiplication sign 0xD7.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c == 0xB5) return 0x39C;
  return c;
}

int win_TranslateKey(win_Host& host, const win_Msg& msg) {
  int vk = static_cast<int>(msg.wParam);
  int c = host.ToAscii(msg);
  // Tested ahead of the virtual key, so the key typing one of these characters gives the console
  // code wherever the layout puts it.
  if (c == 0x60 || c == 0x7E || c == 0xB2) return GLFW_KEY_CONSOLE;

  bool extended = win_IsExtended(msg.lParam);
  switch (vk) {
    case VK_BACK: return GLFW_KEY_BACKSPACE;
    case VK_TAB: return GLFW_KEY_TAB;
    case VK_RETURN: return extended ? GLFW_KEY_KP_ENTER : GLFW_KEY_ENTER;
    case VK_SHIFT:
      return win_ScanCode(msg.lParam) == host.ScanCodeOf(VK_RSHIFT) ? GLFW_KEY_RSHIFT : GLFW_KEY_LSHIFT;
    case VK_CONTROL: {
      if (extended) return GLFW_KEY_RCTRL;
      // AltGr arrives as a left control immediately followed by a right alt
      // with the same time: the control half is not a key of its own.
      win_Msg next;
      if (host.PeekMessage(&next, false) && isKeyDown(next.message) &&
          next.wParam == static_cast<uintptr_t>(VK_MENU) && win_IsExtended(next.lParam) &&
          next.time == msg.time)
        return -1;
      return GLFW_KEY_LCTRL;
    }
    case VK_MENU: return extended ? GLFW_KEY_RALT : GLFW_KEY_LALT;
    case VK_ESCAPE: return GLFW_KEY_ESC;
    case VK_SPACE: return ' ';
    case VK_PRIOR: return GLFW_KEY_PAGEUP;
    case VK_NEXT: return GLFW_KEY_PAGEDOWN;
    case VK_END: return GLFW_KEY_END;
    case VK_HOME: return GLFW_KEY_HOME;
    case VK_LEFT: return GLFW_KEY_LEFT;
    case VK_UP: return GLFW_KEY_UP;
    case VK_RIGHT: return GLFW_KEY_RIGHT;
    case VK_DOWN: return GLFW_KEY_DOWN;
    case VK_INSERT: return GLFW_KEY_INSERT;
    case VK_DELETE: return GLFW_KEY_DEL;
    case VK_MULTIPLY: return GLFW_KEY_KP_MULTIPLY;
    case VK_ADD: return GLFW_KEY_KP_ADD;
    case VK_SUBTRACT: return GLFW_KEY_KP_SUBTRACT;
    case VK_DECIMAL: return GLFW_KEY_KP_DECIMAL;
    case VK_DIVIDE: return GLFW_KEY_KP_DIVIDE;
    default: break;
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return GLFW_KEY_KP_0 + (vk - VK_NUMPAD0);
  if (vk >= VK_F1 && vk <= VK_F24) return GLFW_KEY_F1 + (vk - VK_F1);

  // The mask drops the dead-key flag in bit 31, so a dead key can still get a code from its
  // character. ÿ and µ become 0x178 and 0x39C, miss both ranges and give -1.
  unsigned ch = win_CharUpper(host.KeyCharacter(msg) & 0xFFFF);
  if ((ch >= 32 && ch <= 126) || (ch >= 160 && ch <= 255)) return static_cast<int>(ch);
  return -1;
}

int win_TranslateChar(win_Host& host, const win_Msg& msg, unsigned* chars, int max) {
  if (!chars || max <= 0) return 0;
  int n = host.ToUnicode(msg, chars, max);
  return n < 0 ? 0 : (n > max ? max : n);
}
