// What the rankings table shows once the figures are in: the level line and
// picture, the six lines (first, second and third rows, the player's own
// line with the lines just above and below) with their platform pictures.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/context/vivar_context.h"

enum MenuRankLineIndex {
  MenuRankFirst = 0, MenuRankSecond = 1, MenuRankThird = 2, MenuRankPrev = 3, MenuRankOwn = 4, MenuRankNext = 5,
  MenuRankLines = 6,
};

struct MenuRankLine {
  bool shown;          // a line not shown has empty texts
  char name[48];       // "%d. %s": row index + 1, name
  char score[16];      // "%d"
  const char* picture; // the platform picture (made even for a hidden line)
};

// "novice", "amateur", "confirme", "maitre" for levels 1..4; null for any
// other level (0 and levels above 4 have no word and no picture).
const char* menus_RankLevelWord(int32_t level);
// "android", "ios", "linux", "osx" for 'A', 'I', 'L', 'O'; "windows" else.
const char* menus_RankPlatformPicture(uint8_t letter);
// The level line "%s : %s" of the texts of "TR130" and "TR<level + 130>",
// looked up through text (a missing text reads as empty). False, with an
// empty line, when the level has no word: "Rang" is then hidden.
bool menus_RankLevelLine(int32_t level, const char* (*text)(const char* key), char* out, size_t outSize);
// The six lines from the context, in MenuRankLineIndex order.
void menus_RankBuildLines(const VivarContext& context, MenuRankLine lines[MenuRankLines]);
