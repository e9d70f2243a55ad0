// The socket class against loopback peers: connect, bind, listen, accept,
// peeking, draining, blocking mode and the last error's text.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "net/net_socket.h"
#include "net_peers.h"

namespace {
using netpeers::FreeLoopbackPort;

// A listening socket on a free loopback port, a client connected to it and
// the accepted peer.
struct Pair {
  NetSocket listener, client, peer;
  int port = -1;
  bool Open() {
    for (int attempt = 0; attempt < 5; ++attempt) {
      port = FreeLoopbackPort();
      if (!listener.Create()) return false;
      if (listener.Bind(port, "127.0.0.1") == NETSOCK_SUCCESS && listener.Listen(5) == NETSOCK_SUCCESS) break;
      port = -1;
    }
    if (port < 0 || !client.Create() || client.Connect("127.0.0.1", port) != NETSOCK_SUCCESS) return false;
    return listener.Accept(&peer);
  }
};

bool WaitReadable(NetSocket& s) {
  for (int i = 0; i < 500; ++i) {
    if (s.IsReadable()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

TEST(NetSocketNet, ConnectAcceptAndAddresses) {
  Pair p;
  ASSERT_TRUE(p.Open());
  EXPECT_EQ(p.listener.BoundPort(), p.port);
  EXPECT_EQ(p.client.Address().port, p.port);
  EXPECT_EQ(p.client.Address().address, netpeers::kLoopback);
  EXPECT_EQ(p.peer.Address().address, netpeers::kLoopback);
  char text[64];
  ASSERT_TRUE(p.client.GetPeerAddress(text, sizeof text));
  EXPECT_STREQ(text, "127.0.0.1");
  ASSERT_TRUE(p.peer.GetPeerAddress(text, sizeof text));
  EXPECT_STREQ(text, "127.0.0.1");
}

TEST(NetSocketNet, HasDataPeeksWithoutTakingAndDrainEmpties) {
  Pair p;
  ASSERT_TRUE(p.Open());
  ASSERT_TRUE(p.client.SetBlocking(false));
  EXPECT_FALSE(p.client.HasData());
  EXPECT_FALSE(p.client.IsReadable());
  ASSERT_EQ(p.peer.Send("abc", 3), 3);
  ASSERT_TRUE(WaitReadable(p.client));
  EXPECT_TRUE(p.client.HasData());
  EXPECT_TRUE(p.client.HasData());  // a peek leaves the byte waiting
  char byte = 0;
  EXPECT_EQ(p.client.Recv(&byte, 1), 1);
  EXPECT_EQ(byte, 'a');
  EXPECT_EQ(p.client.Drain(), 1);
  EXPECT_FALSE(p.client.HasData());
  // After the peer closed, nothing is waiting and a read gives 0.
  p.peer.Close();
  ASSERT_TRUE(WaitReadable(p.client));
  EXPECT_FALSE(p.client.HasData());
  EXPECT_EQ(p.client.Recv(&byte, 1), 0);
}

// The peer sends nothing while the call runs. A receive that waited would
// come back only with the watchdog's byte, long after, and return it: -1
// with "would block" shows the call did not wait, with no clock to read.
const int kWatchdogMs = 10000;

TEST(NetSocketNet, NonBlockingReceiveReturnsAtOnce) {
  Pair p;
  ASSERT_TRUE(p.Open());
  ASSERT_TRUE(p.client.SetBlocking(false));
  std::atomic<bool> returned{false};
  std::thread watchdog([&] {
    for (int waited = 0; waited < kWatchdogMs && !returned; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!returned) p.peer.Send("b", 1);
  });
  char buffer[8];
  const long got = p.client.Recv(buffer, sizeof buffer);
  char text[64];
  NetSocket::LastErrorText(text, sizeof text);
  returned = true;
  watchdog.join();
  EXPECT_EQ(got, -1);
  EXPECT_STREQ(text, "Operation would block");
}

TEST(NetSocketNet, RefusedConnectAndPortInUse) {
  int port = FreeLoopbackPort();
  NetSocket s;
  ASSERT_TRUE(s.Create());
  EXPECT_EQ(s.Connect("127.0.0.1", port), NETSOCK_CONNECT_REFUSED);
  char text[64];
  NetSocket::LastErrorText(text, sizeof text);
  EXPECT_STREQ(text, "Connection refused");

  Pair p;
  ASSERT_TRUE(p.Open());
  NetSocket second;
  ASSERT_TRUE(second.Create());
  EXPECT_EQ(second.Bind(p.port, "127.0.0.1"), NETSOCK_BIND_FAILED);
  NetSocket::LastErrorText(text, sizeof text);
  EXPECT_STREQ(text, "Address already in use");
}

TEST(NetSocketNet, SendAfterThePeerWentAwayFailsWithoutSignal) {
  Pair p;
  ASSERT_TRUE(p.Open());
  p.peer.Close();
  std::string big(1 << 16, 'x');
  long last = 0;
  for (int i = 0; i < 50 && last >= 0; ++i) {
    last = p.client.Send(big.data(), big.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_LT(last, 0);
}
}  // namespace
