// The chat client over a local socket pair (no network): the texts each
// sending operation builds, the PONG answer, lines kept across polls, an
// over-long line dropped whole, the poll's byte and time budgets, and a
// closed, broken or silent server noticed and disconnected.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/posix/host_socket.h"
#include "recording_irc_client.h"

namespace {
// A client whose server link is one end of a socket pair; the test is the server.
class PairedClient : public RecordingIrcClient {
 public:
  PairedClient() {
    host_Socket pair[2];
    if (host_SocketPair(pair)) {
      ConnectedThrough(pair[0]);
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

TEST(IrcClientPoll, LineLongerThanTheBufferIsDroppedWhole) {
  // The longest line kept: 511 bytes before its line feed.
  const std::string head = ":ann!a@h PRIVMSG #vivar :";
  const std::string longest = std::string(511 - head.size(), 'k');
  struct Case {
    size_t length;  // of the over-long line's text
    bool split;     // fed across polls
  } cases[] = {{512 - head.size(), false}, {5000, false}, {5000, true}, {200000, true}};
  for (const Case& c : cases) {
    PairedClient client;
    client.SetPollBudget(1 << 20, 1.0);
    const std::string bytes = head + std::string(c.length, 'x') + "\n:irc 001 me :next\n" + head + longest + "\n";
    const size_t step = c.split ? 3000 : bytes.size();
    for (size_t at = 0; at < bytes.size(); at += step) {
      client.Feed(bytes.substr(at, step));
      EXPECT_TRUE(client.Poll());
    }
    EXPECT_EQ(client.Joined(), "OnMOTD(next) OnChannelMessage(ann|" + longest + ")") << c.length;
    EXPECT_TRUE(client.IsConnected());
  }
}

TEST(IrcClientPoll, APollSpendsAtMostItsBytesAndTime) {
  // A flood of short lines, all waiting before the first poll.
  std::string flood;
  for (int i = 0; i < 2000; ++i) flood += ":ann!a@h PRIVMSG #vivar :line " + std::to_string(i) + "\n";
  struct Case {
    size_t bytes;
    double seconds;
    size_t maxBytes;  // per poll
    int maxLines;     // per poll, 0 for no bound
  } cases[] = {
      {1000, 1.0, 1000, 0},
      {IrcClient::PollByteBudget, 1.0, IrcClient::PollByteBudget, 0},
      {1 << 20, 0.0, IrcClient::InboxSize, 1},  // no time: one line a poll
  };
  for (const Case& c : cases) {
    PairedClient client;
    client.Feed(flood);
    client.SetPollBudget(c.bytes, c.seconds);
    int polls = 0;
    size_t total = 0;
    while (client.calls.size() < 2000 && polls < 5000) {
      EXPECT_TRUE(client.Poll());
      ++polls;
      const IrcPollStats& last = client.LastPoll();
      EXPECT_LE(last.bytesRead, c.maxBytes);
      if (c.maxLines) EXPECT_LE(last.linesHandled, c.maxLines);
      if (client.calls.size() < 2000) EXPECT_TRUE(last.budgetSpent) << "stopped with lines waiting";
      total += last.bytesRead;
    }
    ASSERT_EQ(client.calls.size(), 2000u) << c.bytes;
    EXPECT_EQ(client.calls.back(), "OnChannelMessage(ann|line 1999)");
    EXPECT_EQ(total, flood.size());
    EXPECT_GT(polls, 1);
  }
}

TEST(IrcClientPoll, DefaultBudgetStopsAFloodWithinItsBytes) {
  PairedClient client;
  std::string flood;
  while (flood.size() < 3 * IrcClient::PollByteBudget) flood += ":ann!a@h PRIVMSG #vivar :flood\n";
  client.Feed(flood);
  EXPECT_TRUE(client.Poll());
  EXPECT_LE(client.LastPoll().bytesRead, static_cast<size_t>(IrcClient::PollByteBudget));
  EXPECT_TRUE(client.LastPoll().budgetSpent);
}

TEST(IrcClientPoll, ClosedOrBrokenPeerIsNoticed) {
  struct Case {
    bool reset;
    const char* log;
  } cases[] = {{false, "OnErrorLogMessage(Connection closed by the server!)"},
               {true, "OnErrorLogMessage(Lost connection to the server!)"}};
  for (const Case& c : cases) {
    PairedClient client;
    client.Feed(":irc 001 me :hi\n");
    EXPECT_TRUE(client.Poll());
    if (c.reset) {
      // Unread bytes in the server's end make its close a reset.
      EXPECT_TRUE(client.PrivMsg("#vivar", "unread"));
      host_SocketCloseReset(client.server);
    } else {
      host_SocketClose(client.server);
    }
    client.server = host_NoSocket;
    EXPECT_TRUE(client.Poll());
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ(client.Joined(), std::string("OnMOTD(hi) ") + c.log + " OnDisconnect()");
    EXPECT_FALSE(client.PrivMsg("#vivar", "after")) << "nothing goes out on a closed link";
  }
}

TEST(IrcClientPoll, LineThatCannotGoOutIsReportedAndTheLinkDropped) {
  PairedClient client;
  host_SocketClose(client.server);
  client.server = host_NoSocket;
  // The first send may still reach the system's buffer; the next fails.
  bool sent = true;
  for (int i = 0; i < 3 && sent; ++i) sent = client.PrivMsg("#vivar", "hello");
  EXPECT_FALSE(sent);
  EXPECT_FALSE(client.IsConnected());
  EXPECT_TRUE(client.Saw("OnDisconnect()"));
}

TEST(IrcClientPoll, SilentServerGetsAPingThenIsDropped) {
  PairedClient client;
  client.SetKeepAlive(0.05, 0.1);
  // Polls (as frames do) until the client has sent something.
  std::string sent;
  for (int i = 0; i < 1000 && sent.empty(); ++i) {
    EXPECT_TRUE(client.Poll());
    sent = client.Sent();
  }
  EXPECT_EQ(sent, "PING :\n");
  EXPECT_TRUE(client.IsConnected());
  // An answer counts as a sign of life: the watch starts over.
  client.Feed(":irc PONG irc :x\n");
  EXPECT_TRUE(client.Poll());
  for (int i = 0; i < 1000 && client.IsConnected(); ++i) {
    EXPECT_TRUE(client.Poll());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(client.IsConnected());
  EXPECT_EQ(client.Sent(), "PING :\n") << "one more PING before giving up";
  EXPECT_EQ(client.Joined(), "OnErrorLogMessage(The server has not answered for too long: disconnected.) OnDisconnect()");
}

TEST(IrcClientPoll, AfterAStallThePingGetsItsTimeBeforeTheDrop) {
  PairedClient client;
  client.SetKeepAlive(0.05, 0.5);
  // The frames stood still past the PING and the drop times together.
  const double start = IrcClient::Clock();
  while (IrcClient::Clock() - start < 0.6) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(client.Poll());
  EXPECT_TRUE(client.Poll());
  EXPECT_TRUE(client.IsConnected()) << "dropped before the server could answer";
  EXPECT_EQ(client.Sent(), "PING :\n");
}
}  // namespace
