// The rankings fetch against the local web service holding 1,000 players:
// the worker fills its copy, the main thread's upkeep takes it over into
// the context, saves the store and only then raises g_RankDone; the first
// player, the last one, and a player the service does not know.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/window/glfw_thread_list.h"
#include "core/files/save_store.h"
#include "menus/connect/menu_request.h"
#include "menus/rankings/rank_fetch.h"
#include "menus/workers/worker_copy.h"
#include "platform/posix/host_dirs.h"
#include "tests/net/net_peers.h"

namespace {

const char kStore[] = "vivar_test_rankings.bin";
const char kDevice[] = "AND0500";  // player 500: the stored identity is the device's
const int kPlayers = 1000;

std::string StorePath() {
  char dir[1024];
  if (!vrGetProgramDir(dir)) dir[0] = 0;
  return std::string(dir) + kStore;
}

// Player i: identifier "<platform>%04d", name "Joueur%04d", score 10 * i
// (player 0 has 0), level 1 + i % 4. Rank order is therefore i descending.
std::string Id(int i) {
  static const char* const kPlatforms[] = {"AND", "IOS", "LIN", "OSX", "WIN"};
  char text[32];
  std::snprintf(text, sizeof text, "%s%04d", kPlatforms[i % 5], i);
  return text;
}

class RankFetchNet : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    glfw_StartThreadsAndTimer();  // the worker is a window-layer thread
    service = new netpeers::ServicePeer();
    ASSERT_TRUE(service->Start()) << "the local web service did not start";
    for (int i = 0; i < kPlayers; ++i) {
      char statement[512];
      std::snprintf(statement, sizeof statement,
                    "INSERT INTO players3 VALUES('%s','Joueur%04d','1','%d','1','1','%d','0','0','12-12-2026',"
                    "'0.0.0.0','01-01-1970','0','0','m','0','1','1')",
                    Id(i).c_str(), i, 1 + i % 4, 10 * i);
      ASSERT_TRUE(Sql(statement)) << statement;
    }
    ASSERT_TRUE(Sql("ALTER TABLE players3 ORDER BY score DESC"));
  }
  static void TearDownTestSuite() {
    delete service;
    service = nullptr;
  }
  static bool Sql(const char* statement) {
    char command[1024], reply[WEB_REPLY_SIZE];
    std::snprintf(command, sizeof command, "doDivivivizSqlQuery(%s)", statement);
    return doDivivivizSendRequest("127.0.0.1", command, reply, service->Port()) == WEB_OK;
  }
  void SetUp() override {
    std::remove(StorePath().c_str());
    std::remove((StorePath() + ".prev").c_str());
    menus_SetServicePorts(service->Port(), service->Port() + 1);
    ASSERT_EQ(VivarContextMissing, vivar_LoadContext(kStore, kDevice, "tests", 0));
    g_RankDone = 0;
    g_RankRequest = 0;
  }
  void TearDown() override {
    EXPECT_TRUE(menus_WaitWorkers(30.0));
    menus_RankUpkeep();
    menus_SetServicePorts(0, 0);
    vrMemcardShutdown();
    std::remove(StorePath().c_str());
    std::remove((StorePath() + ".prev").c_str());
  }
  // Starts the fetch for identifier id, as the program's player.
  static bool StartAs(const std::string& id) {
    std::snprintf(g_VivarContext.playerId, sizeof g_VivarContext.playerId, "%s", id.c_str());
    MenuRankInput in{};
    std::snprintf(in.host, sizeof in.host, "127.0.0.1");
    std::snprintf(in.playerId, sizeof in.playerId, "%s", id.c_str());
    in.netEnabled = true;
    return menus_RankStart(in);
  }
  // Opens the fetch for identifier id and runs frames until it is in.
  void FetchAs(const std::string& id) {
    ASSERT_TRUE(StartAs(id));
    EXPECT_EQ(g_RankRequest, 1);
    EXPECT_EQ(g_RankDone, 0);  // raised by the main thread only
    bool taken = false;
    for (int frame = 0; frame < 3000 && !taken; ++frame) {
      taken = menus_RankUpkeep();
      if (!taken) {
        EXPECT_EQ(g_RankDone, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    ASSERT_TRUE(taken) << "the fetch did not finish";
    EXPECT_EQ(g_RankDone, 1);
    EXPECT_EQ(g_RankRequest, 0);
    EXPECT_FALSE(menus_RankPending());
  }
  static std::string Name(const VivarRankEntry& e) { return std::string(e.name, strnlen(e.name, sizeof e.name)); }

  static netpeers::ServicePeer* service;
};
netpeers::ServicePeer* RankFetchNet::service = nullptr;

TEST_F(RankFetchNet, MiddlePlayerTopThreeNeighboursAndTheSavedStore) {
  FetchAs(Id(500));
  const VivarContext& c = g_VivarContext;
  EXPECT_EQ(c.score, 5000);
  EXPECT_EQ(c.level, 1 + 500 % 4);
  EXPECT_EQ(c.rankPosition, 499);  // 499 players score more
  for (int row = 0; row < 3; ++row) {
    int i = kPlayers - 1 - row;
    EXPECT_EQ(c.rankTop[row].score, 10 * i);
    char name[16];
    std::snprintf(name, sizeof name, "Joueur%04d", i);
    EXPECT_EQ(Name(c.rankTop[row]), name);
    EXPECT_EQ(c.rankTop[row].platform, static_cast<uint8_t>(Id(i)[0]));
    EXPECT_EQ(c.rankTop[row].rowIndex, row);
  }
  EXPECT_EQ(Name(c.rankPrev), "Joueur0501");
  EXPECT_EQ(c.rankPrev.rowIndex, 498);
  EXPECT_EQ(c.rankPrev.score, 5010);
  EXPECT_EQ(Name(c.rankNext), "Joueur0499");
  EXPECT_EQ(c.rankNext.rowIndex, 500);
  EXPECT_EQ(c.rankNext.platform, 'W');

  // The figures were saved by the main thread: a fresh load finds them.
  VivarContext fetched = g_VivarContext;
  vrMemcardShutdown();
  std::memset(&g_VivarContext, 0, sizeof g_VivarContext);
  ASSERT_EQ(VivarContextLoaded, vivar_LoadContext(kStore, kDevice, "tests", 0));
  EXPECT_EQ(g_VivarContext.score, fetched.score);
  EXPECT_EQ(g_VivarContext.rankPosition, fetched.rankPosition);
  EXPECT_EQ(std::memcmp(&g_VivarContext.rankPrev, &fetched.rankPrev, sizeof fetched.rankPrev), 0);
  EXPECT_EQ(std::memcmp(g_VivarContext.rankTop, fetched.rankTop, sizeof fetched.rankTop), 0);
}

TEST_F(RankFetchNet, FirstPlayerHasNoPreviousLine) {
  g_VivarContext.rankPrev.score = 77;  // left by an earlier opening
  FetchAs(Id(kPlayers - 1));
  EXPECT_EQ(g_VivarContext.rankPosition, 0);
  EXPECT_EQ(g_VivarContext.rankPrev.score, 0);
  EXPECT_EQ(Name(g_VivarContext.rankNext), "Joueur0998");
}

TEST_F(RankFetchNet, ScoreZeroKeepsTheStoredPositionAndReadsNoNeighbours) {
  g_VivarContext.rankNext.score = 66;
  FetchAs(Id(0));  // score 0, last row
  EXPECT_EQ(g_VivarContext.score, 0);
  EXPECT_EQ(g_VivarContext.rankPosition, kPlayers - 1);
  EXPECT_EQ(g_VivarContext.rankNext.score, 66);
}

TEST_F(RankFetchNet, UnknownPlayerKeepsWhatWasStored) {
  g_VivarContext.score = 1234;
  g_VivarContext.level = 3;
  g_VivarContext.rankPosition = 41;
  g_VivarContext.rankNext.score = 55;
  FetchAs("WINnobody");
  EXPECT_EQ(g_VivarContext.score, 1234);
  EXPECT_EQ(g_VivarContext.level, 3);
  EXPECT_EQ(g_VivarContext.rankPosition, 41);
  EXPECT_EQ(g_VivarContext.rankPrev.score, 0);   // no index: no previous line
  EXPECT_EQ(g_VivarContext.rankNext.score, 55);  // and no next read
  EXPECT_EQ(Name(g_VivarContext.rankTop[0]), "Joueur0999");
}

// Escape while loading: the screen is gone at once, the worker runs on and
// its figures are taken over by the upkeep frames later.
TEST_F(RankFetchNet, LeavingWhileLoadingStillTakesTheFiguresOver) {
  ASSERT_TRUE(StartAs(Id(700)));
  ASSERT_TRUE(menus_WaitWorkers(30.0));
  EXPECT_EQ(g_VivarContext.score, 0);  // nothing written behind the main thread
  EXPECT_TRUE(menus_RankUpkeep());
  EXPECT_EQ(g_VivarContext.score, 7000);
  EXPECT_EQ(g_VivarContext.rankPosition, 299);
  EXPECT_FALSE(menus_RankUpkeep());
}

// The same with a store that refuses the save (closed meanwhile): the
// figures stay in the program, and the failure, which the left screen cannot
// tell, is kept for the main menu until a save lands.
TEST_F(RankFetchNet, AFailedSaveAfterLeavingIsKeptUntold) {
  ASSERT_TRUE(StartAs(Id(700)));
  ASSERT_TRUE(menus_WaitWorkers(30.0));
  EXPECT_FALSE(vivar_UntoldSaveFailed());
  vrMemcardShutdown();
  EXPECT_TRUE(menus_RankUpkeep());
  EXPECT_NE(menus_RankSaveResult(), VR_MEMCARD_OK);
  EXPECT_TRUE(vivar_UntoldSaveFailed());
  EXPECT_EQ(g_VivarContext.score, 7000);
  // A start (the store open again) begins with nothing untold.
  ASSERT_EQ(VivarContextMissing, vivar_LoadContext(kStore, kDevice, "tests", 0));
  EXPECT_FALSE(vivar_UntoldSaveFailed());
}

}  // namespace
