// The rankings worker beside the main thread: the worker fills only its
// copy while the main thread reads and writes the context and runs the
// upkeep every frame; the figures arrive whole, once. Run under
// ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/window/glfw_thread_list.h"
#include "fake_ranking.h"
#include "menus/rankings/rank_fetch.h"
#include "menus/workers/worker_copy.h"

using ranktest::FakeRanking;

TEST(RankWorker, FiguresArriveThroughTheUpkeepOnly) {
  glfw_StartThreadsAndTimer();  // the worker is a window-layer thread
  FakeRanking::Get().Reset();
  FakeRanking::Get().rows = {{"ANDa", "Alice", 900, 4}, {"LINme", "Moi", 500, 2}, {"OSXd", "Denis", 300, 1}};
  menus_SetSender(&FakeRanking::Send);
  vivar_ContextSetDefaults(&g_VivarContext, "LINme");
  for (int round = 0; round < 20; ++round) {
    g_VivarContext.score = -1;
    MenuRankInput in{};
    std::snprintf(in.host, sizeof in.host, "127.0.0.1");
    std::snprintf(in.playerId, sizeof in.playerId, "LINme");
    in.netEnabled = true;
    ASSERT_TRUE(menus_RankStart(in));
    int taken = 0;
    for (int frame = 0; frame < 5000 && !taken; ++frame) {
      // The main thread keeps using the context meanwhile.
      g_VivarContext.robotDelay = frame % 10;
      EXPECT_EQ(g_VivarContext.score, -1);
      taken += menus_RankUpkeep() ? 1 : 0;
      if (!taken) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_EQ(taken, 1);
    EXPECT_EQ(g_VivarContext.score, 500);
    EXPECT_EQ(g_VivarContext.rankPosition, 1);
    EXPECT_EQ(g_VivarContext.rankNext.score, 300);
    EXPECT_EQ(g_RankDone, 1);
    EXPECT_FALSE(menus_RankUpkeep());
  }
  EXPECT_TRUE(menus_WaitWorkers(10.0));
  menus_SetSender(nullptr);
}

// Leaving the screen during the fetch: the program's frame upkeep takes the
// figures over whatever screen is shown.
#include "menus/menus_upkeep.h"

TEST(RankWorker, TheFrameUpkeepTakesAFetchWhoseScreenIsGone) {
  glfw_StartThreadsAndTimer();
  FakeRanking::Get().Reset();
  FakeRanking::Get().rows = {{"LINme", "Moi", 700, 3}};
  menus_SetSender(&FakeRanking::Send);
  vivar_ContextSetDefaults(&g_VivarContext, "LINme");
  MenuRankInput in{};
  std::snprintf(in.host, sizeof in.host, "127.0.0.1");
  std::snprintf(in.playerId, sizeof in.playerId, "LINme");
  in.netEnabled = true;
  ASSERT_TRUE(menus_RankStart(in));
  ASSERT_TRUE(menus_WaitWorkers(10.0));
  EXPECT_EQ(g_VivarContext.score, 0);
  menus_FrameUpkeep();
  EXPECT_EQ(g_VivarContext.score, 700);
  EXPECT_EQ(g_VivarContext.level, 3);
  EXPECT_EQ(g_RankDone, 1);
  menus_SetSender(nullptr);
}
