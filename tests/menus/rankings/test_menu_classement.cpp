// The rankings screen over a ranking in memory: the loading page with its
// blinking line, the table built once when the figures are in (top three,
// own line, neighbours, level line and picture), Escape during loading
// leaves at once and once, the figures still reach the context and the
// store; without the service it pings it again first and, with no
// answer, asks for the error screen with the reason.
#include "menus/rankings/menu_classement.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "../screen_fixture.h"
#include "core/files/save_store.h"
#include "fake_ranking.h"
#include "game/netsync/net_service.h"
#include "game/stats/failure_reasons.h"
#include "menus/connect/service_rejoin.h"
#include "menus/rankings/rank_fetch.h"
#include "menus/workers/worker_copy.h"
#include "platform/posix/host_dirs.h"
#include "scene/text/text_item.h"

namespace {

using ranktest::FakeRanking;
using screentest::ScreenTest;
const char kStore[] = "vivar_test_classement.bin";
const char kDevice[] = "LINme";

class RankScreen : public ScreenTest<MenuClassement> {
 protected:
  void SetUp() override {
    char dir[1024];
    if (!vrGetProgramDir(dir)) dir[0] = 0;
    path = std::string(dir) + kStore;
    std::remove(path.c_str());
    std::remove((path + ".prev").c_str());
    ASSERT_EQ(VivarContextMissing, vivar_LoadContext(kStore, kDevice, "tests", 0));
    std::snprintf(g_VivarContext.nickname, sizeof g_VivarContext.nickname, "Moi");
    FakeRanking::Get().Reset();
    FakeRanking::Get().rows = {{"ANDa", "Alice", 900, 4}, {"IOSb", "Bruno", 700, 3},
                               {"LINme", "Moi", 500, 2},  {"OSXd", "Denis", 300, 1}};
    menus_SetSender(&FakeRanking::Send);
    menus_SetRankOpenDelay(0);
    g_NetEnabled = 1;
  }
  void TearDown() override {
    EXPECT_TRUE(menus_WaitWorkers(10.0));
    menus_RankUpkeep();
    ScreenTest<MenuClassement>::TearDown();
    g_NetEnabled = 0;
    menus_SetSender(nullptr);
    menus_SetRankOpenDelay(1.0);
    vrMemcardShutdown();
    std::remove(path.c_str());
    std::remove((path + ".prev").c_str());
  }
  std::string Text(zov_cTask* item) {
    zov_c2DText* text = dynamic_cast<zov_c2DText*>(item);
    return text ? text->GetText().Text() : "<none>";
  }
  // Frames until the table is built.
  void UntilBuilt() {
    for (int i = 0; i < 2000 && !g_RankBuilt; ++i) {
      screen->Update();
      if (!g_RankBuilt) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(g_RankBuilt);
  }
  std::string path;
};

TEST_F(RankScreen, TableOnceTheFiguresAreIn) {
  Open(&g_MenuClassementCreator, "MenuClassement");
  EXPECT_EQ(g_RankDone, 0);
  UntilBuilt();
  EXPECT_EQ(gui_IsItemNodeActive(screen->waitText1), 0);
  EXPECT_EQ(Text(screen->nameTexts[MenuRankFirst]), "1. Alice");
  EXPECT_EQ(Text(screen->scoreTexts[MenuRankFirst]), "900");
  EXPECT_EQ(Text(screen->nameTexts[MenuRankPrev]), "2. Bruno");
  EXPECT_EQ(Text(screen->nameTexts[MenuRankOwn]), "3. Moi");
  EXPECT_EQ(Text(screen->nameTexts[MenuRankNext]), "4. Denis");
  EXPECT_EQ(Text(screen->scoreTexts[MenuRankNext]), "300");
  EXPECT_EQ(Param(screen->icons[MenuRankFirst], "Spr"), "android");
  EXPECT_EQ(Param(screen->icons[MenuRankOwn], "Spr"), "linux");
  ASSERT_NE(screen->levelItem, nullptr);
  EXPECT_EQ(Param(screen->levelItem, "Spr"), "amateur");
  EXPECT_EQ(Text(screen->rankText), " : ");  // no dictionary loaded: empty texts
  EXPECT_EQ(g_VivarContext.levelShown, 2);
  // Saved by the main thread.
  vrMemcardShutdown();
  g_VivarContext.score = 0;
  ASSERT_EQ(VivarContextLoaded, vivar_LoadContext(kStore, kDevice, "tests", 0));
  EXPECT_EQ(g_VivarContext.score, 500);
  screen->OnButton(screen->okButton);
  EXPECT_EQ(parent->Screens(), std::vector<std::string>{"MenuPrincipal"});
}

TEST_F(RankScreen, LevelPastTheWordsShowsNoLineAndNoPicture) {
  FakeRanking::Get().rows[2].level = 5;
  Open(&g_MenuClassementCreator, "MenuClassement");
  UntilBuilt();
  EXPECT_EQ(g_VivarContext.level, 5);
  EXPECT_EQ(screen->levelItem, nullptr);
  EXPECT_EQ(gui_IsItemNodeActive(screen->rankText), 0);
}

TEST_F(RankScreen, EscapeWhileLoadingLeavesOnceAndTheFiguresStillArrive) {
  std::lock_guard<std::mutex>* hold = new std::lock_guard<std::mutex>(FakeRanking::Get().lock);  // the service stalls
  Open(&g_MenuClassementCreator, "MenuClassement");
  // The blinking line: off for 16 frames, on for 16, off again.
  for (int frame = 0; frame < 20; ++frame) screen->Update();
  EXPECT_EQ(screen->blinkOn, 1);
  EXPECT_EQ(gui_IsItemNodeActive(screen->waitText3), 1);
  for (int frame = 0; frame < 16; ++frame) screen->Update();
  EXPECT_EQ(gui_IsItemNodeActive(screen->waitText3), 0);
  EXPECT_EQ(gui_IsItemNodeActive(screen->waitText1), 1);
  EscapeFrames(3);
  EXPECT_EQ(parent->Screens(), std::vector<std::string>{"MenuPrincipal"});
  EXPECT_EQ(g_RankDone, 0);
  // The screen goes; the fetch goes on and is taken over later.
  parent->Destroy();
  delete parent;
  parent = nullptr;
  delete hold;
  ASSERT_TRUE(menus_WaitWorkers(10.0));
  EXPECT_EQ(g_VivarContext.score, 0);
  EXPECT_TRUE(menus_RankUpkeep());
  EXPECT_EQ(g_VivarContext.score, 500);
  EXPECT_EQ(g_RankDone, 1);
}

// Opened after the service was lost, the screen pings it again: an answer
// brings the program back online and the figures are fetched; silence
// ends on the error screen with the reason, after the ping alone.
struct RejoinCase {
  bool answers;
  std::vector<std::string> screens;
};
class RankRejoin : public RankScreen, public testing::WithParamInterface<RejoinCase> {};

TEST_P(RankRejoin, WithoutTheServiceItPingsAgainFirst) {
  const RejoinCase& c = GetParam();
  FakeRanking::Get().rows = {{"LINme", "Moi", 500, 2}};
  if (!c.answers) FakeRanking::Get().failing.insert("ping");
  g_NetEnabled = 0;
  Open(&g_MenuClassementCreator, "MenuClassement");
  EXPECT_TRUE(parent->Screens().empty());  // nothing decided before the answer
  for (int i = 0; i < 5000 && screen->awaitService; ++i) {
    screen->Update();
    if (screen->awaitService) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_FALSE(screen->awaitService);
  EXPECT_EQ(parent->Screens(), c.screens);
  EXPECT_EQ(g_NetEnabled.load(), c.answers ? 1u : 0u);
  if (c.answers) {
    UntilBuilt();
    EXPECT_EQ(Text(screen->scoreTexts[MenuRankOwn]), "500");
    EXPECT_TRUE(FakeRanking::Get().AskedPrefix("doDivivivizDeleteSingleEntrySQL(game,identifier='LINme"));
    EXPECT_TRUE(FakeRanking::Get().AskedPrefix("doDivivivizDeleteSingleEntrySQL(lobby,identifier0='LINme"));
  } else {
    EXPECT_EQ(parent->switches[0].messy, kVivarReasonRankings);  // no dictionary loaded: the key
    EXPECT_EQ(FakeRanking::Get().asked, std::vector<std::string>{"ping"});
  }
}
INSTANTIATE_TEST_SUITE_P(Answers, RankRejoin,
                         testing::Values(RejoinCase{true, {}}, RejoinCase{false, {"MenuError"}}));

}  // namespace
