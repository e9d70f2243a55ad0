// The rankings fetch's rules over a ranking in memory: the first player has
// no previous line, a score of 0 reads no neighbours, a failed read keeps
// the stored value (or clears a neighbour whose row is gone), names are cut
// to 14 characters; and what the table shows from the figures.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "fake_ranking.h"
#include "menus/rankings/rank_fetch.h"
#include "menus/rankings/rank_table.h"

using ranktest::FakeRanking;

namespace {

// Unset bytes start at zero, and snprintf cuts a name too long for the field while keeping its
// terminator. The letter is stored as a raw byte, so 0 stands for an entry with no platform.
VivarRankEntry Entry(int score, const char* name, char letter, int row) {
  VivarRankEntry e{};
  e.score = score;
  std::snprintf(e.name, sizeof e.name, "%s", name);
  e.platform = static_cast<uint8_t>(letter);
  e.rowIndex = row;
  return e;
}

// Each test fetches over five known players, starting from stored figures that the ranking does
// not contain. A value found after the fetch therefore shows whether it was read or kept. The load
// runs inside Fetch on the test's own thread, so there is no worker to wait for.
class RankRules : public testing::Test {
 protected:
  void SetUp() override {
    FakeRanking::Get().Reset();
    menus_SetSender(&FakeRanking::Send);
    // Five players, best first.
    FakeRanking::Get().rows = {{"ANDa", "Alice", 900, 4},
                               {"IOSb", "Bruno", 700, 3},
                               {"LINc", "Chloe", 500, 2},
                               {"OSXd", "Denis", 300, 1},
                               {"WINe", "Emile", 100, 1}};
    // The player identifier stays empty here; Fetch fills it in for each call.
    std::memset(&in, 0, sizeof in);
    std::snprintf(in.host, sizeof in.host, "127.0.0.1");
    in.netEnabled = true;
    // Clearing the whole struct first gives the bytes no field sets a known value, which matters
    // because one test compares the figures with memcmp.
    std::memset(&stored, 0, sizeof stored);
    stored.score = 42;
    stored.level = 2;
    // Position 17 lies outside the fake's rows 0..4, so it cannot be mistaken for a fetched index.
    stored.rankPosition = 17;
    for (int i = 0; i < 3; ++i) stored.rankTop[i] = Entry(11 + i, "Old", 'W', 30 + i);
    stored.rankPrev = Entry(55, "OldPrev", 'A', 16);
    stored.rankNext = Entry(33, "OldNext", 'I', 18);
  }
  void TearDown() override { menus_SetSender(nullptr); }
  MenuRankFigures Fetch(const char* id) {
    std::snprintf(in.playerId, sizeof in.playerId, "%s", id);
    // The loader works on a copy because it leaves in place what it could not read; stored itself
    // stays unchanged for the comparisons and for further fetches.
    MenuRankFigures f = stored;
    menus_LoadRankings(in, &f);
    return f;
  }
  // The length is bounded by the field, so a name that fills it without a terminator is not read
  // past its end.
  static std::string Name(const VivarRankEntry& e) { return std::string(e.name, strnlen(e.name, sizeof e.name)); }
  MenuRankInput in;
  MenuRankFigures stored;
};

// Denis is at index 3, so his neighbours are rows 2 and 4. Chloe appears twice, as third of the
// top and as the previous line.
TEST_F(RankRules, MiddlePlayerGetsTopThreeAndBothNeighbours) {
  MenuRankFigures f = Fetch("OSXd");
  EXPECT_EQ(f.score, 300);
  EXPECT_EQ(f.level, 1);
  EXPECT_EQ(f.rankPosition, 3);
  const char* names[] = {"Alice", "Bruno", "Chloe"};
  const char letters[] = {'A', 'I', 'L'};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Name(f.rankTop[i]), names[i]);
    // The platform is the first letter of the row's identifier: "IOSb" gives 'I'.
    EXPECT_EQ(f.rankTop[i].platform, letters[i]);
    EXPECT_EQ(f.rankTop[i].rowIndex, i);
  }
  EXPECT_EQ(f.rankTop[0].score, 900);
  EXPECT_EQ(Name(f.rankPrev), "Chloe");
  EXPECT_EQ(f.rankPrev.rowIndex, 2);
  EXPECT_EQ(f.rankPrev.score, 500);
  EXPECT_EQ(Name(f.rankNext), "Emile");
  EXPECT_EQ(f.rankNext.rowIndex, 4);
  EXPECT_EQ(f.rankNext.platform, 'W');
}

TEST_F(RankRules, FirstPlayerHasNoPreviousLineAndTheSecondAsNext) {
  MenuRankFigures f = Fetch("ANDa");
  EXPECT_EQ(f.rankPosition, 0);
  EXPECT_EQ(f.rankPrev.score, 0);
  // Position 0 would make the previous row -1. The fake records a command before refusing it, so
  // this proves that the row was not asked for, rather than asked for and refused.
  EXPECT_FALSE(FakeRanking::Get().AskedPrefix("doDivivivizGetEntryFromIndexSQL(players3,0,-1)"));
  EXPECT_EQ(Name(f.rankNext), "Bruno");
  EXPECT_EQ(f.rankNext.rowIndex, 1);
}

TEST_F(RankRules, LastPlayerLosesTheNextLine) {
  MenuRankFigures f = Fetch("WINe");
  EXPECT_EQ(f.rankPosition, 4);
  EXPECT_EQ(Name(f.rankPrev), "Denis");
  EXPECT_EQ(f.rankNext.score, 0);  // row 5 does not exist
}

TEST_F(RankRules, ScoreZeroReadsNoNeighboursAndShowsNone) {
  // Added at the end to keep the rows in descending score order; its index 5 becomes the "6." of
  // the own line.
  FakeRanking::Get().rows.push_back({"LINz", "Zoe", 0, 0});
  MenuRankFigures f = Fetch("LINz");
  EXPECT_EQ(f.score, 0);
  EXPECT_EQ(f.rankPosition, 5);
  // Neither neighbour was asked: they keep what was stored...
  EXPECT_FALSE(FakeRanking::Get().AskedPrefix("doDivivivizGetEntryFromIndexSQL(players3,0,4)"));
  EXPECT_EQ(Name(f.rankPrev), "OldPrev");
  EXPECT_EQ(Name(f.rankNext), "OldNext");
  // ...and the table shows neither.
  VivarContext c{};
  std::snprintf(c.playerId, sizeof c.playerId, "LINz");
  std::snprintf(c.nickname, sizeof c.nickname, "Zoe");
  menus_RankFiguresToContext(f, &c);
  MenuRankLine lines[MenuRankLines];
  menus_RankBuildLines(c, lines);
  // The kept neighbours still have scores 55 and 33, so it is the player's own score of 0 that
  // hides them.
  EXPECT_FALSE(lines[MenuRankPrev].shown);
  EXPECT_FALSE(lines[MenuRankNext].shown);
  EXPECT_STREQ(lines[MenuRankPrev].name, "");
  EXPECT_TRUE(lines[MenuRankOwn].shown);
  EXPECT_STREQ(lines[MenuRankOwn].name, "6. Zoe");
  EXPECT_STREQ(lines[MenuRankOwn].score, "0");
  EXPECT_STREQ(lines[MenuRankOwn].picture, "linux");
}

// Each failing command and what stays of the stored figures.
TEST_F(RankRules, FailedReadsKeepTheStoredValues) {
  // The failing text must match the whole command, since the fake looks it up exactly.
  struct Case {
    const char* failing;
    void (*check)(const MenuRankFigures& f, const MenuRankFigures& stored);
  } cases[] = {
      {"doDivivivizGetEntrySQL(players3,score,where id='OSXd')",
       [](const MenuRankFigures& f, const MenuRankFigures& s) {
         // The stored 42 is not 0, so it does not trigger the rule that skips the neighbours.
         EXPECT_EQ(f.score, s.score);  // 42: neighbours still read
         EXPECT_EQ(f.level, 1);
         EXPECT_EQ(Name(f.rankPrev), "Chloe");
       }},
      {"doDivivivizGetEntrySQL(players3,level,where id='OSXd')",
       [](const MenuRankFigures& f, const MenuRankFigures& s) {
         EXPECT_EQ(f.level, s.level);
         EXPECT_EQ(f.score, 300);
       }},
      {"doDivivivizGetSingleEntryIndexSQL(players3,0,OSXd)",
       [](const MenuRankFigures& f, const MenuRankFigures& s) {
         EXPECT_EQ(f.rankPosition, s.rankPosition);
         EXPECT_EQ(f.rankPrev.score, 0);  // no index: no previous line
         EXPECT_EQ(Name(f.rankNext), "OldNext");  // and the next is not read
         EXPECT_EQ(f.rankNext.score, 33);
       }},
      {"doDivivivizGetEntryFromIndexSQL(players3,1,1)",
       [](const MenuRankFigures& f, const MenuRankFigures& s) {
         EXPECT_EQ(Name(f.rankTop[1]), "Old");
         EXPECT_EQ(f.rankTop[1].score, s.rankTop[1].score);
         // Row 1 keeps its stored index, 30 + 1, and the failure does not stop row 2 from being
         // read.
         EXPECT_EQ(f.rankTop[1].rowIndex, 31);
         EXPECT_EQ(Name(f.rankTop[2]), "Chloe");
       }},
      {"doDivivivizGetEntryFromIndexSQL(players3,6,0)",
       [](const MenuRankFigures& f, const MenuRankFigures& s) {
         // The fake would still answer this row's name, yet "Old" stays: an entry is replaced as a
         // whole or not at all.
         EXPECT_EQ(Name(f.rankTop[0]), "Old");
         EXPECT_EQ(f.rankTop[0].score, s.rankTop[0].score);
       }},
      // The previous row's name is missing: the line is cleared.
      {"doDivivivizGetEntryFromIndexSQL(players3,1,2)",
       [](const MenuRankFigures& f, const MenuRankFigures&) {
         // Clearing a line only zeroes its score; the old name remains, and the score is what
         // hides the line.
         EXPECT_EQ(f.rankPrev.score, 0);
         EXPECT_EQ(Name(f.rankPrev), "OldPrev");
       }},
      // Only its score is missing: the line stays as stored.
      {"doDivivivizGetEntryFromIndexSQL(players3,6,4)",
       [](const MenuRankFigures& f, const MenuRankFigures& s) {
         EXPECT_EQ(f.rankNext.score, s.rankNext.score);
         EXPECT_EQ(Name(f.rankNext), "OldNext");
         EXPECT_EQ(f.rankNext.rowIndex, 18);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    // Assigning the set drops the previous case's command, so a single command fails in each
    // round.
    FakeRanking::Get().failing = {c.failing};
    MenuRankFigures f = Fetch("OSXd");
    EXPECT_TRUE(FakeRanking::Get().AskedPrefix(c.failing));
    c.check(f, stored);
  }
}

TEST_F(RankRules, LongNamesAreCutToFourteenCharacters) {
  FakeRanking::Get().rows[0].name = "Maximiliendelaroche";
  MenuRankFigures f = Fetch("IOSb");
  EXPECT_EQ(Name(f.rankTop[0]), "Maximiliendela");
  // The terminator follows the 14 characters directly.
  EXPECT_EQ(f.rankTop[0].name[14], 0);
  // Row 0 is also Bruno's previous row, so the cut is checked on both paths.
  EXPECT_EQ(Name(f.rankPrev), "Maximiliendela");
}

TEST_F(RankRules, NothingIsAskedWithoutTheService) {
  in.netEnabled = false;
  MenuRankFigures f = Fetch("OSXd");
  EXPECT_TRUE(FakeRanking::Get().asked.empty());
  EXPECT_EQ(std::memcmp(&f, &stored, sizeof f), 0);
}

TEST(RankTable, LevelWordsPicturesAndLine) {
  // The map is static so that the returned pointers outlive the call. A line needs two texts at
  // once, and adding a key to a std::map does not move the strings already in it.
  auto text = [](const char* key) -> const char* {
    static std::map<std::string, std::string> texts;
    std::string& t = texts[key];
    t = std::string("<") + key + ">";
    return t.c_str();
  };
  char line[64];
  const char* words[] = {nullptr, "novice", "amateur", "confirme", "maitre", nullptr, nullptr};
  for (int level = 0; level <= 6; ++level) {
    SCOPED_TRACE(level);
    if (words[level]) {
      EXPECT_STREQ(menus_RankLevelWord(level), words[level]);
      EXPECT_TRUE(menus_RankLevelLine(level, text, line, sizeof line));
      // Level 2 gives "<TR130> : <TR132>".
      EXPECT_EQ(std::string(line), "<TR130> : <TR" + std::to_string(130 + level) + ">");
    } else {
      // Level 0 and levels past the word table: no word, no picture, no line.
      EXPECT_EQ(menus_RankLevelWord(level), nullptr);
      EXPECT_FALSE(menus_RankLevelLine(level, text, line, sizeof line));
      // At level 5 the buffer still holds the line of level 4, so a refusal has to empty it.
      EXPECT_STREQ(line, "");
    }
  }
  EXPECT_EQ(menus_RankLevelWord(-1), nullptr);
  // Only the first character counts; an unknown letter and the zero byte of "" both fall back to
  // windows.
  const char* pictures[][2] = {{"A", "android"}, {"I", "ios"}, {"L", "linux"}, {"O", "osx"},
                               {"W", "windows"}, {"x", "windows"}, {"", "windows"}};
  for (auto& p : pictures) EXPECT_STREQ(menus_RankPlatformPicture(static_cast<uint8_t>(p[0][0])), p[1]) << p[0];
}

TEST(RankTable, LinesShownByTheirScores) {
  VivarContext c{};
  std::snprintf(c.playerId, sizeof c.playerId, "ANDme");
  std::snprintf(c.nickname, sizeof c.nickname, "Moi");
  c.score = 250;
  c.rankPosition = 6;
  c.rankTop[0] = Entry(900, "Alice", 'A', 0);
  c.rankTop[1] = Entry(0, "", 0, 0);  // a table of one player
  c.rankTop[2] = Entry(0, "", 0, 0);
  // This entry has a name and a letter but a score of 0, which is enough to hide it although the
  // player's own score is 250.
  c.rankPrev = Entry(0, "Gone", 'L', 5);
  c.rankNext = Entry(120, "Paul", 'I', 7);
  MenuRankLine lines[MenuRankLines];
  menus_RankBuildLines(c, lines);
  EXPECT_TRUE(lines[MenuRankFirst].shown);
  EXPECT_STREQ(lines[MenuRankFirst].name, "1. Alice");
  EXPECT_STREQ(lines[MenuRankFirst].score, "900");
  EXPECT_FALSE(lines[MenuRankSecond].shown);
  EXPECT_TRUE(lines[MenuRankThird].shown);  // always, with its stored content
  // The number is the entry's own rowIndex plus one, here 0 + 1, and not its place in the table.
  EXPECT_STREQ(lines[MenuRankThird].name, "1. ");
  EXPECT_FALSE(lines[MenuRankPrev].shown);
  EXPECT_STREQ(lines[MenuRankPrev].picture, "linux");  // its icon is still made
  // The own line counts from rankPosition, 6 + 1, while the next line below uses its rowIndex, 7 +
  // 1.
  EXPECT_STREQ(lines[MenuRankOwn].name, "7. Moi");
  EXPECT_STREQ(lines[MenuRankOwn].picture, "android");
  EXPECT_TRUE(lines[MenuRankNext].shown);
  EXPECT_STREQ(lines[MenuRankNext].name, "8. Paul");
  EXPECT_STREQ(lines[MenuRankNext].score, "120");
}

}  // namespace
