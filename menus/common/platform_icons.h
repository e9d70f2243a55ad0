// The five platform icons that the manual and the information screen show
// in a row: the item's name, its sprite and its place across the row.
#pragma once
#include "game/project/screen_places.h"

struct MenuPlatformIcon {
  const char* item;
  const char* sprite;
  float x;
};
inline constexpr MenuPlatformIcon MenuPlatformIcons[5] = {
    {"AndroidIcon", "android", VivarRowOfFiveX[2]}, {"AppleIcon", "ios", VivarRowOfFiveX[0]},
    {"WindowsIcon", "windows", VivarRowOfFiveX[1]}, {"LinuxIcon", "linux", VivarRowOfFiveX[3]},
    {"osxIcon", "osx", VivarRowOfFiveX[4]}};
