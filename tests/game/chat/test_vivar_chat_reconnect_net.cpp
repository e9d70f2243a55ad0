// The game's chat against a chat server that goes away and comes back: the
// upkeep notices a closed link at once and a silent one after its
// keep-alive, says no line while down, tries again after 1, 2, 4... s of
// its retry clock, and once the server is back joins "#vivar" again. The
// window layer's clock is set back every frame meanwhile, as the lobby and
// a game's start set it back: the retries go on all the same.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/project/service_config.h"
#include "platform/posix/host_socket.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "tests/net/net_peers.h"

namespace {
// The chat's retry clock, driven by the test.
double g_RetryNow = 0.0;
double RetryNow() { return g_RetryNow; }

// A small chat server on one loopback port: it answers a join with the
// JOIN and a notice with the notice, as a real one does for the client's
// own nick. The test shuts it down (the port refuses), brings it up again,
// drops the link, or makes it silent (the link stays open, nothing is read
// or answered).
class FakeChatServer {
 public:
  FakeChatServer() {
    m_Port = netpeers::FreeLoopbackPort();
    Up();
    m_Thread = std::thread([this] { Run(); });
  }
  ~FakeChatServer() {
    m_Stop = true;
    m_Thread.join();
    std::lock_guard<std::mutex> lock(m_Lock);
    host_SocketClose(m_Peer);
    host_SocketClose(m_Listen);
  }
  int Port() const { return m_Port; }
  int Joins() const { return m_Joins.load(); }
  bool Up() {
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Listen != host_NoSocket) return true;
    m_Listen = host_SocketCreateTcp4();
    host_SocketSetReuseAddress(m_Listen);
    if (host_SocketBind4(m_Listen, netpeers::kLoopback, m_Port) != 0 || host_SocketListen(m_Listen, 4) != 0) {
      host_SocketClose(m_Listen);
      m_Listen = host_NoSocket;
      return false;
    }
    return true;
  }
  // The port refuses from now on and the link is closed.
  void Down() {
    std::lock_guard<std::mutex> lock(m_Lock);
    host_SocketClose(m_Listen);
    m_Listen = host_NoSocket;
    host_SocketClose(m_Peer);
    m_Peer = host_NoSocket;
  }
  void Silent(bool silent) { m_Silent = silent; }

 private:
  void Run() {
    std::string line;
    while (!m_Stop) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      std::lock_guard<std::mutex> lock(m_Lock);
      if (m_Listen != host_NoSocket && host_SocketWait(m_Listen, false, 0) > 0) {
        host_SocketClose(m_Peer);
        m_Peer = host_SocketAccept(m_Listen, nullptr, nullptr);
        m_Silent = false;
        line.clear();
      }
      if (m_Peer == host_NoSocket || m_Silent) continue;
      char c;
      while (host_SocketWait(m_Peer, false, 0) > 0 && host_SocketRecv(m_Peer, &c, 1) == 1) {
        if (c != '\n') {
          line.push_back(c);
          continue;
        }
        Answer(line);
        line.clear();
      }
    }
  }
  void Answer(const std::string& line) {
    if (line.rfind("NICK ", 0) == 0) m_Nick = line.substr(5);
    std::string reply;
    if (line.rfind("join ", 0) == 0) {
      ++m_Joins;
      reply = ":" + m_Nick + "!u@h JOIN :" + line.substr(5) + "\r\n";
    } else if (line.rfind("notice ", 0) == 0 && line.find(" logged") != std::string::npos) {
      reply = ":" + m_Nick + "!u@h NOTICE " + m_Nick + " :logged\r\n";
    }
    if (!reply.empty()) host_SocketSend(m_Peer, reply.data(), reply.size());
  }

  int m_Port = -1;
  std::mutex m_Lock;
  host_Socket m_Listen = host_NoSocket;
  host_Socket m_Peer = host_NoSocket;
  std::atomic<bool> m_Stop{false};
  std::atomic<bool> m_Silent{false};
  std::atomic<int> m_Joins{0};
  std::string m_Nick;
  std::thread m_Thread;
};

class ChatReconnect : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(server.Port(), 0);
    glfw_SetBackend(&host);
    ASSERT_EQ(1, glfwInit());
    VivarChat::InitLock();
    vivar_ChatReset();
    vivar_SetServiceHost("127.0.0.1");
    g_ChatPort = server.Port();
    vivar_ContextSetDefaults(&g_VivarContext, "LINUXtest");
    std::strcpy(g_VivarContext.nickname, "Alice_________");
    VivarChat::SetRetryClock(RetryNow);
  }
  void TearDown() override {
    vivar_ChatReset();
    VivarChat::SetRetryClock(nullptr);
    g_VivarChat.SetKeepAlive(IrcClient::kQuietPingSeconds, IrcClient::kQuietDropSeconds);
    VivarChat::FreeLock();
    glfwTerminate();
    glfw_SetBackend(nullptr);
  }
  // Frames at the retry time t until done() holds (real time bounded); the
  // window layer's clock is set back before each.
  template <class Done>
  bool FramesAt(double t, Done done) {
    for (int i = 0; i < 5000; ++i) {
      g_RetryNow = t;
      glfwSetTime(0.0);
      g_VivarChat.Update();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // The login thread's part, then frames until the channel answered.
  void LogIn() {
    ASSERT_TRUE(g_VivarChat.Connect());
    g_VivarChat.JoinSequence();
    ASSERT_TRUE(FramesAt(0.0, [] { return g_ChatLogged != 0; })) << g_ChatStatus;
  }
  // Frames from t on, at each retry time, until the channel answers again;
  // the gaps between the tries go to gaps.
  bool RejoinFrom(double t, std::vector<double>* gaps) {
    const int joins = server.Joins();
    double last = t;
    for (int attempt = 0; attempt < 8; ++attempt) {
      if (!FramesAt(last, [] { return g_VivarChat.RetryAt() > 0.0 && !g_VivarChat.Reconnecting(); })) return false;
      const double due = g_VivarChat.RetryAt();
      gaps->push_back(due - last);
      last = due;
      if (FramesAt(due, [&] { return !g_VivarChat.Reconnecting() && (g_ChatLogged || !g_ChatConnected); }) &&
          g_ChatLogged)
        return server.Joins() == joins + 1;
      if (attempt == 1) server.Up();  // back after two refused tries
    }
    return false;
  }

  FakeChatServer server;
  glfw_NullBackend host;
};

TEST_F(ChatReconnect, ClosedServerIsNoticedAndJoinedAgainWithBackOff) {
  LogIn();
  const std::string before = g_VivarChat.history[0];

  server.Down();
  ASSERT_TRUE(FramesAt(10.0, [] { return g_ChatConnected == 0; })) << "the closed link was not noticed";
  EXPECT_EQ(0, g_ChatLogged);
  EXPECT_FALSE(g_VivarChat.Say("anyone?")) << "a line said while down did not go out";
  EXPECT_FALSE(g_VivarChat.SendInput("/join #vivar"));

  std::vector<double> gaps;
  ASSERT_TRUE(RejoinFrom(10.0, &gaps)) << "never back in #vivar";
  ASSERT_EQ(gaps.size(), 3u);
  EXPECT_NEAR(gaps[0], 1.0, 0.01);
  EXPECT_NEAR(gaps[1], 2.0, 0.01);
  EXPECT_NEAR(gaps[2], 4.0, 0.01);
  EXPECT_EQ(1, g_ChatConnected);
  EXPECT_TRUE(g_VivarChat.Say("back again"));
  EXPECT_EQ(before, g_VivarChat.history[0]) << "the history stays across a reconnect";
}

TEST_F(ChatReconnect, SilentServerIsDroppedAndJoinedAgain) {
  g_VivarChat.SetKeepAlive(0.2, 0.3);
  LogIn();
  server.Silent(true);
  ASSERT_TRUE(FramesAt(10.0, [] { return g_ChatConnected == 0; })) << "the silent link was not noticed";
  EXPECT_FALSE(g_VivarChat.Say("anyone?"));
  // The server answers new links at once: the first try after 1 s joins.
  const int joins = server.Joins();
  ASSERT_TRUE(FramesAt(10.0, [] { return g_VivarChat.RetryAt() > 0.0; }));
  EXPECT_NEAR(g_VivarChat.RetryAt(), 11.0, 0.01);
  ASSERT_TRUE(FramesAt(11.0, [] { return g_ChatLogged != 0; })) << g_ChatStatus;
  EXPECT_EQ(joins + 1, server.Joins());
  // The channel answered: the next outage starts the back-off over.
  server.Down();
  ASSERT_TRUE(FramesAt(20.0, [] { return g_VivarChat.RetryAt() > 0.0; }));
  EXPECT_NEAR(g_VivarChat.RetryAt(), 21.0, 0.01);
}

}  // namespace
