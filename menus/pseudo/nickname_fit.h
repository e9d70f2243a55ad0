// The nickname's size on the nickname screen: its own size while the name
// fits the window, smaller for a wider one, so that 14 of the widest
// letters show whole (at the screen's size they passed the portrait
// window's edges).
#pragma once
#include <cstdint>

// The name's size, and the room kept between its ends and the window's
// edges, in the screen's units.
inline constexpr float MenuNickNameScale = 4.0f;
inline constexpr float MenuNickNameMargin = 120.0f;

// The scale that shows a name textWidth units wide (in its font's units)
// whole in the window of the orientation (landscape when non-zero):
// MenuNickNameScale when it fits, else the one at which it fills the
// window's width less the margins. An empty width keeps the name's size.
float menus_NickNameFitScale(int32_t textWidth, int landscape);
