// The chat screen against a chat server that never stops sending: every
// frame of the program (the upkeep, then the screen) polls the chat once,
// within its byte budget, and the screen shows the newest lines in order;
// a 10 MB line is dropped whole over many frames and the line after it
// shows.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../screen_fixture.h"
#include "game/project/service_config.h"
#include "menus/chat/menu_chat.h"
#include "scene/task/input_dispatch.h"
#include "scene/text/text_item.h"
#include "tests/net/net_peers.h"

namespace {

using netpeers::ScriptedServer;
using screentest::ScreenTest;

const char kFrom[] = ":Flood0042!f@h PRIVMSG #vivar :";

// Sends all of bytes; false once the client has gone.
bool SendOrStop(host_Socket s, const std::string& bytes, std::atomic<size_t>* sent) {
  for (size_t at = 0; at < bytes.size();) {
    long n = host_SocketSend(s, bytes.data() + at, bytes.size() - at);
    if (n <= 0) return false;
    at += static_cast<size_t>(n);
    *sent += static_cast<size_t>(n);
  }
  return true;
}

// After the login lines: "line 0", "line 1"... without a pause, until the
// client closes.
void Flood(host_Socket s, std::atomic<size_t>* sent) {
  ScriptedServer::ReadLine(s);
  ScriptedServer::ReadLine(s);
  std::string burst;
  for (int n = 0;;) {
    burst.clear();
    for (int k = 0; k < 64; ++k, ++n) burst += kFrom + std::string("line ") + std::to_string(n) + "\r\n";
    if (!SendOrStop(s, burst, sent)) return;
  }
}

// Ends the chat link when a test body leaves, before its server is waited
// for (a server blocked in a send waits for the client to go).
struct LinkEnd {
  ~LinkEnd() { vivar_ChatReset(); }
};

// One frame's chat work. What a frame costs in time under the flood is
// bench_chat_flood's figure: here the frame's work is bounded by the poll's
// byte budget, which holds however busy the machine is.
struct Frame {
  unsigned long polls;  // chat polls in the frame
  IrcPollStats poll;
};

class ChatFlood : public ScreenTest<MenuChat> {
 protected:
  void SetUp() override {
    vivar_ContextSetDefaults(&g_VivarContext, "LINflood");
    std::strcpy(g_VivarContext.nickname, "Alice_________");
    Open(&g_MenuChatCreator, "MenuChat");
    VivarChat::InitLock();
    vivar_ChatReset();
    vivar_SetServiceHost("127.0.0.1");
    core_SetRootTask(parent);
  }
  void TearDown() override {
    core_SetRootTask(nullptr);
    vivar_ChatReset();
    VivarChat::FreeLock();
    ScreenTest<MenuChat>::TearDown();
  }
  // One frame of the program: the upkeep polls and updates the screen tree.
  Frame Step() {
    const unsigned long before = g_VivarChat.Polls();
    g_VivarChat.Update();
    return Frame{g_VivarChat.Polls() - before, g_VivarChat.LastPoll()};
  }
  std::string Shown(int i) {
    zov_c2DText* text = dynamic_cast<zov_c2DText*>(screen->lines[i]);
    return text ? text->GetText().Text() : "<none>";
  }
};

TEST_F(ChatFlood, FramesKeepComingAndTheNewestLinesShow) {
  std::atomic<size_t> sent{0};
  ScriptedServer server([&](host_Socket s) { Flood(s, &sent); });
  LinkEnd end;
  g_ChatPort = server.Port();
  ASSERT_TRUE(g_VivarChat.Connect());
  // Frames until the flood has begun.
  for (int i = 0; i < 100000 && Shown(0).rfind("<Flood>", 0) != 0; ++i) {
    Step();
    std::this_thread::yield();
  }
  ASSERT_EQ(Shown(0).rfind("<Flood>", 0), 0u) << "the flood never came";

  size_t read = 0;
  int spent = 0;
  for (int frame = 0; frame < 300; ++frame) {
    Frame f = Step();
    ASSERT_EQ(f.polls, 1u) << "one chat poll a frame, the screen's own included";
    EXPECT_LE(f.poll.bytesRead, static_cast<size_t>(IrcClient::PollByteBudget));
    spent += f.poll.budgetSpent ? 1 : 0;
    read += f.poll.bytesRead;
  }
  ASSERT_TRUE(g_VivarChat.IsConnected());
  EXPECT_GT(spent, 0) << "the flood outran the budget at least once";
  EXPECT_GT(read, 0u);
  EXPECT_GE(sent.load(), read);

  // The 15 lines shown are the newest, newest first, none skipped.
  const std::string top = Shown(0);
  ASSERT_EQ(top.rfind("<Flood> line ", 0), 0u) << top;
  const int newest = std::stoi(top.substr(13));
  ASSERT_GE(newest, VivarChat::HistoryLines);
  for (int i = 0; i < VivarChat::HistoryLines; ++i)
    EXPECT_EQ(Shown(i), "<Flood> line " + std::to_string(newest - i)) << i;
}

TEST_F(ChatFlood, TenMegabyteLineIsDroppedWholeAndTheNextShows) {
  const size_t kLong = 10u << 20;
  std::atomic<size_t> sent{0};
  ScriptedServer server([&](host_Socket s) {
    ScriptedServer::ReadLine(s);
    ScriptedServer::ReadLine(s);
    if (!SendOrStop(s, kFrom + std::string(kLong, 'x') + "\r\n" + kFrom + "after\r\n", &sent)) return;
    char c;
    while (host_SocketWait(s, false, 60000) > 0 && host_SocketRecv(s, &c, 1) > 0) {
    }
  });
  LinkEnd end;
  g_ChatPort = server.Port();
  ASSERT_TRUE(g_VivarChat.Connect());

  int frames = 0, dropped = 0;
  for (; frames < 100000 && Shown(0) != "<Flood> after"; ++frames) {
    Frame f = Step();
    ASSERT_EQ(f.polls, 1u);
    ASSERT_LE(f.poll.bytesRead, static_cast<size_t>(IrcClient::PollByteBudget));
    dropped += f.poll.linesDropped;
    if (!f.poll.budgetSpent) std::this_thread::yield();
  }
  EXPECT_EQ(Shown(0), "<Flood> after");
  EXPECT_EQ(Shown(1), "") << "nothing of the long line shows";
  EXPECT_EQ(dropped, 1);
  EXPECT_GE(frames, static_cast<int>(kLong / IrcClient::PollByteBudget)) << "spread over many frames";
  EXPECT_TRUE(g_VivarChat.IsConnected());
}

}  // namespace
