// The start screens as a person sees them in a picture of the program's
// window (portrait, the virtual screen stretched over it): the wooden
// backdrop, the logo's gold, the nickname screen's on-screen keyboard and
// its keys' places. For the display tests that drive the program from
// outside. Header-only.
#pragma once
#include <algorithm>
#include <cstdint>

#include "game/widgets/keyboard_keys.h"
#include "tests/support/x11_window_shot.h"
#include "tests/support/x11_xtest.h"

namespace startseen {

inline double Bright(const WindowShot& s, double y0, double y1) {
  return s.Share(y0, y1, [](const uint8_t* p) { return p[0] > 220 && p[1] > 220 && p[2] > 220; });
}
// The logo's gold letters.
inline double Gold(const WindowShot& s, double y0, double y1) {
  return s.Share(y0, y1,
                 [](const uint8_t* p) { return p[0] > 190 && p[1] > 130 && p[2] < 110 && p[0] > p[2] + 100; });
}
// The on-screen keyboard's dark slate keys (bluish grey, where the wood and
// the keyboard's dark panel over it are brown), not whitened by a fade.
inline double Slate(const WindowShot& s, double y0, double y1) {
  return s.Share(y0, y1, [](const uint8_t* p) { return p[2] > p[0] + 8 && p[2] < 140 && p[0] > 30; });
}
// The wooden backdrop, not whitened by a fade.
inline double Wood(const WindowShot& s, double y0, double y1) {
  return s.Share(y0, y1, [](const uint8_t* p) {
    return p[0] > p[1] && p[1] > p[2] && p[0] < 170 && p[2] < 65 && p[0] > p[2] + 40;
  });
}

// A screen on its backdrop, out of any fade (not the start-up picture
// either: that has no wood).
inline bool OnBackdrop(const WindowShot& s) { return !s.Empty() && Wood(s, 0.6, 1.0) > 0.6; }
// The connect screen as drawn, in its fades too (it may show only while
// fading on a loaded machine: the login can end before its fade-in does):
// the logo's gold, which a fade's white keeps warm longer than the wood,
// over anything but the start-up picture's green.
inline bool ConnectDrawn(const WindowShot& s) {
  if (s.Empty()) return false;
  const double green = s.Share(0.6, 1.0, [](const uint8_t* p) { return p[1] > p[0] + 20 && p[1] > p[2] + 20; });
  const double gold =
      s.Share(0.05, 0.35, [](const uint8_t* p) { return p[0] > 150 && p[0] > p[2] + 60 && p[1] > p[2] + 20; });
  return green < 0.2 && gold > 0.02;
}
// The nickname screen out of its fade: the on-screen keyboard's keys.
inline bool KeyboardShown(const WindowShot& s) { return OnBackdrop(s) && Slate(s, 0.33, 0.52) > 0.2; }

// An on-screen key's place in the screen's units: the keyboard sits at
// (1536, 1800) in portrait, its keys at twice their row offsets.
inline void KeyCentre(const VivarKeyRow& k, float* x, float* y) {
  *x = 1536.0f + 2.0f * k.x;
  *y = 1800.0f + 2.0f * k.y;
}
// The key for a letter (or, letter 0, for a key code such as Enter).
inline bool KeyPlace(char letter, int code, float* x, float* y) {
  for (const VivarKeyRow& k : kVivarKeyboard)
    if ((letter && k.letter == letter && k.sprite[0] == 'k') || (code && k.letterCode == code)) {
      KeyCentre(k, x, y);
      return true;
    }
  return false;
}

// Pixels of a box around an on-screen key's place (x0..x1, y0..y1 in the
// screen's units from it) that are light (a label's ink) and dark (the
// key's body).
struct KeyArea {
  int light = 0, dark = 0, total = 0;
};
inline KeyArea KeyPixels(const WindowShot& s, const VivarKeyRow& k, float x0, float y0, float x1, float y1) {
  float kx = 0, ky = 0;
  KeyCentre(k, &kx, &ky);
  const X11Point a = VirtualStretched(s.w, s.h, kx + x0, ky + y0), b = VirtualStretched(s.w, s.h, kx + x1, ky + y1);
  KeyArea area;
  for (int y = std::max(a.y, 0); y < std::min(b.y, s.h); ++y)
    for (int x = std::max(a.x, 0); x < std::min(b.x, s.w); ++x, ++area.total) {
      const uint8_t* p = s.At(x, y);
      area.light += p[0] > 180 && p[1] > 180 && p[2] > 180;
      area.dark += p[0] < 120 && p[1] < 120 && p[2] < 130;
    }
  return area;
}

// The keyboard showing at all, fade or not: the letter keys' bodies (their
// top left corners, where no label is) bluer than red and green, which a fade's white
// keeps and neither the wood, the connect screen nor the start-up picture has. The screen takes
// keys from the first frame its fade-in draws.
inline bool KeyboardAppearing(const WindowShot& s) {
  if (s.Empty()) return false;
  int bluish = 0;
  for (int i = 0; i < 26; ++i) {
    float kx = 0, ky = 0;
    KeyCentre(kVivarKeyboard[i], &kx, &ky);
    const X11Point p = VirtualStretched(s.w, s.h, kx - 94.0f, ky - 38.0f);
    if (p.x < 0 || p.y < 0 || p.x >= s.w || p.y >= s.h) continue;
    const uint8_t* c = s.At(p.x, p.y);
    bluish += c[2] > c[0] + 3 && c[2] >= c[1];
  }
  return bluish >= 20;
}

}  // namespace startseen
