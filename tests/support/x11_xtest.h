// Clicks and key strokes injected into an X server through XTest, for the
// display tests that drive the game's window as a player would. Each event
// is sent and taken by the server (XSync) before the caller's wait runs, so
// that frames run in the wait see it. The caller says how to wait between
// the steps: frames of its own program, or a pause while another process
// draws. Header-only.
#pragma once
// gtest before Xlib in the test: Xlib defines None and Bool as macros.
// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
// clang-format on

#include <algorithm>

// The game's virtual screen: 3072 x 4096, portrait, y down.
const float kVirtualWidth = 3072.0f, kVirtualHeight = 4096.0f;

struct X11Point {
  int x = 0, y = 0;
};

// A place of the virtual screen stretched over a w x h window.
inline X11Point VirtualStretched(int w, int h, float vx, float vy) {
  return {static_cast<int>(vx * w / kVirtualWidth), static_cast<int>(vy * h / kVirtualHeight)};
}

// A place of the virtual screen fitted into a w x h window: scaled alike on
// both axes and centred.
inline X11Point VirtualFitted(float w, float h, float vx, float vy) {
  const float scale = std::min(w / kVirtualWidth, h / kVirtualHeight);
  return {static_cast<int>(w / 2 + (vx - kVirtualWidth / 2) * scale),
          static_cast<int>(h / 2 + (vy - kVirtualHeight / 2) * scale)};
}

// A point of window w in root coordinates.
inline X11Point X11ToRoot(Display* d, Window w, X11Point p) {
  X11Point root;
  Window child;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), p.x, p.y, &root.x, &root.y, &child);
  return root;
}

// The pointer moved to root point p, then button 1 pressed and released;
// afterMove, afterPress and afterRelease run after each step is taken.
template <class AfterMove, class AfterPress, class AfterRelease>
void X11Click(Display* d, X11Point p, AfterMove afterMove, AfterPress afterPress, AfterRelease afterRelease) {
  XTestFakeMotionEvent(d, -1, p.x, p.y, 0);
  XSync(d, False);
  afterMove();
  XTestFakeButtonEvent(d, 1, True, 0);
  XSync(d, False);
  afterPress();
  XTestFakeButtonEvent(d, 1, False, 0);
  XSync(d, False);
  afterRelease();
}

// The key of keysym (an X key name: "Return", "a") pressed, held while held
// runs, and released, then after runs. False, and nothing sent, when the
// server has no key for it. The key goes to the window with the focus.
template <class Held, class After>
bool X11TapKey(Display* d, const char* keysym, Held held, After after) {
  KeyCode code = XKeysymToKeycode(d, XStringToKeysym(keysym));
  if (code == 0) return false;
  XTestFakeKeyEvent(d, code, True, 0);
  XSync(d, False);
  held();
  XTestFakeKeyEvent(d, code, False, 0);
  XSync(d, False);
  after();
  return true;
}
