// The chat lock: a login thread connects, joins and disconnects again and
// again (to a port that refuses it) while the main thread polls, sends and
// reads the flags, as the screens do during a login; and the upkeep's
// reconnect workers (refused too) beside the frames that start them. Run
// under ThreadSanitizer with the threads tests.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/project/service_config.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"

namespace {
std::atomic<int> g_Rounds{0};

void LoginThread(void*) {
  for (int i = 0; i < 40; ++i) {
    g_VivarChat.Disconnect();
    g_VivarChat.Connect();
    g_VivarChat.JoinSequence();
    g_Rounds.fetch_add(1);
  }
}

TEST(ChatLock, LoginThreadBesideMainThreadPolls) {
  glfw_NullBackend host;
  glfw_SetBackend(&host);
  ASSERT_EQ(1, glfwInit());
  VivarChat::InitLock();
  vivar_ChatReset();
  vivar_SetServiceHost("127.0.0.1");
  g_ChatPort = 1;  // nothing listens: every connect is refused at once
  vivar_ContextSetDefaults(&g_VivarContext, "LINUXtest");
  GLFWthread id = glfwCreateThread(LoginThread, nullptr);
  ASSERT_GE(id, 0);
  int polls = 0, skipped = 0;
  while (g_Rounds.load() < 40) {
    if (!g_VivarChat.Poll()) ++skipped;
    ++polls;
    EXPECT_FALSE(g_VivarChat.SendInput("/join #vivar"));
    EXPECT_EQ(0, g_ChatLogged.load());
    EXPECT_EQ(0, g_ChatConnected.load());
  }
  EXPECT_EQ(1, glfwWaitThread(id, GLFW_WAIT));
  EXPECT_EQ(polls, skipped) << "never connected: no poll went out";
  vivar_ChatReset();
  VivarChat::FreeLock();
  glfwTerminate();
  glfw_SetBackend(nullptr);
}

// The chat's retry clock, driven by the test.
double g_RetryNow = 0.0;
double RetryNow() { return g_RetryNow; }

TEST(ChatLock, ReconnectWorkersBesideTheFrames) {
  glfw_NullBackend host;
  glfw_SetBackend(&host);
  ASSERT_EQ(1, glfwInit());
  VivarChat::InitLock();
  vivar_ChatReset();
  vivar_SetServiceHost("127.0.0.1");
  g_ChatPort = 1;
  vivar_ContextSetDefaults(&g_VivarContext, "LINUXtest");
  VivarChat::SetRetryClock(RetryNow);
  EXPECT_FALSE(g_VivarChat.Connect());
  // The retry clock jumps to each retry time: each new retry time after the
  // first means a worker was started.
  int workers = -1;
  double due = 0.0;
  for (int frame = 0; frame < 1000000 && workers < 20; ++frame) {
    g_RetryNow = due;
    g_VivarChat.Update();
    if (g_VivarChat.RetryAt() != due) {
      ++workers;
      due = g_VivarChat.RetryAt();
    }
    EXPECT_FALSE(g_VivarChat.Say("hello"));
    EXPECT_EQ(0, g_ChatLogged.load());
    std::this_thread::yield();
  }
  EXPECT_EQ(20, workers);
  vivar_ChatReset();
  VivarChat::SetRetryClock(nullptr);
  EXPECT_FALSE(g_VivarChat.Reconnecting());
  VivarChat::FreeLock();
  glfwTerminate();
  glfw_SetBackend(nullptr);
}
}  // namespace
