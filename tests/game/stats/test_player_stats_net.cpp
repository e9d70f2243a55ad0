// End-of-game statistics and the ad-click counter against the local web
// service: what a game leaves in the player's, the global and today's rows.
#include <cmath>
#include <cstring>

#include "../../net/web_service_fixture.h"
#include "../game_fixture.h"
#include "core/files/save_store.h"
#include "core/framework/system_info.h"
#include "game/context/vivar_context.h"
#include "game/netsync/net_game_sync.h"
#include "game/netsync/net_service.h"
#include "game/stats/player_stats.h"

namespace {

double g_FakeNow = 0.0;
double FakeClock() { return g_FakeNow; }
int g_Saves = 0;
int g_SaveResult = VR_MEMCARD_OK;  // what the bound save answers
int CountSave() {
  ++g_Saves;
  return g_SaveResult;
}

const char* const kId = "WIN3200:aa:bb:cc:dd:ee";

class PlayerStatsTest : public WebServiceTest {
 protected:
  void SetUp() override {
    WebServiceTest::SetUp();
    ResetGame();
    doDivivivizSetRequestPorts(service.Port(), service.Port());
    vivar_NetSetServiceHost("127.0.0.1");
    vivar_NetSetClock(FakeClock);
    g_FakeNow = 100.0;
    g_Saves = 0;
    g_SaveResult = VR_MEMCARD_OK;
    vivar_NoteUntoldSave(VR_MEMCARD_OK);
    g_NetEnabled = 1;
    today = LocalDate("%d-%m-%Y");
    std::snprintf(g_Today, sizeof g_Today, "%s", today.c_str());
    std::strcpy(g_SessionText, "0xffffffff");
    g_SoloGame = 1;
    g_VivarStatsPlayer.playerId = kId;
    g_VivarStatsPlayer.nickname = "Zoe";
    g_VivarStatsPlayer.score = &score;
    g_VivarStatsPlayer.level = &level;
    g_VivarStatsPlayer.save = CountSave;
    where = F("where id='%s'", kId);
  }
  void TearDown() override {
    vivar_NetSetClock(nullptr);
    vivar_ResetGameState();
  }
  double Player(const char* column) {
    return std::atof(Value(F("doDivivivizGetEntrySQL(players3,%s,%s)", column, where.c_str())).c_str());
  }
  void InsertOther(const char* id, int playerScore) {
    Sql(F("INSERT INTO players3 VALUES('%s','Other','1','1','1','1','%d','0','0','%s','0.0.0.0','01-01-1970','0','0',"
          "'00:11:22:33:44:55','0','0','0')",
          id, playerScore, today.c_str()));
  }

  std::string today, where;
  int32_t score = 0;
  int32_t level = 0;
};

TEST_F(PlayerStatsTest, NewPlayersRowInsertedAndUpdated) {
  InsertOther("WIN32-high", 2000);
  InsertOther("WIN32-low", 1000);
  double globalPlayed = std::atof(Value("doDivivivizGetEntrySQL(stats,played,)").c_str());
  double avtime = std::atof(Value("doDivivivizGetEntrySQL(stats,avtime,)").c_str());
  double solo = std::atof(Value(F("doDivivivizGetEntrySQL(date,soloplayed,where today='%s')", today.c_str())).c_str());
  g_ScoreGain = 1500;
  g_RatioA = 0.5f;
  g_RatioD = 0.25f;

  vivar_UpdatePlayerStats();
  EXPECT_EQ(g_StatsSent, 1);

  // The inserted row: played '1' + 1, ratios averaged with the first game's '1'.
  EXPECT_EQ(Player("played"), 2.0);
  EXPECT_NEAR(Player("ratioA"), 0.75, 1e-6);
  EXPECT_NEAR(Player("ratioD"), 0.625, 1e-6);
  EXPECT_EQ(Player("score"), 1500.0);
  EXPECT_EQ(Player("level"), 2.0);  // from level 0 straight to 2
  EXPECT_EQ(Player("time"), 100.0);
  EXPECT_EQ(Player("curTime"), 100.0);
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(players3,name,%s)", where.c_str())), "Zoe");
  // Column 9 the creation date, 14 the adapter address.
  vrSystemInfo info;
  vrGetSystemInfo(&info);
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(players3,created,%s)", where.c_str())), today);
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(players3,mac,%s)", where.c_str())), std::string(info.macAddress));
  // The player's context.
  EXPECT_EQ(score, 1500);
  EXPECT_EQ(level, 2);
  EXPECT_EQ(g_Saves, 1);
  EXPECT_FALSE(vivar_UntoldSaveFailed());
  // Global and daily rows.
  EXPECT_EQ(std::atof(Value("doDivivivizGetEntrySQL(stats,avtime,)").c_str()),
            static_cast<double>(static_cast<int>((globalPlayed * avtime + 100.0) / (globalPlayed + 1.0))));
  EXPECT_EQ(std::atof(Value(F("doDivivivizGetEntrySQL(date,soloplayed,where today='%s')", today.c_str())).c_str()),
            solo + 1);
  // The stored order is the ranking: 2000, then this player's 1500, then 1000.
  EXPECT_EQ(Value("doDivivivizGetEntryFromIndexSQL(players3,0,0)"), "WIN32-high");
  EXPECT_EQ(Value("doDivivivizGetEntryFromIndexSQL(players3,0,1)"), kId);
  EXPECT_EQ(Value("doDivivivizGetEntryFromIndexSQL(players3,0,2)"), "WIN32-low");

  // Once per game screen.
  vivar_UpdatePlayerStats();
  EXPECT_EQ(Player("played"), 2.0);
}

// The store refuses the context's save: the rows are written all the same,
// the new score and level stay in the program, and the failure is kept for
// the main menu to tell until a save lands.
TEST_F(PlayerStatsTest, ARefusedSaveOfTheNewScoreIsKeptUntold) {
  g_ScoreGain = 1500;
  g_SaveResult = VR_MEMCARD_CANNOT_WRITE;
  vivar_UpdatePlayerStats();
  EXPECT_EQ(g_Saves, 1);
  EXPECT_TRUE(vivar_UntoldSaveFailed());
  EXPECT_EQ(score, 1500);
  EXPECT_EQ(level, 2);
  EXPECT_EQ(Player("score"), 1500.0);
  EXPECT_EQ(Player("level"), 2.0);
  vivar_NoteUntoldSave(VR_MEMCARD_OK);  // a later save of the whole context lands
  EXPECT_FALSE(vivar_UntoldSaveFailed());
}

TEST_F(PlayerStatsTest, ReplayedOrRestoredGamesKeepScoreAndLevel) {
  for (int variant = 0; variant < 2; ++variant) {
    g_StatsSent = 0;
    g_RestoredGame = variant == 0;
    g_ReplayRequested = variant == 1;
    g_ScoreGain = 700;
    g_FakeNow = 10.0;
    vivar_UpdatePlayerStats();
    EXPECT_EQ(Player("played"), 2.0 + variant);
    EXPECT_EQ(Player("score"), 0.0);
    EXPECT_EQ(Player("time"), 10.0 * (variant + 1));
    EXPECT_EQ(score, 0);
    EXPECT_EQ(g_Saves, 0);
  }
}

TEST_F(PlayerStatsTest, ScorePastTheCeilingIsReset) {
  InsertOther(kId, 499999990);
  g_ScoreGain = 20;
  level = 5;
  vivar_UpdatePlayerStats();
  EXPECT_EQ(Player("score"), 0.0);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(level, 5);
}

TEST_F(PlayerStatsTest, CountsOutOfRangeNeitherOverflowNorWeighAnAverage) {
  // A global count of -1 would divide by zero: the stored average stays.
  Sql("UPDATE stats SET played = '-1'");
  Sql("UPDATE stats SET avtime = '50'");
  InsertOther(kId, 300);
  Sql(F("UPDATE players3 SET played = '9223372036854775807' %s", where.c_str()));
  Sql(F("UPDATE players3 SET ratioA = '0.25' %s", where.c_str()));
  vivar_UpdatePlayerStats();
  EXPECT_EQ(std::atof(Value("doDivivivizGetEntrySQL(stats,avtime,)").c_str()), 50.0);
  EXPECT_EQ(Player("played"), 2147483647.0);  // the largest count the statement writes
  EXPECT_TRUE(std::isfinite(Player("ratioA")));
}

TEST_F(PlayerStatsTest, RedealtCardsLeaveThePlayersRowAlone) {
  InsertOther(kId, 300);
  g_CardsRedealt = 1;
  g_ScoreGain = 50;
  vivar_UpdatePlayerStats();
  EXPECT_EQ(Player("played"), 1.0);
  EXPECT_EQ(Player("score"), 300.0);
}

TEST_F(PlayerStatsTest, NothingGoesOutOfflineOrWithoutTheService) {
  double solo = std::atof(Value(F("doDivivivizGetEntrySQL(date,soloplayed,where today='%s')", today.c_str())).c_str());
  std::strcpy(g_SessionText, "0xeeeeeeeb");
  vivar_UpdatePlayerStats();
  EXPECT_EQ(g_StatsSent, 0);
  std::strcpy(g_SessionText, "0xffffffff");
  g_NetEnabled = 0;
  vivar_UpdatePlayerStats();
  EXPECT_EQ(std::atof(Value(F("doDivivivizGetEntrySQL(date,soloplayed,where today='%s')", today.c_str())).c_str()),
            solo);
  std::string reply;
  EXPECT_NE(Ask(F("doDivivivizGetEntrySQL(players3,played,%s)", where.c_str()), &reply), WEB_OK);
}

TEST_F(PlayerStatsTest, AdClickCountsOnThePlayersRow) {
  InsertOther(kId, 0);
  EXPECT_EQ(VivarCountAdClick(), WEB_OK);
  EXPECT_EQ(Player("curClick"), 1.0);
  EXPECT_EQ(Player("clicked"), 1.0);
  EXPECT_EQ(g_AdClicked[0], 1u);
  EXPECT_EQ(g_AdClicked[1], 1u);
}

}  // namespace
