// The chat lock: a login thread connects, joins and disconnects again and
// again (to a port that refuses it) while the main thread polls, sends and
// reads the flags, as the screens do during a login. Run under
// ThreadSanitizer with the threads tests.
#include <gtest/gtest.h>

#include <atomic>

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
}  // namespace
