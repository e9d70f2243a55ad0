// The message, virtual-key and display-mode vocabulary of the window
// procedure, with the desktop system's values. The X11 host (x11_host.h)
// speaks it, so the window procedure above it keeps its own logic.
#pragma once
#include <cstdint>

// Messages.
enum : unsigned {
  WM_SIZE = 0x0005,
  WM_ACTIVATE = 0x0006,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_SYSCOMMAND = 0x0112,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_MBUTTONDOWN = 0x0207,
  WM_MBUTTONUP = 0x0208,
  WM_MOUSEWHEEL = 0x020A,
};

// WM_ACTIVATE low word, WM_SYSCOMMAND commands.
enum : unsigned { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };
enum : unsigned { SC_KEYMENU = 0xF100, SC_SCREENSAVE = 0xF140, SC_MONITORPOWER = 0xF170 };

// Virtual keys. Letters and digits are their upper-case characters.
enum : int {
  VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D,
  VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14,
  VK_ESCAPE = 0x1B, VK_SPACE = 0x20,
  VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
  VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
  VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
  VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D,
  VK_NUMPAD0 = 0x60, VK_NUMPAD9 = 0x69,
  VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SEPARATOR = 0x6C, VK_SUBTRACT = 0x6D,
  VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F,
  VK_F1 = 0x70, VK_F24 = 0x87,
  VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
  VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3,
  VK_LMENU = 0xA4, VK_RMENU = 0xA5,
  // Punctuation keys, named by their place on a US keyboard.
  VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD,
  VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB,
  VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_OEM_8 = 0xDF, VK_OEM_102 = 0xE2,
};

// Key-message data (lParam): repeat count in bits 0..15, scan code in bits
// 16..23, the extended-key flag in bit 24.
enum : uint32_t { KF_EXTENDED_BIT = 1u << 24, KF_UP_BIT = 1u << 31 };
inline int win_ScanCode(intptr_t lParam) { return static_cast<int>((lParam >> 16) & 0x1FF); }
inline bool win_IsExtended(intptr_t lParam) { return (lParam & KF_EXTENDED_BIT) != 0; }

inline unsigned win_LowWord(uintptr_t v) { return static_cast<unsigned>(v & 0xFFFF); }
inline unsigned win_HighWord(uintptr_t v) { return static_cast<unsigned>((v >> 16) & 0xFFFF); }
inline intptr_t win_MakeLong(unsigned low, unsigned high) {
  return static_cast<intptr_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}

// One message of the queue. hostState is the host's modifier state at the
// time of a key message, used to read the key's character.
struct win_Msg {
  unsigned message;
  uintptr_t wParam;
  intptr_t lParam;
  unsigned time;
  unsigned hostState;
};

// A display mode as the host enumerates it.
struct win_DisplayMode {
  int width, height;
  int bitsPerPel;
  int frequency;  // Hz; 0 or 1 when the host does not know
};

struct win_Rect {
  int left, top, right, bottom;
};

// Version codes: 0 another platform, 1..4 the 9x family, 257.. the NT family.
enum { WIN_VERSION_95 = 1, WIN_VERSION_NT4 = 257, WIN_VERSION_2000 = 258, WIN_VERSION_XP = 259,
       WIN_VERSION_LATER = 261 };
