// The words the game's screens write and the drawing device reads: the fade
// level, switch and colour that EndScene lays over the view, and the
// backdrop texture that BeginScene lays under it when the view's overlay is
// on.
#pragma once
#include <cstdint>

// A colour of three floats 0..1.
struct core_cColor {
  float r, g, b;
};

// The fade's alpha; 0 (or a fade switch of 0) draws no fade. A NaN level
// counts as non-zero.
extern float g_FadeLevel;
// Set by every screen's Create.
extern uint8_t g_FadeEnabled;
extern core_cColor g_FadeColor;
// A renderer texture number; -1 (the start value): none.
extern int32_t g_BackdropTexture;
