// The lobby screen's places, in its items' virtual units, one table per
// orientation (as the screens' shared places, game/project/screen_places.h).
// The chat lines stand over the seats' rows from the chat's left margin to
// the screen's right edge: the host's "+" and "-" of each guest seat stand
// on the seat's row left of the chat lines' start (in portrait inside the
// margin, at a smaller scale; in landscape beyond the portrait edge), so
// that no chat line covers them.
#pragma once
#include "game/project/screen_places.h"

struct LobbyPlaces {
  float forumX, forumY;          // the chat screen's button ("Forum")
  float upX, upY;                // the list's page buttons
  float downX, downY;
  float fieldY;                  // the typing field ("TextBox")
  float inputY, inputScale;      // the line being typed
  float tableTextY, tableTextScale;
  float chatX, chatY0, chatStep, chatScale;  // chat line k at (chatX, chatY0 - chatStep k)
  float hintY;                   // the start hint ("TextP")
  float seatY0, seatStep;        // seat s's row at seatY0 + seatStep s
  float tickX, tickScale;        // each seat's platform tick
  float readyHintBelow;          // the ready hint under the own tick
  float seatButtonX, seatButtonScale;  // the host's "+" and "-" of seats 1..3
  int tableTextInterLine;        // the table text's line spacing, in font units
};

// Landscape: the seats' rows are the table text's seat lines, as their
// letters are drawn. Line k of the text (the state, then seat k - 1) has
// its middle LobbyLineMiddle font units below its top (the fonts' boxes,
// LobbyFontLineBox tall, put a line's middle there), lines
// LobbyFontLineBox + InterLine apart: close enough, from high enough, that
// the five lines' boxes end above the typing field's (whose top is 64 units
// above its place: from 940 the last seat's box ran 38 units into it, and a
// name's descenders onto the field).
inline constexpr float LobbyLineMiddle = 48.0f;
inline constexpr float LobbyFontLineBox = 85.0f;
inline constexpr int LobbyLandscapeInterLine = -27;
inline constexpr float LobbyLandscapeTextY = 896.0f, LobbyLandscapeTextScale = 3.2f;
inline constexpr float LobbyLandscapeSeatStep = (LobbyFontLineBox + LobbyLandscapeInterLine) * LobbyLandscapeTextScale;
inline constexpr float LobbyLandscapeSeatY0 =
    LobbyLandscapeTextY + LobbyLineMiddle * LobbyLandscapeTextScale + LobbyLandscapeSeatStep;

// The ready hint under the own tick: in portrait low enough that its
// letters clear the player's own line of the table text and high enough
// to clear the next seat's (at 90 below the tick a long nickname's line
// met them); in landscape, where the seats'
// lines leave no room between them, it ends at the window's right margin,
// clear of a long nickname's end (it ended at 3024, under the name).
inline constexpr float LobbyPortraitHintBelow = 160.0f;
inline constexpr float LobbyHintRight[2] = {3024.0f, 3464.0f};
// The ready hint's room ends on its left here: a language's hint wider
// than its room is drawn smaller. In landscape it stands right of the own
// tick, which stands right of the widest nickname's line (14 "W"s end at
// 2700: at 2672 the tick covered the last letter and the hint met it).
inline constexpr float LobbyHintLeft[2] = {120.0f, 2860.0f};
inline constexpr float LobbyLandscapeTickX = 2780.0f;

inline constexpr LobbyPlaces LobbyPortraitPlaces = {
    176, 3540, VivarScreenCentreX, 540, VivarScreenCentreX, 3096, 2160, 2084, 1.4f, 100, 2.4f,
    120, 1982,  120, 1.4f, 300, 488, 328, 2672, 0.8f, LobbyPortraitHintBelow, 58, 0.8f, 52};
inline constexpr LobbyPlaces LobbyLandscapePlaces = {
    176, 3310, -160, 840, -160, 2796, 1980, 1914, 1.2f, LobbyLandscapeTextY, LobbyLandscapeTextScale,
    120, 1814, 80, 1.2f, 520, LobbyLandscapeSeatY0, LobbyLandscapeSeatStep, LobbyLandscapeTickX, 0.6f, 30, -240, 1.0f,
    LobbyLandscapeInterLine};

// The table of an orientation: landscape when landscape is non-zero.
constexpr const LobbyPlaces& LobbyPlacesFor(int landscape) {
  return landscape ? LobbyLandscapePlaces : LobbyPortraitPlaces;
}

// Where the chat lines stand in a view, at the orientation's step and
// scale: line k at (x, y0 - step k) while k < shown (the older ones are
// left to the chat screen), each cut at right. At their common place the
// lines ran through the table's text, its seats' buttons and the list's
// buttons (the chat panel sits beside the tables, never under them):
// - a table (the host's, a seated guest's): under the typing field, above
//   the foot's buttons, the newest nine in portrait, all twelve in
//   landscape (the table's text and its seats' rows fill the height above
//   the field);
// - the guest's list: in portrait the newest four between the title and
//   the list, short of the page button "Up"; in landscape the newest four
//   under the list and its typing field, above "Quit", as wide as a
//   table's (in the window's left margin beside the list they showed the
//   sender and a few letters).
struct LobbyChatZone {
  float x, y0, right;
  int shown;
};
inline constexpr LobbyChatZone LobbyTableChatZone[2] = {{120, 3200, 2952, 9}, {120, 2990, 3464, 12}};
inline constexpr LobbyChatZone LobbyListChatZone[2] = {{120, 688, 1420, 4}, {120, 2990, 3464, 4}};
// The guest's list's title in landscape stands above the list's first
// button (at the table text's place it was under it).
inline constexpr float LobbyLandscapeListTitleY = 528.0f;

// The list's table buttons at the centre column, slot i at LobbyListY0 +
// the orientation's step i; the typing field's sprite (340 units wide)
// stretched across the screen (the chat screen's field too). In landscape
// the buttons (560 units tall, 604 with their shadow) stand closer, so that
// the typing field and the chat lines fit under the third: 716 apart it
// ended at 2812 and the field at its table place (1980) stood under the
// second, hiding the line typed.
inline constexpr float LobbyListY0 = 1100.0f;
inline constexpr float LobbyListStep[2] = {716.0f, 600.0f};
inline constexpr float LobbyFieldScaleX = 8.8f;
inline constexpr float LobbyLandscapeListFieldY = 2690.0f;

constexpr float LobbyListSlotY(int landscape, int slot) {
  return LobbyListY0 + LobbyListStep[landscape ? 1 : 0] * static_cast<float>(slot);
}

// The typing field's place and the line typed's in a view (the guest's
// list when list): the table's places but for the landscape list's, the
// line at the same height over its field.
constexpr float LobbyFieldY(bool list, int landscape) {
  return list && landscape ? LobbyLandscapeListFieldY : LobbyPlacesFor(landscape).fieldY;
}
constexpr float LobbyInputY(bool list, int landscape) {
  return LobbyFieldY(list, landscape) + LobbyPlacesFor(landscape).inputY - LobbyPlacesFor(landscape).fieldY;
}
