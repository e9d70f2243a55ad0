// The socket class without a peer: argument checks, error texts, and calls on
// a socket that has no handle.
#include <gtest/gtest.h>

#include <cstring>

#include "net/net_socket.h"

namespace {
TEST(NetSocketErrorText, DesktopSocketLayerWording) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {0, "No error"},
      {10035, "Operation would block"},
      {10040, "Message too ubLong"},
      {10048, "Address already in use"},
      {10054, "Connection reset by peer"},
      {10060, "Connection timed out"},
      {10061, "Connection refused"},
      {10063, "File name too ubLong"},
      {10093, "WSAStartup not yet called"},
      {10101, "Graceful shutdown in progress"},
      {10000, "Unknown error"},
      {10072, "Unknown error"},
      {-1, "Unknown error"},
  };
  // The failing code is streamed because the loop shares one expectation, and the text alone would
  // not tell the three "Unknown error" rows apart.
  for (const Case& c : cases) EXPECT_STREQ(NetSocket_ErrorText(c.code), c.text) << c.code;
  int known = 0;
  // Sweeps 0 to 10999 and counts the codes with a text of their own, 0 included for "No error".
  // The table above names only 10 of the 48, so adding or dropping any other entry shows up here
  // alone.
  for (int code = 0; code < 11000; ++code) known += std::strcmp(NetSocket_ErrorText(code), "Unknown error") != 0;
  EXPECT_EQ(known, 48);
}

TEST(NetSocketConnect, EmptyHostAndBadPortAreRefusedBeforeAnyLookUp) {
  NetSocket s;
  // No Create() comes first: these results must not depend on having a handle. The port is valid
  // here, so only the host can be refused.
  EXPECT_EQ(s.Connect("", 6665), NETSOCK_INVALID_ADDRESS);
  EXPECT_EQ(s.Connect(nullptr, 6665), NETSOCK_INVALID_ADDRESS);
  EXPECT_EQ(s.Connect("127.0.0.1", 0), NETSOCK_INVALID_PORT);
  EXPECT_EQ(s.Connect("127.0.0.1", -3), NETSOCK_INVALID_PORT);
  // 70000 is above 65535, the largest TCP port.
  EXPECT_EQ(s.Connect("127.0.0.1", 70000), NETSOCK_INVALID_PORT);
  EXPECT_EQ(s.Bind(0), NETSOCK_INVALID_PORT);
}

TEST(NetSocketHandle, CreateCloseAndCallsWithoutHandle) {
  NetSocket s;
  EXPECT_EQ(s.Handle(), host_NoSocket);
  char buffer[16];
  EXPECT_FALSE(s.HasData());
  EXPECT_LT(s.Recv(buffer, sizeof buffer), 0);
  char text[64];
  // The error text is asked of the class, not of the socket, so it is read right after Recv,
  // before another call can replace it.
  NetSocket::LastErrorText(text, sizeof text);
  EXPECT_STREQ(text, "Bad file number");
  EXPECT_LT(s.Send("x", 1), 0);
  EXPECT_FALSE(s.SetBlocking(false));
  EXPECT_FALSE(s.GetPeerAddress(text, sizeof text));
  EXPECT_EQ(s.Listen(5), NETSOCK_LISTEN_FAILED);
  EXPECT_TRUE(s.Close());

  // The same object is used again after Close().
  ASSERT_TRUE(s.Create());
  EXPECT_NE(s.Handle(), host_NoSocket);
  EXPECT_TRUE(s.SetBlocking(false));
  EXPECT_TRUE(s.SetBlocking(true));
  EXPECT_FALSE(s.GetPeerAddress(text, sizeof text));  // not connected
  EXPECT_TRUE(s.Close());
  EXPECT_EQ(s.Handle(), host_NoSocket);
}

TEST(NetSocketResolve, NumericAndLocalNames) {
  // The buffer is both input and output: the name goes in and its address, or "<Unknown>",
  // replaces it.
  char text[32] = "127.0.0.1";
  NetSocket::ResolveHost(text, sizeof text);
  EXPECT_STREQ(text, "127.0.0.1");
  std::strcpy(text, "localhost");
  NetSocket::ResolveHost(text, sizeof text);
  EXPECT_STREQ(text, "127.0.0.1");
  std::strcpy(text, "");
  NetSocket::ResolveHost(text, sizeof text);
  EXPECT_STREQ(text, "<Unknown>");
}
}  // namespace
