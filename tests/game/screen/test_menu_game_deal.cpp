// The game screen's per-frame side on the screen itself: a solo game set up
// from the solo row with a seeded deal, opened on "MenuGame" with the
// offline session, played to its end by frames of MenuGame::Update on a set
// clock (the human's moves through the deal's handler), one switch at the
// end; the leave path switches once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/params/param.h"
#include "game/rules/card_rules.h"
#include "game/context/vivar_context.h"
#include "game/rules/deal_phases.h"
#include "game/lobby_setup.h"
#include "game/rules/game_setup.h"
#include "game/input/deal_input.h"
#include "game/lobby_row.h"
#include "game/netsync/net_service.h"
#include "game/project/class_table.h"
#include "game/project/item_access.h"
#include "game/screen/game_session.h"
#include "game/screen/menu_game.h"
#include "game/stats/net_game_thread.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "scene/task/creator.h"
#include "scene/task/factory.h"
#include "scene/task/task_messages.h"
#include "tests/game/game_fixture.h"

namespace {

// Drives the real MenuGame against a headless window backend and a hand-set clock, under a stub
// parent task that records the screen switches it is asked for. SetUp must finish the deal before
// Open creates the screen, because the game state lives in globals that both share. Each Frame
// then advances the clock and runs one Update, and HumanMove answers for the local seat between
// frames. The tests judge the outcome by the parent's list of switches, and TearDown resets the
// globals for the next test.
class Parent : public zov_cTask {
 public:
  using zov_cTask::zov_cTask;
  int Update() override { return 1; }
  bool Create(int restart) override { return MarkStarted(restart); }
  void Stop() override { zov_cTask::Stop(); }
  // The first word carries a pointer to the target screen's name. It is copied into a string, so
  // the list doesn't depend on the sender's buffer. Other codes are accepted and ignored.
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord, zov_MsgWord) override {
    if (code == ZOV_MSG_SWITCH_MODE) switches.push_back(zov_ObjectOf<const char>(a));
    return 1;
  }
  std::vector<std::string> switches;
};
zov_cCreatorOf<Parent> g_ParentCreator("TestDealParent");

// The counter runs on across deals and tests in one process: the first call gives 4243, the next
// 4244. A test run alone can therefore get other cards than in a full run.
uint32_t Seed() {
  static uint32_t seed = 4242;
  return ++seed;
}

class MenuGameDeal : public testing::Test {
 protected:
  void SetUp() override {
    core_ParamPoolInit(2000, 0);
    glfw_SetBackend(&window);
    ASSERT_EQ(1, glfwInit());
    ASSERT_EQ(1, glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW));
    // The list is emptied first, then filled with the engine's, the game's and the stub's
    // creators. This has to precede core_CreateItem, which finds the parent by its registered
    // name.
    core_ClearCreatorList();
    core_RegisterCreators();
    VivarRegisterClasses();
    core_RegisterCreator(&g_ParentCreator);
    vivar_ResetGameState();
    vivar_ContextSetDefaults(&g_VivarContext, "LINUXtest");
    g_NetThreadStartDelay = 0.0;
    vivar_NetSetServiceHost("127.0.0.1");
    root = static_cast<Parent*>(core_CreateItem("Root", "TestDealParent", nullptr));
    root->Create(0);
    // The lobby's robot button: the solo row and a seeded deal.
    vivar_SetDealSeedSource(g_VivarRules, Seed);
    char row[256];
    std::snprintf(row, sizeof row, kLobbySoloRowFormat, "Ace", "LINUXtest");
    vivar_SetupFromLobbyRow(g_VivarRules, row);
    g_VivarGame.endByScore = 0;
    // With the score limit off, a single deal ends the game, which keeps the run short.
    g_VivarGame.dealsToPlay = 1;
    g_VivarGame.excuseDebtor = VivarSeatByteNone;
    vivar_ShuffleAndDeal(g_VivarRules);
    std::memset(g_VivarGame.trick, VivarTrickEmpty, 4);
    // Same value as the initial now, so the first Frame is a step of 1/60 s and not a jump.
    glfwSetTime(100.0);
  }
  void TearDown() override {
    root->Destroy();
    delete root;
    vivar_SetDealSeedSource(g_VivarRules, nullptr);
    vivar_ResetGameState();
    g_NetThreadStartDelay = 1.0;
    core_ClearCreatorList();
    glfwTerminate();
    // The backend is a member of the fixture, so it is detached after glfwTerminate and before the
    // member is destroyed.
    glfw_SetBackend(nullptr);
  }
  MenuGame* Open() {
    core_cParam params;
    params.SetField("SessionID", "0xeeeeeeeb");
    params.SetField("Player", "0");
    auto* screen = static_cast<MenuGame*>(root->CreateChild("Game", "MenuGame", 1, &params, 0, 0));
    params.Release();
    return screen;
  }
  void Frame(MenuGame* screen) {
    now += 1.0 / 60.0;
    glfwSetTime(now);
    screen->Update();
  }
  // The human passes, acknowledges and plays its first playable card.
  static void HumanMove(VivarDealScreen& d) {
    if (static_cast<int32_t>(g_VivarGame.currentPlayer) != g_LocalSeat) return;
    switch (g_VivarGame.phase) {
      case VivarPhaseBidding:
        if (d.shown[VivarButtonPass]) VivarOnButton(d, VivarButtonPass);
        break;
      case VivarPhasePlay:
        // A zero place holds no card. The leader may play any card, so the legality check is
        // skipped for it; otherwise the first legal card from the left is taken.
        for (int place = 0; place < 18; ++place) {
          uint8_t c = g_VivarGame.hands[0][place];
          bool leading = g_VivarGame.leader == g_VivarGame.currentPlayer;
          if (c && (leading || VivarIsLegalPlay(g_VivarRules, c, 0))) {
            // The same place is pressed twice within one frame, and the break then keeps the scan
            // from touching a second card.
            VivarOnCardPlace(d, place);
            VivarOnCardPlace(d, place);
            break;
          }
        }
        break;
      default:
        if (d.shown[VivarButtonOk]) VivarOnButton(d, VivarButtonOk);
    }
  }

  glfw_NullBackend window;
  Parent* root = nullptr;
  double now = 100.0;
};

TEST_F(MenuGameDeal, ASoloDealRunsByFramesToTheEndOfTheGame) {
  MenuGame* screen = Open();
  ASSERT_NE(nullptr, screen);
  ASSERT_EQ(g_SoloGame, 1);
  bool sawPlay = false, sawResult = false;
  int frames = 0;
  // The cap is 72000 frames, 20 minutes of game time, so a stalled game fails on the switch check
  // below instead of hanging.
  for (; frames < 60 * 60 * 20 && root->switches.empty(); ++frames) {
    Frame(screen);
    sawPlay |= g_VivarGame.phase == VivarPhasePlay;
    sawResult |= g_VivarGame.phase >= VivarPhaseResult && g_VivarGame.phase <= VivarPhaseResultLast;
    // Looked at before HumanMove, so a press on OK can't change the state first.
    if (g_VivarGame.phase == VivarPhaseResult && g_VivarGame.currentPlayer != 0) {
      EXPECT_EQ(gui_IsItemNodeActive(screen->resultText), 1);
    }
    HumanMove(screen->deal);
  }
  EXPECT_TRUE(sawPlay);
  EXPECT_TRUE(sawResult);
  // Eighteen tricks, each collected 1.67 s after its confirmations.
  EXPECT_GT(frames, 18 * 100);
  std::printf("deal played in %d frames (%.1f s of game time)\n", frames, frames / 60.0);
  ASSERT_EQ(root->switches, std::vector<std::string>{"MenuPrincipal"});
  EXPECT_EQ(g_ScreenSwitchRequested, 1u);
  // Leaving afterwards asks for nothing more.
  screen->deal.leaveRequested = 1;
  Frame(screen);
  EXPECT_EQ(root->switches.size(), 1u);
  screen->Destroy();
}

TEST_F(MenuGameDeal, LeavingSwitchesOnceAndStopsTheGame) {
  MenuGame* screen = Open();
  ASSERT_NE(nullptr, screen);
  Frame(screen);
  g_LeaveRequested = 1;  // as the network thread or the home button asks
  Frame(screen);
  // A second frame with the request already handled shows that the switch isn't sent again.
  Frame(screen);
  EXPECT_EQ(root->switches, std::vector<std::string>{"MenuPrincipal"});
  EXPECT_EQ(g_NetThreadId, -1);
  screen->Destroy();
}

}  // namespace
