// Where the widgets put their parts, in the items' virtual units from the
// widget's own place (a part moved by an offset keeps the widget's scale).
#pragma once
#include "game/project/screen_places.h"

// An icon button (a caption button made without a text): its picture part,
// a little left of and below the button's own frame.
inline constexpr VivarPlace VivarIconButtonPartOffset = {-14, 16};

// A key of the on-screen keyboard: its letter, centred, a little above the
// key's middle, and its symbol, left-justified, right of the middle and
// higher.
inline constexpr VivarPlace VivarKeyLetterOffset = {0, -40};
inline constexpr VivarPlace VivarKeySymbolOffset = {80, -100};
