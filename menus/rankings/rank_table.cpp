/*
 * Turns the ranking figures held in the context into the strings and picture names the table
 * draws. menus_RankBuildLines passes the stored rows through Fill, which formats a line or leaves
 * its texts empty. The level line is built separately and asks menus_RankLevelWord first, so that
 * function's range check decides whether any text is looked up. No state is kept between calls.
 */
#include "menus/rankings/rank_table.h"

#include <cstdio>

namespace {
const char kLevelWords[4][15] = {"novice", "amateur", "confirme", "maitre"};

// Texts are emptied and the picture is set before the shown test, so a hidden line still holds
// valid strings. Rows count from 0: row 4, "Ana" and 120 give "5. Ana" and "120".
void Fill(MenuRankLine* line, bool shown, int32_t row, const char* name, int32_t score, uint8_t letter) {
  line->shown = shown;
  line->picture = menus_RankPlatformPicture(letter);
  line->name[0] = 0;
  line->score[0] = 0;
  if (!shown) return;
  std::snprintf(line->name, sizeof line->name, "%d. %.14s", row + 1, name);
  std::snprintf(line->score, sizeof line->score, "%d", score);
}
}  // namespace

const char* menus_RankLevelWord(int32_t level) {
  if (level < 1 || level > 4) return nullptr;
  return kLevelWords[level - 1];
}

const char* menus_RankPlatformPicture(uint8_t letter) {
  switch (letter) {
    case 'A': return "android";
    case 'I': return "ios";
    case 'L': return "linux";
    case 'O': return "osx";
    default: return "windows";
  }
}

bool menus_RankLevelLine(int32_t level, const char* (*text)(const char* key), char* out, size_t outSize) {
  if (outSize) out[0] = 0;
  if (!menus_RankLevelWord(level)) return false;
  char key[16];
  // The word check above keeps level within 1 to 4, so level 3 reads "TR133" and the key fits its
  // buffer.
  std::snprintf(key, sizeof key, "TR%d", level + 130);
  const char* head = text ? text("TR130") : nullptr;
  const char* word = text ? text(key) : nullptr;
  std::snprintf(out, outSize, "%s : %s", head ? head : "", word ? word : "");
  return true;
}

void menus_RankBuildLines(const VivarContext& c, MenuRankLine lines[MenuRankLines]) {
  for (int i = 0; i < 3; ++i) {
    const VivarRankEntry& e = c.rankTop[i];
    // The third row is shown even when the table is shorter.
    bool shown = i == 2 || e.score != 0;
    Fill(&lines[i], shown, e.rowIndex, e.name, e.score, e.platform);
  }
  // With a score of 0 the player has no place between others: neither
  // neighbour is shown, whatever an earlier fetch left stored.
  Fill(&lines[MenuRankPrev], c.rankPrev.score != 0 && c.score != 0, c.rankPrev.rowIndex, c.rankPrev.name,
       c.rankPrev.score, c.rankPrev.platform);
  // Shown even with a score of 0. The first character of the identifier picks the picture, as it
  // does for fetched rows.
  Fill(&lines[MenuRankOwn], true, c.rankPosition, c.nickname, c.score, static_cast<uint8_t>(c.playerId[0]));
  Fill(&lines[MenuRankNext], c.rankNext.score != 0 && c.score != 0, c.rankNext.rowIndex, c.rankNext.name,
       c.rankNext.score, c.rankNext.platform);
}
