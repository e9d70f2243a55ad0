// The chat screen against ngircd: a line typed on the screen reaches
// "#vivar" (another client reads it, in lower case) and a line from that
// client shows at the top of the screen's list.
#include "menus/chat/menu_chat.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "../screen_fixture.h"
#include "game/project/service_config.h"
#include "net/irc_client.h"
#include "scene/text/text_item.h"
#include "tests/net/irc_channel_listener.h"
#include "tests/net/net_peers.h"

namespace {

using screentest::ScreenTest;

// Two clients share one local server: the program's own chat, which the screen shows, and a second
// one that listens and answers. Both are polled by hand on the test's thread, so a wait has to
// keep polling whichever side it depends on.
class ChatScreenNet : public ScreenTest<MenuChat> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start()) << "ngircd did not start";
    vivar_ContextSetDefaults(&g_VivarContext, "LINchatnet");
    std::strcpy(g_VivarContext.nickname, "Alice_________");
    Open(&g_MenuChatCreator, "MenuChat");
    VivarChat::InitLock();
    vivar_ChatReset();
    vivar_SetServiceHost("127.0.0.1");
    g_ChatPort = server.Port();
    ASSERT_TRUE(g_VivarChat.Connect());
    g_VivarChat.JoinSequence();
    // At most 800 rounds of 10 ms, about 8 seconds, so a login that never completes ends in a
    // failed assertion and not in a hang.
    for (int i = 0; i < 800 && !g_ChatLogged; ++i) {
      g_VivarChat.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(g_ChatLogged) << g_ChatStatus;
    IrcLogin login;
    std::strcpy(login.nick, "Bob0042");
    std::strcpy(login.realname, "pellucon");
    ASSERT_TRUE(other.Connect("127.0.0.1", server.Port(), &login));
    // The server takes a join only once the login is through.
    // Both clients answer the server's pings meanwhile (it waits 3 s at most).
    for (int i = 0; i < 800 && !other.registered; ++i) {
      other.Poll();
      g_VivarChat.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(other.registered);
    ASSERT_TRUE(other.SendCommand("/join #vivar"));
    for (int i = 0; i < 800 && !other.joined; ++i) {
      other.Poll();
      g_VivarChat.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(other.joined);
  }
  // Both links are closed before the chat's lock is freed, and the server, a member, outlives this
  // call.
  void TearDown() override {
    other.Disconnect();
    vivar_ChatReset();
    VivarChat::FreeLock();
    ScreenTest<MenuChat>::TearDown();
  }
  // Sets the key and flushes the key set before the one Update, so that the screen finds the key
  // released in that frame.
  void Key(int code) {
    vrKeySetBit(code);
    vrKeyFlush();
    screen->Update();
  }
  netpeers::IrcdPeer server;
  IrcChannelListener other;
};

TEST_F(ChatScreenNet, TypedLineReachesTheChannelAndTheirsShows) {
  for (int code : {'H', 'E', 'L', 'O', ' ', 'B', 'O', 'B'}) Key(code);
  Key(MenuKeyEnter);
  for (int i = 0; i < 800 && other.heard.empty(); ++i) {
    other.Poll();
    g_VivarChat.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(other.heard.size(), 1u) << "history: " << g_VivarChat.history[0] << " typed " << screen->typed.length
                                    << " logged " << int(g_ChatLogged) << " connected " << g_VivarChat.IsConnected()
                                    << " bob " << other.IsConnected() << " status " << g_ChatStatus;
  // Only the 8 characters after the first ": " are compared, because the screen sends its line
  // padded with blanks. The capitals typed arrive in lower case.
  EXPECT_EQ(other.heard[0].substr(other.heard[0].find(": ") + 2, 8), "helo bob");

  ASSERT_TRUE(other.PrivMsg("#vivar", "bonjour Alice"));
  std::string shown;
  for (int i = 0; i < 800; ++i) {
    // The program's chat is not polled directly in this loop: the screen's own Update has to fetch
    // the line.
    screen->Update();
    other.Poll();
    zov_c2DText* line = dynamic_cast<zov_c2DText*>(screen->lines[0]);
    shown = line ? line->GetText().Text() : "";
    if (shown.find("bonjour") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The sender logged in as "Bob0042"; the digits are not shown.
  EXPECT_EQ(shown, "<Bob> bonjour Alice");
  // The newest line is on top, so the line typed earlier has moved down to index 1. Its first 16
  // characters are the 8 of "<TR110> " and the 8 typed.
  zov_c2DText* mine = dynamic_cast<zov_c2DText*>(screen->lines[1]);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(std::string(mine->GetText().Text()).substr(0, 16), "<TR110> helo bob");
}

}  // namespace
