// Each screen's own places, in its items' virtual units, beside the places
// every screen shares (screen_places.h): where a screen's Create puts an
// item, and where its Update moves it, one table per orientation where the
// two differ (index 0 portrait, 1 landscape). Values are the screens' look;
// a test that checks a screen's fit (labels beside their check boxes) reads
// them here.
#pragma once
#include <cstdint>

#include "game/project/screen_places.h"

// The table settings screen ("MenuParameters"): the pace, the two check
// boxes and their labels stay where Create puts them.
inline constexpr VivarPlace VivarSettingsPaceText = {640, 1140};
inline constexpr VivarPlace VivarSettingsSoundBox = {320, 1550};
inline constexpr VivarPlace VivarSettingsSoundLabel = {580, 1460};
inline constexpr VivarPlace VivarSettingsBlinkBox = {1216, 1550};
inline constexpr VivarPlace VivarSettingsBlinkLabel = {1380, 1460};
// The labels' scale, the look they keep while they fit their room.
inline constexpr float VivarSettingsLabelScale = 2.0f;

// A check box's frame is this many units square, centred on its place.
inline constexpr float VivarCheckBoxSize = 128;
// A label's room: up to a gap of half a box before the next box's frame
// (or the screen's edge, the portrait width in both orientations), and two
// boxes high around its line.
inline constexpr float VivarCheckLabelGap = VivarCheckBoxSize / 2;
inline constexpr float VivarSettingsSoundLabelRoom =
    VivarSettingsBlinkBox.x - VivarCheckBoxSize / 2 - VivarCheckLabelGap - VivarSettingsSoundLabel.x;
inline constexpr float VivarSettingsBlinkLabelRoom = VivarVirtualWidth - VivarCheckLabelGap - VivarSettingsBlinkLabel.x;
inline constexpr float VivarCheckLabelRoomHeight = 2 * VivarCheckBoxSize;
// The pace runs to the screen's edge.
inline constexpr float VivarSettingsPaceRoom = VivarVirtualWidth - VivarCheckLabelGap - VivarSettingsPaceText.x;
// The title, the pace's buttons, and at Create "Saved" and "Connect" (both
// hidden), "Screen" and "Quitter" on the centre column.
inline constexpr VivarPlace VivarSettingsCreateTitle = {1526, 90};
inline constexpr VivarPlace VivarSettingsAddButton = {480, 1230};
inline constexpr VivarPlace VivarSettingsSubButton = {160, 1230};
inline constexpr float VivarSettingsCreateHiddenY = 3196, VivarSettingsCreateScreenY = 2976,
                       VivarSettingsCreateQuitY = 3796;
// Where Update keeps the title and the buttons ("Quitter": the column's foot).
struct VivarSettingsPlaces {
  VivarPlace title;
  float savedY, connectY, screenY;
};
inline constexpr VivarSettingsPlaces VivarSettingsPlacesOf[2] = {{{1516, 180}, 1976, 2476, 2976},
                                                                {{1516, 480}, 1936, 2396, 2866}};

// The options and manual choice screens ("MenuOptions",
// "MenuManualOptions"): their titles over the column of buttons.
inline constexpr VivarPlace VivarOptionsCreateTitle = {1516, 520};
struct VivarOptionsPlaces {
  VivarPlace title;              // both screens, every frame
  VivarPlace manualCreateTitle;  // the manual choice's, at Create
};
inline constexpr VivarOptionsPlaces VivarOptionsPlacesOf[2] = {{{1516, 180}, {1516, 520}},
                                                              {{1516, 480}, {1516, 220}}};

// The options screen's column of five buttons ("Pseudo", "Classement",
// "Screen", "Parameters", "Tuto"; the manual choice's first two rows are
// its two manuals), on the centre column: where Create puts them, then by
// orientation ("Quitter": the column's foot).
inline constexpr int32_t VivarOptionsCreateButtonY[5] = {1048, 1648, 2248, 2848, 3448};
inline constexpr int32_t VivarOptionsButtonY[2][5] = {{908, 1368, 1828, 2288, 2748}, {1048, 1508, 1968, 2428, 2888}};

// The language screen ("MenuLanguage"): its title (hidden, turned over),
// at Create in its portrait place.
inline constexpr VivarPlace VivarLanguageTitle[2] = {{1516, 780}, {1516, 980}};
// Its six language buttons on the centre column, by orientation.
inline constexpr int32_t VivarLanguageButtonY[2][6] = {{448, 888, 1328, 1768, 2208, 2648},
                                                       {848, 1288, 1728, 2168, 2608, 3048}};

// The game length screen ("MenuCreation"): its four length buttons, then
// "Quitter" at the column's foot, on the centre column, by orientation.
inline constexpr float VivarCreationButtonY[2][5] = {
    {548, 1148, 1748, 2348, VivarPortraitPlaces.columnFootY},
    {748, 1348, 1948, 2548, VivarLandscapePlaces.columnFootY}};

// The information screens. The version screen ("MenuVersion"): Ok, its
// text and its picture on the centre column.
inline constexpr float VivarVersionOkY = 2448, VivarVersionTextY = 2948, VivarVersionPictureY = 1200;
// The orientation screen ("MenuScreen"): the switch, the title at Create
// and, every frame, in each orientation.
inline constexpr float VivarOrientationFormatY = 1648;
inline constexpr VivarPlace VivarOrientationCreateTitle = {1516, 180};
inline constexpr VivarPlace VivarOrientationTitle[2] = {{1516, 780}, {1516, 580}};
// The introduction ("MenuIntro"): its backdrop at half size, Ok and the text.
inline constexpr VivarPlace VivarIntroBackdrop = {1024, 1024};
inline constexpr float VivarIntroOkY = 2448, VivarIntroTextY = 1648;
// The other platforms' page ("MenuFriends") and the other games' page
// ("MenuOthers"), built for the orientation they open in: Ok, the text, the
// two frames around the platforms' page and the row of its icons, and the
// row of the games' buttons, one row step apart from the first.
struct VivarInfoPagePlaces {
  float okY, friendsTextY, othersTextY;
  float frameY[2];
};
inline constexpr VivarInfoPagePlaces VivarInfoPagePlacesOf[2] = {{3448, 1248, 1200, {406, 2896}},
                                                                {3276, 1548, 1600, {806, 2696}}};
inline constexpr float VivarFriendsIconsY = 2240, VivarOthersGamesY = 2840;

// The rankings screen ("MenuClassement"): the titles and the waiting texts,
// the player's rank and level picture, the columns' heads, Ok and the
// title once the table is built, by orientation. A line's icon hangs below
// the line's place.
inline constexpr VivarPlace VivarRankCreateTitle = {1516, 180};
inline constexpr VivarPlace VivarRankSubtitle = {1516, 640};
inline constexpr float VivarRankWaitY[3] = {1648, 1348, 1848};
inline constexpr float VivarRankTextY = 1508, VivarRankLevelY = 2636;
inline constexpr VivarPlace VivarRankHeadLeft = {160, 768}, VivarRankHeadRight = {2752, 768};
inline constexpr float VivarRankIconDrop = 60;
// Its six lines in two columns of three rows: the table's first three rows
// on the left, the player's own line between its neighbours on the right.
// Each column has its names', its scores' and its icons' x.
struct VivarRankColumn {
  float nameX, scoreX, iconX;
};
inline constexpr VivarRankColumn VivarRankColumns[2] = {{212, 1320, 128}, {1712, 2992, 1600}};
inline constexpr float VivarRankLineY[3] = {1048, 1208, 1368};
struct VivarRankPlaces {
  VivarPlace title;
  float okY;
};
inline constexpr VivarRankPlaces VivarRankPlacesOf[2] = {{{1516, 180}, 3616}, {{1516, 500}, 3456}};

// The chat screen ("MenuChat"): the box behind the typed line, the heading,
// the typed line, and the history's lines upwards from the first, one step
// apart, at Create and, every frame, by orientation.
struct VivarChatPlaces {
  float boxY, headingY, typedY;
  VivarPlace firstLine;
  float lineStep;
};
inline constexpr VivarChatPlaces VivarChatCreatePlaces = {2160, 100, 2344, {120, 2198}, 120};
inline constexpr VivarChatPlaces VivarChatPlacesOf[2] = {{2160, 100, 2084, {120, 1976}, 120},
                                                        {1980, 470, 1914, {120, 1808}, 80}};

// The tutorial screen ("MenuTutorial"), by orientation where they differ:
// the pictures, the Home button, the three cards' row, Ok, the page
// buttons, the page text, the store icons, and the arrow on the rules'
// pages 5 and 6 (others: tutorial_pages).
struct VivarTutorialPlaces {
  float pictureY;         // the rules' pictures, the lobby's picture
  VivarPlace home;
  float onlineIntroTextY; // the online manual's first page
  float storeIconsY;      // the online manual's first page
  VivarPlace arrowPage5, arrowPage6;
};
inline constexpr VivarTutorialPlaces VivarTutorialPlacesOf[2] = {
    {1200, {160, 140}, 2048, 244, {1636, 1345}, {1476, 1445}},
    {1400, {-240, 640}, 1948, 640, {1636, 1515}, {1436, 1640}}};
inline constexpr float VivarTutorialCardX[3] = {400, VivarScreenCentreX, 2672};
inline constexpr float VivarTutorialOkY = 3448, VivarTutorialTextY = 2648, VivarTutorialLateTextY = 1648;
inline constexpr VivarPlace VivarTutorialBack = {320, 3310}, VivarTutorialNext = {2752, 3310};
// The moving arrow of the rules' page 1: its first place and its step down
// from one place to the next, by orientation.
struct VivarTutorialArrowPath {
  int32_t x, firstY, stepY;
};
inline constexpr VivarTutorialArrowPath VivarTutorialArrowPathOf[2] = {{1396, 500, 167}, {1436, 880, 124}};

// The main menu ("MenuPrincipal"): the logo, the column of four main
// buttons (in landscape closer together under the logo), the icons' row
// at the foot, the blinking text at the foot and the new version's notice.
inline constexpr VivarPlace VivarMainLogo = {VivarScreenCentreX, 585.142883f};
inline constexpr float VivarMainLandscapeLogoY = 854;
inline constexpr float VivarMainButtonY[2][4] = {{1248, 1848, 2448, 3048}, {1498, 1978, 2458, 2938}};
// The icons at Create: "Home", "Forum", "Donate", "Android", "IOS", "Wiki",
// "NEW" ("Thumb" stays hidden at the origin); every frame they stand on
// the row by orientation, across as VivarMainIconX.
inline constexpr VivarPlace VivarMainCreateHome = {88, 3540}, VivarMainCreateForum = {1024, 3540},
                            VivarMainCreateDonate = {2048, 3540}, VivarMainCreateAndroid = {2016, 3540},
                            VivarMainCreateIos = {576, 3540}, VivarMainCreateThumb = {0, 0},
                            VivarMainCreateWiki = {2896, 3540}, VivarMainCreateNew = {576, 3536};
inline constexpr float VivarMainIconRowY[2] = {3540, 3310};
// By button: "Home", "Wiki", "Forum", "Thumb", "Donate", "Android", "IOS", "NEW".
inline constexpr float VivarMainIconX[8] = {176, 2896, 1024, 2048, 2048, 2496, 576, 1024};
inline constexpr float VivarMainPartTextY = 3796;
inline constexpr VivarPlace VivarMainCreateVersionText = {2312, 800};
inline constexpr VivarPlace VivarMainVersionText[2] = {{2712, 800}, {2792, 1120}};

// The connect screen ("MenuConnect"): the logo, Ok at Create (its foot
// every frame) and the text on the centre column.
inline constexpr VivarPlace VivarConnectLogo = {VivarScreenCentreX, 819.2f};
inline constexpr float VivarConnectCreateOkY = 2848, VivarConnectTextY = 1848;

// The error screen ("MenuError"): Ok, "Connect" at Create and, every frame,
// by orientation, and the message, on the centre column.
inline constexpr float VivarErrorOkY = 2848, VivarErrorCreateConnectY = 3196, VivarErrorTextY = 1248;
inline constexpr float VivarErrorConnectY[2] = {2336, 2376};

// The nickname screen ("MenuPseudo"): the title and the nickname at Create
// (in landscape moved down every frame), the keyboard's row, and the
// notice between the title and the nickname, by orientation.
inline constexpr VivarPlace VivarNickCreateTitle = {1526, 130};
inline constexpr float VivarNickCreateNameY = 710;
inline constexpr VivarPlace VivarNickLandscapeTitle = {1526, 540};
inline constexpr float VivarNickLandscapeNameY = 1210;
inline constexpr float VivarNickKeyboardY = 1800;
inline constexpr float VivarNickNoticeY[2] = {520, 880};

// The promotion screen ("MenuPromo"): the title, the level's line, its
// picture and Ok at Create, then by orientation.
inline constexpr VivarPlace VivarPromoCreateTitle = {1516, 180};
inline constexpr float VivarPromoCreateLevelTextY = 460, VivarPromoPictureY = 2036, VivarPromoCreateOkY = 3616;
struct VivarPromoPlaces {
  VivarPlace title, levelText;
  float okY;
};
inline constexpr VivarPromoPlaces VivarPromoPlacesOf[2] = {{{1516, 540}, {VivarScreenCentreX, 820}, 3616},
                                                          {{VivarScreenCentreX, 660}, {1516, 980}, 3116}};

// The support, adblocker, donation and mobile pages: the rows of Ok, the
// text, the donation button and the countdown, by orientation.
struct VivarSupportPagePlaces {
  float okY, textY, donateY;
};
inline constexpr VivarSupportPagePlaces VivarSupportPlaces[2] = {{3448, 1408, 3048}, {3348, 1488, 2948}};
inline constexpr VivarSupportPagePlaces VivarAdblockerPlaces[2] = {{3448, 1648, 0}, {3448, 1948, 0}};
inline constexpr VivarSupportPagePlaces VivarDonatePlaces[2] = {{3448, 1248, 2848}, {3276, 1548, 2748}};
inline constexpr VivarSupportPagePlaces VivarMobilePlaces[2] = {{3448, 1248, 3048}, {3276, 1548, 2948}};
inline constexpr float VivarSupportCountdownY[2] = {3348, 3248};

// The game screen ("MenuGame"): where Create puts its buttons and texts;
// from the first frame the table's layout (game/layout) places those it
// shows. The past tricks' buttons stand a step apart; the chelem and the
// simple poignée rest off the screen.
inline constexpr VivarPlace VivarGameCreateHome = {160, 140};
inline constexpr VivarPlace VivarGameCreateFirstTrick = {160, 652};
inline constexpr float VivarGameTrickButtonStep = 256;
inline constexpr float VivarGameCreateOkY = 2628;  // Ok, "Rejouer", "Delete"
inline constexpr float VivarGameCreatePartTextY = 392, VivarGameCreatePartText2Y = 4196;
inline constexpr VivarPlace VivarGameCreateResultText = {19, 1328};
inline constexpr float VivarGameCreateBidX = 2582;
inline constexpr float VivarGameCreateBidY[5] = {560, 970, 1320, 1670, 2020};
inline constexpr VivarPlace VivarGameCreateChelem = {5653, 2370}, VivarGameCreateSimple = {536, 4526};
inline constexpr float VivarGameCreateDoubleY = 2478;
inline constexpr VivarPlace VivarGameCreateTriple = {2535, 2478};
inline constexpr VivarPlace VivarGameCreateRedeal = {160, 3356}, VivarGameCreateSort = {560, 3356};
inline constexpr float VivarGameCreatePlayY = 2560;

// The on-screen keyboard, made hidden by the top task ("MgrProject"), on
// the centre column until a screen shows it at its own place.
inline constexpr float VivarKeyboardCreateY = 3576;
