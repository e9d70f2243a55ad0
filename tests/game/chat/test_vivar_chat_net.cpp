// The chat client against Debian's ngircd on loopback: a generated nick the
// server takes also for an unset nickname, "#vivar" joined, its own "logged"
// notice back and one greeting per run with the admin line; the login on a
// second thread while the main thread polls under the lock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/project/service_config.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "tests/net/net_peers.h"

namespace {
class ChatNet : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start()) << "ngircd did not start";
    glfw_SetBackend(&host);
    ASSERT_EQ(1, glfwInit());
    VivarChat::InitLock();
    vivar_ChatReset();
    vivar_SetServiceHost("127.0.0.1");
    g_ChatPort = server.Port();
    vivar_ContextSetDefaults(&g_VivarContext, "LINUXtest");
  }
  void TearDown() override {
    vivar_ChatReset();
    VivarChat::FreeLock();
    glfwTerminate();
    glfw_SetBackend(nullptr);
  }
  bool PollUntil(std::atomic<uint8_t>* flag, int ms = 8000) {
    for (int waited = 0; waited < ms; waited += 10) {
      g_VivarChat.Poll();
      if (*flag) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  netpeers::IrcdPeer server;
  glfw_NullBackend host;
};

TEST_F(ChatNet, UnsetNicknameLogsInJoinsAndGreetsOnce) {
  std::strcpy(g_BroadcastText, "bienvenue a tous");
  // The login thread's part runs beside the main thread's polls.
  std::thread login([] {
    g_VivarChat.Disconnect();
    g_VivarChat.Connect();
    g_VivarChat.JoinSequence();
  });
  for (int i = 0; i < 200 && !g_ChatLogged; ++i) {
    g_VivarChat.Poll();  // skipped while the login holds the lock
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  login.join();
  ASSERT_EQ(1, g_ChatConnected);
  EXPECT_EQ('v', g_ChatLogin.nick[0]) << g_ChatLogin.nick;
  ASSERT_TRUE(PollUntil(&g_ChatLogged)) << "own notice never came back; status: " << g_ChatStatus;
  EXPECT_EQ(1, g_ChatGreeted);
  EXPECT_STREQ("<admin> bienvenue a tous", g_VivarChat.history[0]);

  // A second login in the same run greets no more.
  std::memset(g_VivarChat.history, 0, sizeof g_VivarChat.history);
  g_VivarChat.Disconnect();
  ASSERT_TRUE(g_VivarChat.Connect());
  g_VivarChat.JoinSequence();
  ASSERT_TRUE(PollUntil(&g_ChatLogged));
  EXPECT_STREQ("", g_VivarChat.history[0]);
}

TEST_F(ChatNet, LinesFromAnotherPlayerFillTheHistory) {
  std::strcpy(g_VivarContext.nickname, "Alice_________");
  ASSERT_TRUE(g_VivarChat.Connect());
  g_VivarChat.JoinSequence();
  ASSERT_TRUE(PollUntil(&g_ChatLogged));

  IrcClient other;
  IrcLogin login;
  std::strcpy(login.nick, "Bob0042");
  std::strcpy(login.realname, "pellucon");
  ASSERT_TRUE(other.Connect("127.0.0.1", server.Port(), &login));
  ASSERT_TRUE(other.SendCommand("/join #vivar"));
  for (int i = 0; i < 50; ++i) {
    other.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  for (int i = 1; i <= 16; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, "message %d", i);
    ASSERT_TRUE(other.PrivMsg("#vivar", text));
  }
  for (int waited = 0; waited < 8000 && std::strcmp(g_VivarChat.history[0], "<Bob> message 16") != 0; waited += 10) {
    g_VivarChat.Poll();
    other.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_STREQ("<Bob> message 16", g_VivarChat.history[0]);
  EXPECT_STREQ("<Bob> message 2", g_VivarChat.history[14]) << "the 16th line pushed the oldest out";
  other.Disconnect();
}
}  // namespace
