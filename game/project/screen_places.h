// The places every screen shares, in its items' virtual units. A screen's
// node sits so that its local centre point shows at the window's centre
// (MenuBase::Create); around it the window shows 3072 x 4096 units in
// portrait and 4096 x 3072 in landscape, so the centre is the same point in
// both orientations while the edges and the foot move. One table per
// orientation; a screen picks its table with VivarScreenPlacesFor.
#pragma once
#include <cstdint>

// The virtual screen: 3072 x 4096 in portrait.
enum { VivarVirtualWidth = 3072, VivarVirtualHeight = 4096 };

// One item's place, in the items' virtual units (each screen's own places
// are named in menu_places.h).
struct VivarPlace {
  float x, y;
};

struct VivarScreenPlaces {
  int32_t centreX;  // the column screens centre their buttons, texts and pictures on
  int32_t centreY;  // the row of the window's centre (logo, backdrop)
  int32_t footY;    // the screen's last button (Quit, Ok) under a text or a list
  // The last button under a column of main buttons (languages, options,
  // information, the lobby's start).
  int32_t columnFootY;
  int32_t keyboardX;      // the on-screen keyboard's column
  int32_t chatKeyboardY;  // the keyboard's row under a chat (lobby, chat screen)
};

inline constexpr VivarScreenPlaces VivarPortraitPlaces = {1536, 2048, 3496, 3496, 1536, 2756};
inline constexpr VivarScreenPlaces VivarLandscapePlaces = {1536, 2048, 3276, 3336, 2048, 2048};

// The centre, one point for both orientations.
inline constexpr int32_t VivarScreenCentreX = VivarPortraitPlaces.centreX;
inline constexpr int32_t VivarScreenCentreY = VivarPortraitPlaces.centreY;
static_assert(VivarLandscapePlaces.centreX == VivarScreenCentreX && VivarLandscapePlaces.centreY == VivarScreenCentreY,
              "the window's centre is one point in both orientations");

// A row of five pictures or buttons across the screen (the platform icons,
// the backdrop tiles), one step apart around the centre column.
inline constexpr int32_t VivarRowStep = 512;
inline constexpr int32_t VivarRowOfFiveX[5] = {VivarScreenCentreX - 2 * VivarRowStep, VivarScreenCentreX - VivarRowStep,
                                               VivarScreenCentreX, VivarScreenCentreX + VivarRowStep,
                                               VivarScreenCentreX + 2 * VivarRowStep};

// The width of the short text zones (an unknown error's text, the
// introduction): half the portrait width, so their lines break early.
inline constexpr int32_t VivarShortTextWidth = 1536;

// The table of an orientation: landscape when landscape is non-zero.
constexpr VivarScreenPlaces VivarScreenPlacesFor(int landscape) {
  return landscape ? VivarLandscapePlaces : VivarPortraitPlaces;
}
