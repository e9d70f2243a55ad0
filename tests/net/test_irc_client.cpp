// The chat client over a local socket pair (no network): the texts each
// sending operation builds, the PONG answer, lines kept across polls, cut
// when too long, and a closed peer left unnoticed by the poll.
#include <gtest/gtest.h>

#include <string>

#include "platform/posix/host_socket.h"
#include "recording_irc_client.h"

namespace {
// A client whose server link is one end of a socket pair; the test is the server.
class PairedClient : public RecordingIrcClient {
 public:
  PairedClient() {
    host_Socket pair[2];
    if (host_SocketPair(pair)) {
      ServerSocket().Attach(pair[0]);
      ServerSocket().SetBlocking(false);
      server = pair[1];
    }
  }
  ~PairedClient() override { host_SocketClose(server); }

  // Everything the client has sent so far.
  std::string Sent() {
    std::string text;
    char buffer[1024];
    while (host_SocketWait(server, false, 50) > 0) {
      long n = host_SocketRecv(server, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<size_t>(n));
    }
    return text;
  }
  void Feed(const std::string& bytes) { ASSERT_EQ(host_SocketSend(server, bytes.data(), bytes.size()), (long)bytes.size()); }

  host_Socket server = host_NoSocket;
};

TEST(IrcClientTexts, EachOperationBuildsItsLine) {
  PairedClient client;
  ASSERT_NE(client.server, host_NoSocket);
  EXPECT_TRUE(client.PrivMsg("#vivar", "bonjour a tous"));
  EXPECT_EQ(client.Sent(), "PRIVMSG #vivar :bonjour a tous\n");
  EXPECT_TRUE(client.PrivMsg("bob", "100% %s"));
  EXPECT_EQ(client.Sent(), "PRIVMSG bob :100% %s\n");
  EXPECT_TRUE(client.SendCommand("/join #vivar"));
  EXPECT_EQ(client.Sent(), "join #vivar\n");
  EXPECT_TRUE(client.SendCommand("/notice bob logged"));
  EXPECT_EQ(client.Sent(), "notice bob logged\n");
  EXPECT_TRUE(client.SendCommand("/JOIN #Vivar"));  // the case stays as given
  EXPECT_EQ(client.Sent(), "JOIN #Vivar\n");
  EXPECT_FALSE(client.SendCommand("join #vivar"));
  EXPECT_EQ(client.Sent(), "");
  // Long texts are cut so that a line stays within the server's limit.
  EXPECT_TRUE(client.SendCommand(("/" + std::string(700, 'c')).c_str()));
  EXPECT_EQ(client.Sent(), std::string(511, 'c') + "\n");
  EXPECT_TRUE(client.PrivMsg("#vivar", std::string(700, 'm').c_str()));
  EXPECT_EQ(client.Sent(), "PRIVMSG #vivar :" + std::string(510 - 16, 'm') + "\n");
  char line[IrcClient::LineSize] = "PART #vivar";
  EXPECT_TRUE(client.SendLine(line, sizeof line));
  EXPECT_STREQ(line, "PART #vivar\n");
  EXPECT_EQ(client.Sent(), "PART #vivar\n");
}

TEST(IrcClientPoll, PingIsAnsweredWithPong) {
  PairedClient client;
  client.Feed("PING :irc.vivar.test\r\n");
  EXPECT_TRUE(client.Poll());
  EXPECT_EQ(client.Sent(), "PONG :irc.vivar.test\r\n");
  EXPECT_EQ(client.Joined(), "OnPing()");
}

TEST(IrcClientPoll, PartialLineWaitsForTheNextPoll) {
  PairedClient client;
  client.Feed(":ann!a@h PRIVMSG #vivar :bon");
  EXPECT_TRUE(client.Poll());
  EXPECT_EQ(client.Joined(), "");
  client.Feed("jour\r\n:irc 001 me :Welcome\n:irc 376 me :End");
  EXPECT_TRUE(client.Poll());
  EXPECT_EQ(client.Joined(), "OnChannelMessage(ann|bonjour\r) OnMOTD(Welcome)");
  client.Feed(" of MOTD\n");
  EXPECT_TRUE(client.Poll());
  EXPECT_EQ(client.Joined(), "OnChannelMessage(ann|bonjour\r) OnMOTD(Welcome) OnMOTDEnd(End of MOTD)");
}

TEST(IrcClientPoll, LineLongerThanTheBufferIsCut) {
  PairedClient client;
  client.Feed(":ann!a@h PRIVMSG #vivar :" + std::string(5000, 'x') + "\n:irc 001 me :next\n");
  EXPECT_TRUE(client.Poll());
  ASSERT_EQ(client.calls.size(), 2u);
  EXPECT_EQ(client.calls[0], "OnChannelMessage(ann|" + std::string(511 - 25, 'x') + ")");
  EXPECT_EQ(client.calls[1], "OnMOTD(next)");
}

TEST(IrcClientPoll, ClosedPeerIsNotNoticed) {
  PairedClient client;
  client.Feed(":irc 001 me :hi\n");
  host_SocketClose(client.server);
  client.server = host_NoSocket;
  EXPECT_TRUE(client.Poll());
  EXPECT_TRUE(client.Poll());
  EXPECT_EQ(client.Joined(), "OnMOTD(hi)");
}
}  // namespace
