// The chat client against Debian's ngircd on loopback: login and welcome,
// joining "#vivar" with its topic, channel messages between two clients, a
// NOTICE heard by its sender, the server's PING answered, a nickname in use.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "net_peers.h"
#include "recording_irc_client.h"

namespace {
bool PollUntil(std::vector<RecordingIrcClient*> clients, RecordingIrcClient& who, const std::string& call,
               int ms = 8000, const std::string& orCall = std::string()) {
  for (int waited = 0; waited < ms; waited += 10) {
    for (RecordingIrcClient* c : clients) c->Poll();
    if (who.Saw(call) || (!orCall.empty() && who.Saw(orCall))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

bool SawPrefix(const RecordingIrcClient& c, const std::string& prefix) {
  for (const std::string& call : c.calls)
    if (call.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

class IrcNgircdNet : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Start()) << "ngircd did not start"; }

  bool Login(RecordingIrcClient& client, IrcLogin& login, const char* nick) {
    std::strcpy(login.nick, nick);
    std::strcpy(login.realname, "Vivar test");
    if (!client.Connect("127.0.0.1", server.Port(), &login)) return false;
    // The welcome ends with the message of the day.
    return PollUntil({&client}, client, "OnMOTDEnd(End of MOTD command\r)");
  }

  netpeers::IrcdPeer server;
};

TEST_F(IrcNgircdNet, LoginJoinMessagesAndNotice) {
  RecordingIrcClient alice, bob;
  IrcLogin aliceLogin, bobLogin;
  ASSERT_TRUE(Login(alice, aliceLogin, "alice"));
  EXPECT_TRUE(SawPrefix(alice, "OnMOTD(Welcome to the Internet Relay Network alice!"));
  EXPECT_TRUE(alice.Saw("OnMOTDStart(- irc.vivar.test message of the day\r)"));
  ASSERT_TRUE(Login(bob, bobLogin, "bob"));

  // Lower-case commands with bare line feeds: the server takes them.
  ASSERT_TRUE(alice.SendCommand("/join #vivar"));
  ASSERT_TRUE(PollUntil({&alice}, alice, "OnTopic(#vivar|Bonjour\r)"));
  ASSERT_TRUE(bob.SendCommand("/join #vivar"));
  ASSERT_TRUE(PollUntil({&bob}, bob, "OnTopic(#vivar|Bonjour\r)"));

  ASSERT_TRUE(bob.PrivMsg("#vivar", "salut tout le monde"));
  ASSERT_TRUE(PollUntil({&alice, &bob}, alice, "OnChannelMessage(bob|salut tout le monde\r)"));
  ASSERT_TRUE(alice.PrivMsg("#vivar", "100% d'accord"));
  ASSERT_TRUE(PollUntil({&alice, &bob}, bob, "OnChannelMessage(alice|100% d'accord\r)"));
  // The sender of a channel message does not get it back.
  EXPECT_FALSE(alice.Saw("OnChannelMessage(alice|100% d'accord\r)"));

  // The greeting the game sends: a NOTICE to itself, heard by itself.
  ASSERT_TRUE(alice.SendCommand("/notice alice logged"));
  ASSERT_TRUE(PollUntil({&alice, &bob}, alice, "OnNotice(alice|logged\r)")) << alice.Joined();

  // A private message comes through the same callback.
  ASSERT_TRUE(bob.PrivMsg("alice", "psst"));
  ASSERT_TRUE(PollUntil({&alice, &bob}, alice, "OnChannelMessage(bob|psst\r)"));

  // Unknown channel: an error numeric with its table text.
  ASSERT_TRUE(alice.PrivMsg("#nowhere", "hello"));
  ASSERT_TRUE(PollUntil({&alice}, alice, "OnErrorMessage(403|No such channel)", 8000,
                        "OnErrorMessage(401|No such nick/channel)"));

  alice.Disconnect();
  EXPECT_FALSE(alice.IsConnected());
}

TEST_F(IrcNgircdNet, ServerPingIsAnsweredAndTheLinkStaysUp) {
  RecordingIrcClient alice, bob;
  IrcLogin aliceLogin, bobLogin;
  ASSERT_TRUE(Login(alice, aliceLogin, "alice"));
  ASSERT_TRUE(Login(bob, bobLogin, "bob"));
  ASSERT_TRUE(alice.SendCommand("/join #vivar"));
  ASSERT_TRUE(bob.SendCommand("/join #vivar"));
  ASSERT_TRUE(PollUntil({&alice, &bob}, bob, "OnTopic(#vivar|Bonjour\r)"));
  // Idle for the server's ping time: it pings both, they answer.
  ASSERT_TRUE(PollUntil({&alice, &bob}, alice, "OnPing()", 15000));
  ASSERT_TRUE(PollUntil({&alice, &bob}, bob, "OnPing()", 15000));
  // Past the pong time (1 s) the link still carries messages.
  for (int i = 0; i < 150; ++i) {
    alice.Poll();
    bob.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(bob.PrivMsg("#vivar", "toujours la"));
  ASSERT_TRUE(PollUntil({&alice, &bob}, alice, "OnChannelMessage(bob|toujours la\r)"));
  EXPECT_TRUE(alice.IsConnected());
}

TEST_F(IrcNgircdNet, NicknameInUse) {
  RecordingIrcClient first, second;
  IrcLogin firstLogin, secondLogin;
  ASSERT_TRUE(Login(first, firstLogin, "vivarplayer01"));
  std::strcpy(secondLogin.nick, "vivarplayer01");
  ASSERT_TRUE(second.Connect("127.0.0.1", server.Port(), &secondLogin));
  ASSERT_TRUE(PollUntil({&first, &second}, second, "OnErrorMessage(433|Nickname is already in use)"));
}
}  // namespace
