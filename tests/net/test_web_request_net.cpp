// The request client against scripted loopback peers: what goes out, how the
// reply is joined and judged, every failure code, the time-out of a silent
// service, the cut of a reply longer than the caller's buffer, the port rule.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include "net/web_request.h"
#include "net_peers.h"

namespace {
using netpeers::ScriptedServer;

// A peer that reads one command and answers with the given chunks (sent
// apart), keeping what it read.
struct ReplyPeer {
  explicit ReplyPeer(std::vector<std::string> chunks, int pauseMs = 0)
      : server([this, chunks, pauseMs](host_Socket s) {
          received.set_value(ScriptedServer::ReadCommand(s));
          for (const std::string& c : chunks) {
            ScriptedServer::SendAll(s, c);
            if (pauseMs) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
          }
        }) {}
  std::promise<std::string> received;
  ScriptedServer server;
};

std::string Z(const char* text) { return std::string(text) + std::string(1, '\0'); }

TEST(WebRequestNet, CommandGoesWithItsZeroAndTheReplyComesBack) {
  ReplyPeer peer({Z("pong")});
  char reply[WEB_REPLY_SIZE];
  EXPECT_EQ(doDivivivizSendRequest("127.0.0.1", "ping", reply, peer.server.Port()), WEB_OK);
  EXPECT_STREQ(reply, "pong");
  EXPECT_EQ(peer.received.get_future().get(), Z("ping"));
}

TEST(WebRequestNet, ReplyInSeveralSegmentsIsJoined) {
  ReplyPeer peer({"hel", "lo wo", Z("rld")}, 80);
  char reply[WEB_REPLY_SIZE];
  EXPECT_EQ(doDivivivizSendRequest("127.0.0.1", "doDivivivizGetTextFromSQL(Today)", reply, peer.server.Port()),
            WEB_OK);
  EXPECT_STREQ(reply, "hello world");
  EXPECT_EQ(peer.received.get_future().get(), Z("doDivivivizGetTextFromSQL(Today)"));
}

TEST(WebRequestNet, RepliesJudgedByTheirText) {
  struct Case {
    const char* sent;
    int result;
    const char* buffer;  // what the caller's buffer holds afterwards
  } cases[] = {
      {"timeout", WEB_REFUSED_REPLY, "keep"},
      {"error: no such row", WEB_REFUSED_REPLY, "error: no such row"},
      {"errors", WEB_REFUSED_REPLY, "errors"},
      {"erro", WEB_OK, "erro"},
      {"timeouts", WEB_OK, "timeouts"},
      {"", WEB_OK, ""},
      {"42", WEB_OK, "42"},
  };
  for (const Case& c : cases) {
    ReplyPeer peer({Z(c.sent)});
    char reply[WEB_REPLY_SIZE] = "keep";
    EXPECT_EQ(doDivivivizSendRequest("127.0.0.1", "ping", reply, peer.server.Port()), c.result) << c.sent;
    EXPECT_STREQ(reply, c.buffer) << c.sent;
  }
}

TEST(WebRequestNet, NullReplyBufferStillGivesTheResult) {
  {
    ReplyPeer peer({Z("pong")});
    EXPECT_EQ(doDivivivizSendRequest("127.0.0.1", "ping", nullptr, peer.server.Port()), WEB_OK);
  }
  {
    ReplyPeer peer({Z("error")});
    EXPECT_EQ(doDivivivizSendRequest("127.0.0.1", "ping", nullptr, peer.server.Port()), WEB_REFUSED_REPLY);
  }
}

TEST(WebRequestNet, CloseBeforeTheZeroFails) {
  ReplyPeer peer({"some text but no end"});
  char reply[WEB_REPLY_SIZE] = "keep";
  EXPECT_EQ(doDivivivizSendRequest("127.0.0.1", "ping", reply, peer.server.Port()), WEB_RECV_FAILED);
  EXPECT_STREQ(reply, "keep");
}

TEST(WebRequestNet, PeerClosingWithoutReadingFails) {
  ScriptedServer server([](host_Socket) {});
  char reply[WEB_REPLY_SIZE];
  int r = doDivivivizSendRequest("127.0.0.1", "ping", reply, server.Port());
  EXPECT_TRUE(r == WEB_RECV_FAILED || r == WEB_SEND_FAILED) << r;
}

TEST(WebRequestNet, RefusedConnectionAndUnknownHost) {
  char reply[WEB_REPLY_SIZE];
  EXPECT_EQ(doDivivivizSendRequest("127.0.0.1", "ping", reply, netpeers::FreeLoopbackPort()), WEB_CONNECT_FAILED);
  EXPECT_EQ(doDivivivizSendRequest("", "ping", reply, 3500), WEB_HOST_UNKNOWN);
  EXPECT_EQ(doDivivivizSendRequest(nullptr, "ping", reply, 3500), WEB_HOST_UNKNOWN);
}

// A silent service holds the connection until the client lets go of it (or
// a limit far past any time-out, which only a client that never gives up
// meets): a request that comes back failed with the peer still holding on
// gave up by its own time-out. Nothing is timed, so a slow machine changes
// nothing.
const int kSilentHoldLimitMs = 60000;

TEST(WebRequestNet, SilentServiceTimesOut) {
  doDivivivizSetRequestTimeout(0.3);
  for (bool readsCommand : {true, false}) {
    SCOPED_TRACE(readsCommand ? "reads the command" : "reads nothing");
    std::promise<bool> clientLeft;
    ScriptedServer server([readsCommand, &clientLeft](host_Socket s) {
      if (readsCommand) ScriptedServer::ReadCommand(s);
      // Waits for the client to close (a read of 0), taking what it sends.
      char buffer[256];
      bool left = false;
      while (!left && host_SocketWait(s, false, kSilentHoldLimitMs) > 0)
        left = host_SocketRecv(s, buffer, sizeof buffer) <= 0;
      clientLeft.set_value(left);
    });
    char reply[WEB_REPLY_SIZE] = "keep";
    EXPECT_EQ(doDivivivizSendRequest("127.0.0.1", "ping", reply, server.Port()), WEB_RECV_FAILED);
    EXPECT_TRUE(clientLeft.get_future().get()) << "the service let go first: the request never timed out";
    EXPECT_STREQ(reply, "keep");
  }
  // A reply that trickles in slower than the time-out fails as well.
  {
    ReplyPeer peer({"a", "b", "c", "d", Z("e")}, 120);
    EXPECT_EQ(doDivivivizSendRequest("127.0.0.1", "ping", nullptr, peer.server.Port()), WEB_RECV_FAILED);
  }
  doDivivivizSetRequestTimeout(0);
  EXPECT_DOUBLE_EQ(doDivivivizGetRequestTimeout(), 10.0);
}

TEST(WebRequestNet, ConnectThatNeverCompletesTimesOut) {
  // A listener that never accepts, with its queue full: a further connect
  // gets no answer at all, as with an unreachable host.
  host_Socket listener = host_SocketCreateTcp4();
  ASSERT_EQ(host_SocketBind4(listener, netpeers::kLoopback, 0), 0);
  ASSERT_EQ(host_SocketListen(listener, 0), 0);
  const int port = host_SocketLocalPort(listener);
  std::vector<host_Socket> queued;
  for (int i = 0; i < 4; ++i) {
    host_Socket c = host_SocketCreateTcp4();
    host_SocketSetBlocking(c, false);
    host_SocketConnect4(c, netpeers::kLoopback, port);
    queued.push_back(c);
  }
  // Left to the system, such a connect gives up only after its SYN retries
  // (over a minute on Linux): a request back within half of that gave up by
  // its own time-out, with room for any busy machine.
  doDivivivizSetRequestTimeout(0.3);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(doDivivivizSendRequest("127.0.0.1", "ping", nullptr, port), WEB_CONNECT_FAILED);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  doDivivivizSetRequestTimeout(0);
  for (host_Socket c : queued) host_SocketClose(c);
  host_SocketClose(listener);
}

TEST(WebRequestNet, LongReplyIsCutToTheCallersBuffer) {
  const std::string text(100, 'r');
  ReplyPeer peer({Z(text.c_str())});
  char reply[32];
  std::memset(reply, '#', sizeof reply);
  EXPECT_EQ(doDivivivizSendRequest("127.0.0.1", "ping", reply, peer.server.Port(), 16), WEB_OK);
  EXPECT_EQ(std::string(reply), std::string(15, 'r'));
  for (size_t i = 16; i < sizeof reply; ++i) EXPECT_EQ(reply[i], '#');
}

TEST(WebRequestNet, LargestReplyAndOneByteTooMany) {
  {
    const std::string text(WEB_REPLY_SIZE - 2, 'd');
    ReplyPeer peer({text.substr(0, 3000), Z(text.substr(3000).c_str())}, 20);
    std::vector<char> reply(WEB_REPLY_SIZE);
    EXPECT_EQ(doDivivivizSendRequest("127.0.0.1", "ping", reply.data(), peer.server.Port()), WEB_OK);
    EXPECT_EQ(std::string(reply.data()), text);
  }
  {
    // 8,191 bytes and still no zero: failure, not an overflow.
    ScriptedServer server([](host_Socket s) {
      ScriptedServer::ReadCommand(s);
      ScriptedServer::SendAll(s, std::string(WEB_REPLY_SIZE + 500, 'o'));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
    std::vector<char> reply(WEB_REPLY_SIZE, 0);
    EXPECT_EQ(doDivivivizSendRequest("127.0.0.1", "ping", reply.data(), server.Port()), WEB_RECV_FAILED);
  }
}

TEST(WebRequestNet, PortMinusOneKeepsTheCurrentPort) {
  ReplyPeer first({Z("first")});
  doDivivivizSetRequestPorts(first.server.Port(), 3510);
  EXPECT_EQ(doDivivivizGetRequestPort(), first.server.Port());
  char reply[WEB_REPLY_SIZE];
  EXPECT_EQ(doDivivivizSendRequest("127.0.0.1", "ping", reply, -1), WEB_OK);
  EXPECT_STREQ(reply, "first");

  ReplyPeer second({Z("second")});
  EXPECT_EQ(doDivivivizSendRequest("127.0.0.1", "ping", reply, second.server.Port()), WEB_OK);
  EXPECT_STREQ(reply, "second");
  EXPECT_EQ(doDivivivizGetRequestPort(), second.server.Port());
  doDivivivizSetRequestPorts(WEB_DEFAULT_PORT, 3510);
  EXPECT_EQ(doDivivivizGetRequestPort(), WEB_DEFAULT_PORT);
}

TEST(WebRequestNet, NonBlockingVariantDoesTheSameExchange) {
  ReplyPeer peer({"par", Z("tie")}, 50);
  char reply[WEB_REPLY_SIZE];
  EXPECT_EQ(doDivivivizNetRequest2("127.0.0.1", "doDivivivizGetTextFromSQL(paypal)", reply, peer.server.Port()),
            WEB_OK);
  EXPECT_STREQ(reply, "partie");
  EXPECT_EQ(peer.received.get_future().get(), Z("doDivivivizGetTextFromSQL(paypal)"));
  EXPECT_EQ(doDivivivizNetRequest2("127.0.0.1", "ping", reply, netpeers::FreeLoopbackPort()), WEB_CONNECT_FAILED);
}

TEST(WebRequestNet, HttpGetSendsTheFormAndKeepsTheBody) {
  std::promise<std::string> request;
  ScriptedServer server([&](host_Socket s) {
    std::string text;
    char c;
    while (host_SocketWait(s, false, 2000) > 0 && host_SocketRecv(s, &c, 1) == 1) {
      text.push_back(c);
      if (text.size() >= 7 && text.compare(text.size() - 7, 7, "\r\n\r\na=1") == 0) break;
    }
    request.set_value(text);
    ScriptedServer::SendAll(s, "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nbody text");
  });
  char reply[WEB_HTTP_REPLY_MAX + 1] = "";
  EXPECT_EQ(web_HttpGetOnPort("127.0.0.1", server.Port(), "count.php", "a=1", reply), WEB_OK);
  EXPECT_STREQ(reply, "\r\n\r\nbody text");
  EXPECT_EQ(request.get_future().get(),
            "GET /count.php HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
            "Content-length: 3\r\n\r\na=1");
}

TEST(WebRequestNet, HttpGetPeerClosingWithoutDataAndRefused) {
  {
    // The peer reads the whole request, then closes without a word.
    ScriptedServer server([](host_Socket s) {
      std::string text;
      char c;
      while (host_SocketWait(s, false, 2000) > 0 && host_SocketRecv(s, &c, 1) == 1) {
        text.push_back(c);
        if (text.size() >= 4 && text.compare(text.size() - 4, 4, "\r\n\r\n") == 0) break;
      }
    });
    char reply[WEB_HTTP_REPLY_MAX + 1] = "keep";
    EXPECT_EQ(web_HttpGetOnPort("127.0.0.1", server.Port(), "x", "", reply), WEB_REFUSED_REPLY);
  }
  char reply[WEB_HTTP_REPLY_MAX + 1];
  EXPECT_EQ(web_HttpGetOnPort("127.0.0.1", netpeers::FreeLoopbackPort(), "x", "", reply), WEB_CONNECT_FAILED);
}
}  // namespace
