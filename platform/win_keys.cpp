/*
 * Turns key messages into the window layer's key codes and characters. A key is tried first as the
 * console key, by the character it types, then by virtual key, then as a keypad or function key,
 * and last by its own upper-cased Latin-1 character; -1 means the message gives no key code.
 * Nothing is kept between calls, but a left control is judged by the message queued after it, so
 * messages must be translated in queue order.
 */
#include "platform/win_keys.h"

namespace {
// Key codes of the window layer (special keys from 256).
enum {
  kKeyEsc = 257, kKeyF1 = 258, kKeyUp = 283, kKeyDown = 284, kKeyLeft = 285, kKeyRight = 286,
  kKeyLShift = 287, kKeyRShift = 288, kKeyLCtrl = 289, kKeyRCtrl = 290, kKeyLAlt = 291,
  kKeyRAlt = 292, kKeyTab = 293, kKeyEnter = 294, kKeyBackspace = 295, kKeyInsert = 296,
  kKeyDel = 297, kKeyPageUp = 298, kKeyPageDown = 299, kKeyHome = 300, kKeyEnd = 301,
  kKeyKP0 = 302, kKeyKPDivide = 312, kKeyKPMultiply = 313, kKeyKPSubtract = 314,
  kKeyKPAdd = 315, kKeyKPDecimal = 316, kKeyKPEnter = 318, kKeyConsole = 319,
};

bool isKeyDown(unsigned m) { return m == WM_KEYDOWN || m == WM_SYSKEYDOWN; }
}  // namespace

unsigned win_CharUpper(unsigned c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // Small letters lie 32 above their capitals, so 0xE9 gives 0xC9; 0xF7 is the division sign and
  // has no capital.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  // This capital and the next lie above 255, so win_TranslateKey's range check turns them into -1.
  if (c == 0xFF) return 0x178;
  if (c == 0xB5) return 0x39C;
  return c;
}

int win_TranslateKey(win_Host& host, const win_Msg& msg) {
  int vk = static_cast<int>(msg.wParam);
  int c = host.ToAscii(msg);
  if (c == 0x60 || c == 0x7E || c == 0xB2) return kKeyConsole;

  bool extended = win_IsExtended(msg.lParam);
  switch (vk) {
    case VK_BACK: return kKeyBackspace;
    case VK_TAB: return kKeyTab;
    case VK_RETURN: return extended ? kKeyKPEnter : kKeyEnter;
    case VK_SHIFT:
      // Both shifts arrive as VK_SHIFT, and only the scan code tells them apart.
      return win_ScanCode(msg.lParam) == host.ScanCodeOf(VK_RSHIFT) ? kKeyRShift : kKeyLShift;
    case VK_CONTROL: {
      if (extended) return kKeyRCtrl;
      // AltGr arrives as a left control immediately followed by a right alt
      // with the same time: the control half is not a key of its own.
      win_Msg next;
      // Only looks: the alt message stays queued and is translated in its own turn.
      if (host.PeekMessage(&next, false) && isKeyDown(next.message) &&
          next.wParam == static_cast<uintptr_t>(VK_MENU) && win_IsExtended(next.lParam) &&
          next.time == msg.time)
        return -1;
      return kKeyLCtrl;
    }
    case VK_MENU: return extended ? kKeyRAlt : kKeyLAlt;
    case VK_ESCAPE: return kKeyEsc;
    case VK_SPACE: return ' ';
    case VK_PRIOR: return kKeyPageUp;
    case VK_NEXT: return kKeyPageDown;
    case VK_END: return kKeyEnd;
    case VK_HOME: return kKeyHome;
    case VK_LEFT: return kKeyLeft;
    case VK_UP: return kKeyUp;
    case VK_RIGHT: return kKeyRight;
    case VK_DOWN: return kKeyDown;
    case VK_INSERT: return kKeyInsert;
    case VK_DELETE: return kKeyDel;
    case VK_MULTIPLY: return kKeyKPMultiply;
    case VK_ADD: return kKeyKPAdd;
    case VK_SUBTRACT: return kKeyKPSubtract;
    case VK_DECIMAL: return kKeyKPDecimal;
    case VK_DIVIDE: return kKeyKPDivide;
    default: break;
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return kKeyKP0 + (vk - VK_NUMPAD0);
  // The codes run in step: VK_F12 gives 258 + 11 = 269.
  if (vk >= VK_F1 && vk <= VK_F24) return kKeyF1 + (vk - VK_F1);

  // The mask drops bit 31, the dead-key mark.
  unsigned ch = win_CharUpper(host.KeyCharacter(msg) & 0xFFFF);
  if ((ch >= 32 && ch <= 126) || (ch >= 160 && ch <= 255)) return static_cast<int>(ch);
  return -1;
}

int win_TranslateChar(win_Host& host, const win_Msg& msg, unsigned* chars, int max) {
  if (!chars || max <= 0) return 0;
  int n = host.ToUnicode(msg, chars, max);
  return n < 0 ? 0 : (n > max ? max : n);
}
