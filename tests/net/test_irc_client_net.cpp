// The chat client against a scripted loopback server: the login lines, the
// texts of each sending operation, PING, lines split across polls, a 10 MB
// line dropped whole, a refused connection and the ident answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include "net/web_request.h"
#include "net_peers.h"
#include "recording_irc_client.h"

namespace {
using netpeers::ScriptedServer;

// Drives the client's connect, poll and disconnect over loopback TCP, with the client on the
// test's own thread and a scripted lambda playing the server at the same time. A script first
// reads the login lines, because the client sends them inside Connect, and what it saw comes back
// through a promise whose get also waits for the script to reach that point. The ident tests add a
// second connection, opened by the script towards the client while Connect is still running. The
// strings given here must fit the login's arrays, since strcpy checks no length.
void FillLogin(IrcLogin* login, const char* nick, const char* realname) {
  std::strcpy(login->nick, nick);
  std::strcpy(login->realname, realname);
}

TEST(IrcClientNet, LoginLinesWithAndWithoutPassword) {
  for (bool withPassword : {false, true}) {
    std::promise<std::vector<std::string>> got;
    ScriptedServer server([&](host_Socket s) {
      std::vector<std::string> lines;
      // The count has to match the login exactly: with a password and only two reads, the list
      // would hold PASS and USER and miss NICK.
      for (int i = 0; i < (withPassword ? 3 : 2); ++i) lines.push_back(ScriptedServer::ReadLine(s));
      got.set_value(lines);
    });
    RecordingIrcClient client;
    IrcLogin login;
    FillLogin(&login, "bob", "Bob le joueur");
    if (withPassword) std::strcpy(login.password, "secret");
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), &login));
    EXPECT_TRUE(client.IsConnected());
    EXPECT_EQ(client.Joined(), "OnConnect()");
    // Blocks until the script has read its last line, so the comparison below cannot run ahead of
    // the server.
    std::vector<std::string> lines = got.get_future().get();
    std::vector<std::string> expected = {"USER bob 0 * :Bob le joueur", "NICK bob"};
    // The password line must come before USER and NICK, hence the insertion at the front.
    if (withPassword) expected.insert(expected.begin(), "PASS secret");
    EXPECT_EQ(lines, expected);
    client.Disconnect();
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ(client.Joined(), "OnConnect() OnDisconnect()");
  }
}

TEST(IrcClientNet, TextsOfPrivMsgAndCommands) {
  std::promise<std::vector<std::string>> got;
  ScriptedServer server([&](host_Socket s) {
    std::vector<std::string> lines;
    // Six lines are USER, NICK and the four texts that go out below. The refused "hello" must add
    // none: if it did, it would land at index 5 and the check of the cut message would fail.
    for (int i = 0; i < 6; ++i) lines.push_back(ScriptedServer::ReadLine(s));
    got.set_value(lines);
  });
  RecordingIrcClient client;
  IrcLogin login;
  FillLogin(&login, "bob", "Bob");
  ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), &login));
  EXPECT_TRUE(client.PrivMsg("#vivar", "salut a tous"));
  EXPECT_TRUE(client.SendCommand("/join #vivar"));
  EXPECT_TRUE(client.SendCommand("/notice bob bob logged"));
  EXPECT_FALSE(client.SendCommand("hello"));  // not a command: nothing sent
  // An over-long message is cut so that its line stays within 512 bytes.
  EXPECT_TRUE(client.PrivMsg("#vivar", std::string(600, 'y').c_str()));
  std::vector<std::string> lines = got.get_future().get();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], "PRIVMSG #vivar :salut a tous");
  EXPECT_EQ(lines[3], "join #vivar");
  EXPECT_EQ(lines[4], "notice bob bob logged");
  // "PRIVMSG #vivar :" takes 16 characters, so 494 of the 600 remain and the line is 510 long, or
  // 511 with its line feed.
  EXPECT_EQ(lines[5], "PRIVMSG #vivar :" + std::string(510 - 16, 'y'));
}

TEST(IrcClientNet, PingIsAnsweredAndSplitLinesAreJoined) {
  std::promise<std::string> pong;
  // The server sends each piece once the client has read the one before, so
  // the client always sees a line cut in the middle, however loaded the
  // machine.
  std::promise<void> pieceRead[3];
  // The wait is bounded so that the script can still return when a failed ASSERT ends the test
  // before the promise is set. A promise gives its future only once, which is why each piece has
  // its own.
  auto await = [](std::promise<void>& p) {
    return p.get_future().wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  };
  const std::string ping = "PING :irc.test\r\n";
  // The first cut falls inside the word "bonjour" and the second inside the 001 line, so the
  // middle piece both completes one line and begins another.
  const std::string pieces[3] = {":ann!a@h PRIVMSG #vivar :bon", "jour\r\n:irc.test 001 bob :", "Welcome\r\n"};
  ScriptedServer server([&](host_Socket s) {
    // These two reads swallow USER and NICK, so that the next line read is the PONG.
    ScriptedServer::ReadLine(s);
    ScriptedServer::ReadLine(s);
    ScriptedServer::SendAll(s, ping);
    pong.set_value(ScriptedServer::ReadLine(s));
    for (int piece = 0; piece < 3; ++piece) {
      ScriptedServer::SendAll(s, pieces[piece]);
      if (!await(pieceRead[piece])) return;  // stays open until it is read
    }
  });
  RecordingIrcClient client;
  IrcLogin login;
  FillLogin(&login, "bob", "Bob");
  ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), &login));
  // Polls until the client has taken `total` bytes from the socket in all
  // (the poll that answers the PING may read on into the first piece).
  size_t taken = 0;
  // Counts bytes in taken, which lives outside the lambda, so bytes read early count towards later
  // totals. The PING is 16 bytes and the first piece 28: if one poll takes all 44, the wait for
  // the first piece returns at once. The cap on polls ends the wait if the bytes never come.
  auto pollUntilTaken = [&](size_t total) {
    for (int polls = 0; polls < 30000 && taken < total; ++polls) {
      client.Poll();
      taken += client.LastPoll().bytesRead;
      if (taken < total) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return taken >= total;
  };
  size_t total = ping.size();
  ASSERT_TRUE(pollUntilTaken(total));
  // Holds even if the first piece has already been read, as that piece contains no line feed and
  // so gives no callback yet.
  EXPECT_EQ(client.Joined(), "OnConnect() OnPing()");
  // ReadLine leaves out the line feed but keeps the carriage return, which the client sends back
  // as it came.
  EXPECT_EQ(pong.get_future().get(), "PONG :irc.test\r");
  // Entry 0 equals the state before any piece, because an unfinished line must stay silent. The
  // carriage returns remain in the texts since lines are cut at the line feed alone.
  const char* joinedAfter[3] = {"OnConnect() OnPing()", "OnConnect() OnPing() OnChannelMessage(ann|bonjour\r)",
                                "OnConnect() OnPing() OnChannelMessage(ann|bonjour\r) OnMOTD(Welcome\r)"};
  for (int piece = 0; piece < 3; ++piece) {
    total += pieces[piece].size();
    ASSERT_TRUE(pollUntilTaken(total)) << "piece " << piece;
    EXPECT_EQ(client.Joined(), joinedAfter[piece]) << "piece " << piece;
    // Lets the script send the next piece, only after the callbacks for this one have been
    // checked.
    pieceRead[piece].set_value();
  }
}

TEST(IrcClientNet, TenMegabyteLineIsDroppedWholeAndTheNextLineArrives) {
  ScriptedServer server([&](host_Socket s) {
    ScriptedServer::ReadLine(s);
    ScriptedServer::ReadLine(s);
    // The long line holds 10,485,760 x's, far more than one poll may read, so dropping it has to
    // carry on from poll to poll until its line feed turns up.
    ScriptedServer::SendAll(s, ":ann!a@h PRIVMSG #vivar :" + std::string(10 << 20, 'x') + "\r\n:irc 001 bob :next\r\n");
    // Stays until the client has read it all and gone.
    char c;
    while (host_SocketWait(s, false, 30000) > 0 && host_SocketRecv(s, &c, 1) > 0) {
    }
  });
  RecordingIrcClient client;
  IrcLogin login;
  FillLogin(&login, "bob", "Bob");
  ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), &login));
  size_t most = 0;
  for (int polls = 0; polls < 100000 && !client.Saw("OnMOTD(next\r)"); ++polls) {
    client.Poll();
    most = std::max(most, client.LastPoll().bytesRead);
    // A poll that spent its budget may have left bytes waiting, so the next one follows at once;
    // the pause is only for when the socket had run dry.
    if (!client.LastPoll().budgetSpent) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // No OnChannelMessage appears: not even a shortened part of the long line may be reported.
  EXPECT_EQ(client.Joined(), "OnConnect() OnMOTD(next\r)");
  EXPECT_LE(most, static_cast<size_t>(IrcClient::PollByteBudget));
  client.Disconnect();
}

TEST(IrcClientNet, AConnectionNeverTakenTimesOutLikeAWebRequest) {
  // A listener whose accept queue is full: the system drops further
  // connection requests, so a connect would wait for the system's retries.
  host_Socket listener = host_SocketCreateTcp4();
  ASSERT_EQ(host_SocketBind4(listener, netpeers::kLoopback, 0), 0);
  ASSERT_EQ(host_SocketListen(listener, 0), 0);
  const int port = host_SocketLocalPort(listener);
  std::vector<host_Socket> fillers;
  bool full = false;
  // How many connections a backlog of 0 still takes depends on the system, so the queue is filled
  // until one attempt fails within 300 ms. That failed socket is kept in the list too, so that it
  // gets closed at the end.
  while (!full && fillers.size() < 16) {
    host_Socket f = host_SocketCreateTcp4();
    full = host_SocketConnect4Timed(f, netpeers::kLoopback, port, 300) != 0;
    fillers.push_back(f);
  }
  ASSERT_TRUE(full) << "the listener kept taking connections";

  // This setting is shared with web requests and outlives the client, so it is put back to 0 right
  // after the attempt. Only EXPECT checks stand in between, and those do not leave the test early.
  doDivivivizSetRequestTimeout(0.5);
  RecordingIrcClient client;
  IrcLogin login;
  FillLogin(&login, "bob", "Bob");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(client.Connect("127.0.0.1", port, &login));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  doDivivivizSetRequestTimeout(0);
  // Not before the time-out, and well before the system's own give-up after
  // its SYN retries (over a minute on Linux), with room for a busy machine.
  EXPECT_GE(seconds, 0.45);
  EXPECT_LT(seconds, 30.0);
  EXPECT_FALSE(client.IsConnected());
  EXPECT_EQ(client.Joined(), "OnSocketError(5) OnDisconnect()");
  char text[128];
  // A refused connection gives the same callback code 5, so only this text shows that the attempt
  // timed out.
  NetSocket::LastErrorText(text, sizeof text);
  EXPECT_STREQ(text, "Connection timed out");
  for (host_Socket f : fillers) host_SocketClose(f);
  host_SocketClose(listener);
}

TEST(IrcClientNet, RefusedConnectionReportsAndDisconnects) {
  RecordingIrcClient client;
  IrcLogin login;
  FillLogin(&login, "bob", "Bob");
  EXPECT_FALSE(client.Connect("127.0.0.1", netpeers::FreeLoopbackPort(), &login));
  EXPECT_FALSE(client.IsConnected());
  EXPECT_EQ(client.Joined(), "OnSocketError(5) OnDisconnect()");
  // A failed connection must leave no host name behind.
  EXPECT_STREQ(client.Host(), "");
}

// The chat server's side: connects to the client's ident port, retrying
// until the client listens there.
host_Socket DialIdent(int identPort) {
  host_Socket ident = host_SocketCreateTcp4();
  // Each failed try gets a new socket, as one whose connect failed cannot be relied on for
  // another. With 200 tries 10 ms apart, the client has at least two seconds to start listening.
  for (int i = 0; i < 200 && host_SocketConnect4(ident, netpeers::kLoopback, identPort) != 0; ++i) {
    host_SocketClose(ident);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ident = host_SocketCreateTcp4();
  }
  return ident;
}

// The chat server connects back to the client's ident port during the login.
std::string IdentExchange(RecordingIrcClient& client, IrcLogin& login, const std::string& request, bool* connected,
                          bool closeAfterRequest = false) {
  // The same port goes into the login and to the script, so both sides agree on it. The caller
  // fills in the nick beforehand, and the user id if it wants one.
  int identPort = netpeers::FreeLoopbackPort();
  login.runIdentServer = 1;
  login.identPort = identPort;
  client.SetIdentBindAddress("127.0.0.1");
  std::promise<std::string> answer;
  ScriptedServer server([&](host_Socket s) {
    // The client sends its login lines before it serves ident, so reading them first tells the
    // script that the time to dial is near.
    ScriptedServer::ReadLine(s);
    ScriptedServer::ReadLine(s);
    host_Socket ident = DialIdent(identPort);
    ScriptedServer::SendAll(ident, request);
    if (closeAfterRequest) {
      host_SocketClose(ident);
      // The caller waits on this promise in either case, so it must be set even when no reply is
      // read.
      answer.set_value(std::string());
      return;
    }
    // Reads until the client closes or stays silent for 3 seconds, so the reply needs no line end
    // to count as complete.
    std::string text;
    char c;
    while (host_SocketWait(ident, false, 3000) > 0 && host_SocketRecv(ident, &c, 1) == 1) text.push_back(c);
    host_SocketClose(ident);
    answer.set_value(text);
  });
  *connected = client.Connect("127.0.0.1", server.Port(), &login);
  return answer.get_future().get();
}

TEST(IrcClientNet, IdentAnswerUsesTheNickOrTheGivenUserId) {
  {
    RecordingIrcClient client;
    IrcLogin login;
    FillLogin(&login, "bob", "Bob");
    bool connected = false;
    // The user id was left empty, so the nick takes its place. The reply repeats the request
    // without its line end.
    EXPECT_EQ(IdentExchange(client, login, "6193, 6665\r\n", &connected), "6193, 6665 : USERID : UNIX : bob");
    EXPECT_TRUE(connected);
    EXPECT_EQ(client.Joined(),
              "OnRunIdentServer() OnIdentRequest(6193, 6665) OnIdentReply(6193, 6665 : USERID : UNIX : bob) "
              "OnConnect()");
    // Connect writes the id it chose back into the caller's login.
    EXPECT_STREQ(login.identUserId, "bob");
  }
  {
    RecordingIrcClient client;
    IrcLogin login;
    FillLogin(&login, "averylongnick", "Bob");
    std::strcpy(login.identUserId, "jdoe");
    bool connected = false;
    // A given user id wins over the nick, and a carriage return alone is enough to end the
    // request.
    EXPECT_EQ(IdentExchange(client, login, "1, 2\r", &connected), "1, 2 : USERID : UNIX : jdoe");
    EXPECT_TRUE(connected);
  }
}

TEST(IrcClientNet, LostIdentPeerIsReported) {
  RecordingIrcClient client;
  IrcLogin login;
  FillLogin(&login, "bob", "Bob");
  bool connected = false;
  // The empty string comes from the script itself; what the client did shows in the checks below.
  EXPECT_EQ(IdentExchange(client, login, "6193, 66", &connected, true), "");
  // The peer closed without a carriage return: reported, and the login goes on.
  EXPECT_TRUE(connected);
  EXPECT_EQ(client.Joined(), "OnRunIdentServer() OnErrorLogMessage(Lost connection to ident server!) OnConnect()");
}
}  // namespace

namespace {
TEST(IrcClientNet, IdentReadErrorFailsTheLoginAndDisconnects) {
  RecordingIrcClient client;
  IrcLogin login;
  std::strcpy(login.nick, "bob");
  int identPort = netpeers::FreeLoopbackPort();
  login.runIdentServer = 1;
  login.identPort = identPort;
  client.SetIdentBindAddress("127.0.0.1");
  ScriptedServer server([&](host_Socket s) {
    ScriptedServer::ReadLine(s);
    ScriptedServer::ReadLine(s);
    host_Socket ident = DialIdent(identPort);
    ScriptedServer::SendAll(ident, "6193, 66");
    // Gives the client time to read the 8 bytes, so that the reset meets it waiting for the rest
    // of the request.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A reset makes the client's read fail instead of reporting the end of the stream. The log
    // text matches that of an orderly close, but here the login fails as well, with OnDisconnect
    // in place of OnConnect.
    host_SocketCloseReset(ident);
  });
  EXPECT_FALSE(client.Connect("127.0.0.1", server.Port(), &login));
  EXPECT_FALSE(client.IsConnected());
  EXPECT_EQ(client.Joined(), "OnRunIdentServer() OnErrorLogMessage(Lost connection to ident server!) OnDisconnect()");
}

TEST(IrcClientNet, IdentPortInUseIsReported) {
  // Exists only to hold a port, and must stay alive until Connect has tried to listen on it.
  netpeers::ScriptedServer taken([](host_Socket) {}, 0);
  ScriptedServer server([](host_Socket s) {
    ScriptedServer::ReadLine(s);
    ScriptedServer::ReadLine(s);
  });
  RecordingIrcClient client;
  IrcLogin login;
  std::strcpy(login.nick, "bob");
  login.runIdentServer = 1;
  login.identPort = taken.Port();
  client.SetIdentBindAddress("127.0.0.1");
  EXPECT_FALSE(client.Connect("127.0.0.1", server.Port(), &login));
  // OnRunIdentServer comes before the attempt to listen, so it is recorded even though that
  // attempt fails with code 6.
  EXPECT_EQ(client.Joined(), "OnRunIdentServer() OnSocketError(6) OnDisconnect()");
}
}  // namespace
