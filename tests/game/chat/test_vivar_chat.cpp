// The chat client's texts: nicks the server takes, display names, the
// 15-line history and the one greeting per run with the admin line; and its
// per-frame upkeep.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/params/param.h"
#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/project/vivar_fade.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "scene/task/creator.h"
#include "scene/task/factory.h"
#include "scene/task/task.h"
#include "game/project/vivar_sound.h"
#include "game/screen/game_session.h"

namespace {
std::vector<int> g_Played;
// The chat's retry clock, driven by the upkeep's test.
double g_RetryNow = 0.0;
double RetryNow() { return g_RetryNow; }

class ChatTexts : public testing::Test {
 protected:
  void SetUp() override {
    vivar_ChatReset();
    g_Played.clear();
    g_VivarSound = {};
    g_VivarSound.play = [](int slot, int, int, int, int) {
      g_Played.push_back(slot);
      return 0;
    };
  }
  void TearDown() override {
    g_VivarSound = {};
    vivar_ChatReset();
  }
};

TEST_F(ChatTexts, NickStartsWithALetterAndIsCutTo14) {
  struct Case {
    const char* nickname;
    double r;
    const char* nick;
  } cases[] = {
      {"Bob___________", 42.0 / 9999.0 + 1e-9, "Bob0042"},
      {"______________", 42.0 / 9999.0 + 1e-9, "v0042"},   // unset nickname
      {"12AB__________", 42.0 / 9999.0 + 1e-9, "v12AB0042"},
      {"ABCDEFGHIJKL__", 0.5, "ABCDEFGHIJKL49"},             // 12 letters + 4 digits cut to 14
      {"Zoe", 1.5, "Zoe9999"},                                // r of 1.0 or more is 1.0
      {"", 0.0, "v0000"},
  };
  for (const Case& k : cases) {
    char nick[15];
    vivar_ChatNick(nick, k.nickname, k.r);
    EXPECT_STREQ(k.nick, nick) << k.nickname;
  }
}

TEST_F(ChatTexts, DisplayNameDropsTheDigits) {
  char name[32];
  vivar_ChatDisplayName(name, sizeof name, "Bob0042");
  EXPECT_STREQ("Bob", name);
  vivar_ChatDisplayName(name, sizeof name, "ABCDEFGHIJKL49");
  EXPECT_STREQ("ABCDEFGHIJ", name);
  vivar_ChatDisplayName(name, sizeof name, "abc");
  EXPECT_STREQ("abc", name);
  vivar_ChatDisplayName(name, sizeof name, "Al_x0042");
  EXPECT_STREQ("Al", name);
}

TEST_F(ChatTexts, SixteenthLinePushesTheOldestOutNewestFirst) {
  for (int i = 1; i <= 16; ++i) {
    std::string text = "line " + std::to_string(i) + "\r";
    g_VivarChat.OnChannelMessage("Bob0042", text.c_str());
  }
  EXPECT_STREQ("<Bob> line 16", g_VivarChat.history[0]);
  EXPECT_STREQ("<Bob> line 2", g_VivarChat.history[14]);
  EXPECT_EQ(16u, g_Played.size());
  EXPECT_EQ(VivarSfxMessage, g_Played[0]);
  g_GameScreenActive = 1;
  g_VivarChat.OnChannelMessage("Bob0042", "quiet\r");
  EXPECT_EQ(16u, g_Played.size()) << "no sound while the game screen is open";
  g_VivarChat.OnChannelMessage("Bob0042", "no return");
  EXPECT_STREQ("<Bob> no return", g_VivarChat.history[0]) << "only the carriage return is taken off";
}

TEST_F(ChatTexts, GreetingOncePerRunWithTheAdminLine) {
  std::strcpy(g_BroadcastText, "maintenance at noon");
  g_VivarChat.OnNotice("Bob0042", "logged\r");
  EXPECT_EQ(1, g_ChatLogged);
  EXPECT_EQ(1, g_ChatGreeted);
  EXPECT_STREQ("<admin> maintenance at noon", g_VivarChat.history[0]);
  EXPECT_EQ(0, std::strncmp(g_VivarChat.history[1], "<Bob> ", 6));
  g_ChatLogged = 0;
  std::memset(g_VivarChat.history, 0, sizeof g_VivarChat.history);
  g_VivarChat.OnNotice("Bob0042", "logged\r");
  EXPECT_EQ(1, g_ChatLogged);
  EXPECT_STREQ("", g_VivarChat.history[0]) << "no second greeting in a run";
  g_VivarChat.OnNotice("server", "*** No Ident response");
  EXPECT_EQ(1, g_ChatNoIdent);
}

TEST_F(ChatTexts, NotConnectedSendsNothing) {
  EXPECT_FALSE(g_VivarChat.SendInput("/join #vivar"));
  EXPECT_FALSE(g_VivarChat.Poll());
  EXPECT_FALSE(g_VivarChat.Say("hello"));
  g_VivarChat.NoteNotSent();
  EXPECT_STREQ("CHAT_01", g_VivarChat.history[0]) << "the note, by its key without a dictionary";
  g_VivarChat.OnErrorMessage(433, "Nickname is already in use");
  EXPECT_STREQ("ERROR (433): Nickname is already in use\n", g_ChatStatus);
}
}  // namespace

// The per-frame upkeep over the window layer's clock: a poll every frame on
// every screen, reconnects with a doubling back-off once the chat was asked
// for, the fade step, the busy flag cleared and the task tree updated.
namespace {
class CountingRoot : public zov_cTask {
 public:
  CountingRoot(zov_cCreator* c, const char* n, const core_cParam* p) : zov_cTask(c, n, p) {}
  int Update() override {
    ++updates;
    return 1;
  }
  bool Create(int restart) override { return MarkStarted(restart); }
  void Stop() override { zov_cTask::Stop(); }
  int updates = 0;
};

class ChatUpkeep : public ChatTexts {
 protected:
  void SetUp() override {
    ChatTexts::SetUp();
    core_ParamPoolInit(2000, 0);
    glfw_SetBackend(&host_);
    ASSERT_EQ(1, glfwInit());
    vivar_FadeReset();
    vivar_ContextSetDefaults(&g_VivarContext, "LINUXtest");
    root_ = new CountingRoot(&creator_, "root", nullptr);
    root_->Create(0);
    core_SetRootTask(root_);
    VivarChat::SetRetryClock(RetryNow);
  }
  void TearDown() override {
    VivarChat::SetRetryClock(nullptr);
    core_SetRootTask(nullptr);
    delete root_;
    vivar_FadeReset();
    glfwTerminate();
    glfw_SetBackend(nullptr);
    ChatTexts::TearDown();
  }
  void At(double seconds) {
    glfwSetTime(seconds);
    g_VivarChat.Update();
  }
  // A frame at the retry time t, with the window layer's clock set back as
  // the lobby and a game's start set it.
  void RetryClockAt(double t) {
    g_RetryNow = t;
    glfwSetTime(0.0);
    g_VivarChat.Update();
  }
  glfw_NullBackend host_;
  zov_cCreatorOf<CountingRoot> creator_{"CountingRoot"};
  CountingRoot* root_ = nullptr;
};

TEST_F(ChatUpkeep, PollEveryFrameReconnectBackOffFadeBusyAndTaskUpdate) {
  for (uint8_t* screen : {&g_LobbyActive, &g_GameScreenActive}) {
    At(0.5);
    EXPECT_NEAR(0.5, g_ChatLastTime, 0.01);
    *screen = 1;
    At(0.6);
    EXPECT_NEAR(0.6, g_ChatLastTime, 0.01) << "polled inside the lobby and the game screen too";
    *screen = 0;
  }
  EXPECT_EQ(4, root_->updates);
  EXPECT_DOUBLE_EQ(0.0, g_VivarChat.RetryAt()) << "never asked for: nothing to keep up";

  // Asked for, and refused: the upkeep tries again after 1, 2, 4... s of
  // its retry clock, at most 30 s apart, each time on a worker and with a
  // new nick, whatever the window layer's clock does meanwhile.
  g_ChatPort = 1;
  EXPECT_FALSE(g_VivarChat.Connect());
  RetryClockAt(10.0);
  double last = 10.0;
  std::vector<double> gaps;
  for (int attempt = 0; attempt < 7; ++attempt) {
    const double due = g_VivarChat.RetryAt();
    RetryClockAt(due - 0.01);
    EXPECT_FALSE(g_VivarChat.Reconnecting()) << "not before its time";
    g_ChatLogin.nick[0] = 0;
    RetryClockAt(due);
    gaps.push_back(due - last);
    last = due;
    for (int i = 0; i < 100000 && g_VivarChat.Reconnecting(); ++i) std::this_thread::yield();
    EXPECT_FALSE(g_VivarChat.Reconnecting());
    EXPECT_EQ('v', g_ChatLogin.nick[0]) << "a login was tried";
    EXPECT_EQ(0, g_ChatConnected);
  }
  const double expected[] = {1, 2, 4, 8, 16, 30, 30};
  ASSERT_EQ(gaps.size(), 7u);
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(expected[i], gaps[i], 0.01) << i;

  VivarStartTransition(1.0f, 2, core_cColor{1, 1, 1});
  g_VivarInputBusy = 1;
  At(200.1);
  EXPECT_FLOAT_EQ(0.5f, g_FadeLevel);
  EXPECT_EQ(0, g_VivarInputBusy);
  At(200.2);
  EXPECT_FLOAT_EQ(1.0f, g_FadeLevel);
  for (int i = 0; i < VivarFadeSettleFrames; ++i) {
    EXPECT_FALSE(vivar_FadeSettled());
    At(200.3);
  }
  EXPECT_TRUE(vivar_FadeSettled());
}
}  // namespace
