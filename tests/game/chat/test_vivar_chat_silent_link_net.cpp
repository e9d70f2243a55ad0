// The game's chat against Debian's ngircd when the network between them goes
// away in the middle of a game: the server drops the silent link ("Ping
// timeout"), the client notices the silence itself, the player reaches the
// lobby (which sets the window layer's clock back) and, once the network is
// back, the chat is back in "#vivar" within its first back-off: it hears
// the channel and is heard on it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/project/service_config.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "tests/game/chat/chat_link_relay.h"
#include "tests/net/irc_channel_listener.h"
#include "tests/net/net_peers.h"

namespace {
// The server sends its PING after 5 s of silence and drops the link 5 s
// later (its shortest keep-alive, which the peer's configuration asks for);
// the client's own is set longer, so that the server has dropped the link
// before the client gives it up.
const double kClientPingAfter = 12.0;
const double kClientDropAfter = 5.0;
// The server's login, "/join" and own notice on loopback.
const double kJoinAllowance = 5.0;
// Where the game's clock stands when the network goes: well into a game.
const double kGameClock = 300.0;

class ChatSilentLink : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start()) << "ngircd did not start";
    relay = std::make_unique<ChatLinkRelay>(server.Port());
    ASSERT_TRUE(relay->Listening());
    glfw_SetBackend(&host);
    ASSERT_EQ(1, glfwInit());
    VivarChat::InitLock();
    vivar_ChatReset();
    vivar_SetServiceHost("127.0.0.1");
    g_ChatPort = relay->Port();
    vivar_ContextSetDefaults(&g_VivarContext, "LINUXtest");
    std::strcpy(g_VivarContext.nickname, "Alice_________");
  }
  void TearDown() override {
    vivar_ChatReset();
    g_VivarChat.SetKeepAlive(IrcClient::kQuietPingSeconds, IrcClient::kQuietDropSeconds);
    VivarChat::FreeLock();
    glfwTerminate();
    glfw_SetBackend(nullptr);
    listener.Disconnect();
  }
  // The program's frames (the chat's upkeep, as every screen runs it) and
  // the listener's polls until done() holds or the steady clock reaches
  // the deadline.
  template <class Done>
  bool FramesUntil(double deadline, Done done) {
    while (IrcClient::Clock() < deadline) {
      g_VivarChat.Update();
      listener.Poll();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  static double In(double seconds) { return IrcClient::Clock() + seconds; }
  bool ListenerHeard(const std::string& line) {
    for (const std::string& heard : listener.heard)
      if (heard.find(line) != std::string::npos) return true;
    return false;
  }

  netpeers::IrcdPeer server;
  std::unique_ptr<ChatLinkRelay> relay;
  glfw_NullBackend host;
  IrcChannelListener listener;
  IrcLogin listenerLogin;
};

TEST_F(ChatSilentLink, DroppedByTheServerWhileTheClockIsSetBackAndBackInTheChannel) {
  glfwSetTime(kGameClock);
  g_VivarChat.SetKeepAlive(kClientPingAfter, kClientDropAfter);
  ASSERT_TRUE(g_VivarChat.Connect());
  g_VivarChat.JoinSequence();
  ASSERT_TRUE(FramesUntil(In(kJoinAllowance), [] { return g_ChatLogged != 0; })) << g_ChatStatus;

  std::strcpy(listenerLogin.nick, "Bob0042");
  std::strcpy(listenerLogin.realname, "pellucon");
  ASSERT_TRUE(listener.Connect("127.0.0.1", server.Port(), &listenerLogin));
  ASSERT_TRUE(listener.SendCommand("/join #vivar"));
  ASSERT_TRUE(FramesUntil(In(kJoinAllowance), [&] { return listener.joined; }));

  // The network goes: the server drops the silent link, then the client
  // gives it up too.
  relay->Cut();
  ASSERT_TRUE(FramesUntil(In(kClientPingAfter + kClientDropAfter + kJoinAllowance),
                          [] { return g_ChatConnected == 0; }))
      << "the silent link was not noticed";
  ASSERT_TRUE(relay->ServerClosedCutLink()) << "the server had not dropped the link before the client did";
  EXPECT_NE(relay->HeardWhileCut().find("Ping timeout"), std::string::npos) << relay->HeardWhileCut();
  EXPECT_FALSE(g_VivarChat.Say("anyone?"));

  // The upkeep has set its retry; then the player reaches the lobby, which
  // sets the game's clock back, and the network comes back.
  ASSERT_TRUE(FramesUntil(In(kJoinAllowance), [] { return g_VivarChat.RetryAt() > 0.0; }));
  const double noticed = IrcClient::Clock();
  glfwSetTime(0.0);
  ASSERT_TRUE(relay->Restore());

  ASSERT_TRUE(FramesUntil(noticed + VivarChat::kRetryFirstSeconds + kJoinAllowance,
                          [] { return g_ChatLogged != 0; }))
      << "not back in #vivar within the first back-off; status: " << g_ChatStatus;
  EXPECT_EQ(1, g_ChatConnected);

  // In the channel again: it hears the channel and is heard on it.
  ASSERT_TRUE(listener.PrivMsg("#vivar", "te revoila"));
  EXPECT_TRUE(FramesUntil(In(kJoinAllowance),
                          [] { return std::strcmp(g_VivarChat.history[0], "<Bob> te revoila") == 0; }))
      << g_VivarChat.history[0];
  ASSERT_TRUE(g_VivarChat.Say("me revoici"));
  EXPECT_TRUE(FramesUntil(In(kJoinAllowance), [&] { return ListenerHeard("me revoici"); }));
}
}  // namespace
