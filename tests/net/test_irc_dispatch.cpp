// Server lines and the callbacks they give; the PING pre-parse; error texts;
// what the base callbacks log.
#include <gtest/gtest.h>

#include <cstring>

#include "recording_irc_client.h"

namespace {
// Feeds single server lines straight to the parsers, with no socket, and checks the callbacks and
// the record they leave. Dispatch does the whole job for ordinary lines, while PING and NOTICE
// AUTH take two steps: ParseLine fills the record and HandlePing then acts on it, so that order
// must be kept. The helper here uses a new client and record for each line, so no case can lean on
// the one before, and it expects Dispatch to return true even for lines that call nothing. Later
// tests cover error texts, base logging, login defaults and use without a connection.
std::string DispatchOf(const std::string& line) {
  RecordingIrcClient client;
  IrcLineBuffer record;
  EXPECT_TRUE(client.Dispatch(line.c_str(), IrcClient::LineSize, &record));
  return client.Joined();
}

// One server line and the joined callbacks it must give; an empty calls means the line has to pass
// in silence.
struct LineCase {
  const char* line;
  const char* calls;
};

TEST(IrcDispatch, ServerLinesGiveTheirCallbacks) {
  // The rows also fix where each text starts. Number 322 keeps all that follows the nick, colon
  // included, while 332 splits channel from topic at the first colon, so "Bonjour: a tous" stays
  // whole. The PING row is silent because Dispatch leaves that answer to HandlePing.
  const LineCase cases[] = {
      {":nick!user@host.example PRIVMSG #chan :hello world", "OnChannelMessage(nick|hello world)"},
      {":nick!u@h PRIVMSG #vivar :hello world\r", "OnChannelMessage(nick|hello world\r)"},
      {":bob!b@h NOTICE bob :bob logged", "OnNotice(bob|bob logged)"},
      {":irc.example NOTICE * :*** server notice", "OnNotice(irc.example|*** server notice)"},
      {":irc.example 001 me :Welcome", "OnMOTD(Welcome)"},
      {":irc.example 002 me :Your host is irc.example", "OnMOTD(Your host is irc.example)"},
      {":irc.example 005 me :PREFIX CHANTYPES", "OnMOTD(PREFIX CHANTYPES)"},
      {":irc.example 372 me :- line of the day", "OnMOTD(- line of the day)"},
      {":irc.example 375 me :- irc.example message of the day", "OnMOTDStart(- irc.example message of the day)"},
      {":irc.example 376 me :End of MOTD command", "OnMOTDEnd(End of MOTD command)"},
      {":irc.example 321 me Channel :Users Name", "OnListStart(Channel :Users Name)"},
      {":irc.example 322 me #vivar 3 :Bonjour", "OnList(#vivar 3 :Bonjour)"},
      {":irc.example 323 me :End of LIST", "OnListEnd(End of LIST)"},
      {":irc.example 332 me #vivar :Bonjour", "OnTopic(#vivar|Bonjour)"},
      {":irc.example 332 me #vivar :Bonjour: a tous", "OnTopic(#vivar|Bonjour: a tous)"},
      {":irc.example 331 me #vivar :No topic", "OnNoTopic(#vivar)"},
      {":irc.example 371 me :info text", "OnInfo(info text)"},
      {":irc.example 374 me :End of INFO", "OnEndOfInfo(End of INFO)"},
      {":irc.example 381 me :You are now an IRC operator", "OnMOTD(You are now an IRC operator)"},
      {":irc.example 391 me irc.example :Saturday", "OnMOTD(rc.example :Saturday)"},
      {":irc.example 392 me :UserID Terminal Host", "OnUsersStart(UserID Terminal Host)"},
      {":irc.example 393 me :alice tty1 host", "OnUsers(alice tty1 host)"},
      {":irc.example 394 me :End of users", "OnUsersEnd(End of users)"},
      {":irc.example 395 me :Nobody logged in", "OnNoUsers(Nobody logged in)"},
      // Error numerics: their table text, and nothing else for the line.
      {":irc.example 433 * me :Nick in use", "OnErrorMessage(433|Nickname is already in use)"},
      {":irc.example 401 me ghost :No such nick", "OnErrorMessage(401|No such nick/channel)"},
      {":irc.example 403 me #nowhere :No such channel", "OnErrorMessage(403|No such channel)"},
      {":irc.example 421 me FOO :Unknown command", "OnErrorMessage(421|Unknown command)"},
      {":irc.example 451 * JOIN :You have not registered", "OnErrorMessage(451|You have not registered)"},
      {":irc.example 502 me :Cant change mode for other users", "OnErrorMessage(502|Cant change mode for other users)"},
      // An error numeric without a fourth word never reaches the check.
      {":irc.example 433 *", ""},
      // Lines that call nothing.
      {":bob!b@h JOIN #vivar", ""},
      {":bob!b@h JOIN :#vivar", ""},
      {":bob!b@h PART #vivar :bye", ""},
      {":bob!b@h QUIT :Client closed", ""},
      {":bob!b@h NICK :robert", ""},
      {":bob!b@h MODE #vivar +o bob", ""},
      {":irc.example 353 me = #vivar :me bob", ""},
      {":irc.example 366 me #vivar :End of NAMES list", ""},
      {":irc.example 999 me :odd numeric", ""},
      {"ERROR :Closing link", ""},
      {"PING :irc.example", ""},
      {"", ""},
      {":", ""},
  };
  for (const LineCase& c : cases) EXPECT_EQ(DispatchOf(c.line), c.calls) << c.line;
}

TEST(IrcDispatch, SlotsHoldPrefixCommandTargetAndRest) {
  RecordingIrcClient client;
  IrcLineBuffer record;
  // Slot 0 stops at the "!", so the user and host are gone. The text from the colon on stays in
  // one slot, with its double space kept.
  client.Dispatch(":nick!user@host PRIVMSG #chan :a b  c", IrcClient::LineSize, &record);
  EXPECT_STREQ(record.slots[0], "nick");
  EXPECT_STREQ(record.slots[1], "PRIVMSG");
  EXPECT_STREQ(record.slots[2], "#chan");
  EXPECT_STREQ(record.slots[3], ":a b  c");
  // Without a colon the line is split word by word. The first four words fill slots 0 to 3 and a
  // to j slots 4 to 13, so the last slot, 14, takes everything from k on.
  client.Dispatch(":srv MODE #c +o a b c d e f g h i j k l m n o p", IrcClient::LineSize, &record);
  EXPECT_EQ(record.count, IrcLineBuffer::SlotCount);
  EXPECT_STREQ(record.slots[3], "+o");
  EXPECT_STREQ(record.slots[14], "k l m n o p");
}

TEST(IrcDispatch, LongWordsAreCutToTheirSlot) {
  std::string line = ":srv PRIVMSG #c :" + std::string(2000, 'x');
  RecordingIrcClient client;
  IrcLineBuffer record;
  // The size passed is 2018, terminator included, so it does not limit the line; the cut comes
  // from the record's own raw buffer.
  client.Dispatch(line.c_str(), line.size() + 1, &record);
  ASSERT_EQ(client.calls.size(), 1u);
  // The raw copy keeps 511 characters; the text after ':' is what remains.
  EXPECT_EQ(std::strlen(record.raw), 511u);
  // ":srv PRIVMSG #c :" takes 17 of the 511 characters kept, which leaves 494 x's.
  EXPECT_EQ(client.calls[0], "OnChannelMessage(srv|" + std::string(511 - 17, 'x') + ")");
}

TEST(IrcParseLine, CommandAndSlotsOfThePingPreParse) {
  RecordingIrcClient client;
  IrcLineBuffer record;
  // The command is the first four characters of the line, and the slots are the words from the
  // first colon on.
  client.ParseLine("PING :irc.example\r", IrcClient::LineSize, &record);
  EXPECT_STREQ(record.command, "PING");
  EXPECT_EQ(record.count, 1);
  EXPECT_STREQ(record.slots[0], ":irc.example\r");

  // This command is the exception to the four characters and is kept whole. The five slots are
  // ":***", "Looking", "up", "your" and "hostname".
  client.ParseLine("NOTICE AUTH :*** Looking up your hostname", IrcClient::LineSize, &record);
  EXPECT_STREQ(record.command, "NOTICE AUTH");
  EXPECT_EQ(record.count, 5);
  EXPECT_STREQ(record.slots[1], "Looking");

  // With a prefix the first colon opens the line, so the command is just ":irc" and all four words
  // become slots.
  client.ParseLine(":irc.example 001 me :Welcome", IrcClient::LineSize, &record);
  EXPECT_STREQ(record.command, ":irc");
  EXPECT_EQ(record.count, 4);

  // No colon means no slots, yet the command is still the first four characters, space included.
  client.ParseLine("no colon here", IrcClient::LineSize, &record);
  EXPECT_STREQ(record.command, "no c");
  EXPECT_EQ(record.count, 0);

  client.ParseLine("PI", IrcClient::LineSize, &record);
  EXPECT_STREQ(record.command, "PI");

  // Words past the fifteenth start the last slot over.
  client.ParseLine(":a b c d e f g h i j k l m n o p q", IrcClient::LineSize, &record);
  // The line has 17 words. The first 15 fill the slots, then p and q each replace the last one,
  // and the count stays at 15. Dispatch differs here: it gathers the surplus words in its last
  // slot.
  EXPECT_EQ(record.count, 15);
  EXPECT_STREQ(record.slots[14], "q");
}

TEST(IrcHandlePing, PingAndNoticeAuth) {
  RecordingIrcClient client;
  IrcLineBuffer record;
  client.ParseLine("PING :irc.example", IrcClient::LineSize, &record);
  // Only the PING case has its return value checked; the NOTICE AUTH cases below are judged by
  // their callbacks.
  EXPECT_TRUE(client.HandlePing(&record));
  EXPECT_EQ(client.Joined(), "OnPing()");

  // The client is shared by all the steps, so its record is emptied before each new one.
  client.calls.clear();
  client.ParseLine("NOTICE AUTH :*** Looking up your hostname\r", IrcClient::LineSize, &record);
  client.HandlePing(&record);
  EXPECT_EQ(client.Joined(), "OnNoticeAuth(*** Looking up your hostname)");

  // A bare line feed line loses its last real character, as the server's
  // carriage return is expected there.
  client.calls.clear();
  client.ParseLine("NOTICE AUTH :*** Looking up your hostname", IrcClient::LineSize, &record);
  client.HandlePing(&record);
  EXPECT_EQ(client.Joined(), "OnNoticeAuth(*** Looking up your hostnam)");

  client.calls.clear();
  // With nothing after the colon there is no last character to drop, and the callback still comes,
  // with an empty text.
  client.ParseLine("NOTICE AUTH :", IrcClient::LineSize, &record);
  client.HandlePing(&record);
  EXPECT_EQ(client.Joined(), "OnNoticeAuth()");

  client.calls.clear();
  // The prefix makes the command ":irc", so this NOTICE is not taken for NOTICE AUTH and is left
  // to Dispatch.
  client.ParseLine(":irc.example NOTICE me :hi", IrcClient::LineSize, &record);
  client.HandlePing(&record);
  EXPECT_EQ(client.Joined(), "");
}

TEST(IrcErrorText, KnownUnknownAndBelowOne) {
  char text[64] = "untouched";
  EXPECT_TRUE(IrcClient::ErrorText(433, text, sizeof text));
  EXPECT_STREQ(text, "Nickname is already in use");
  EXPECT_TRUE(IrcClient::ErrorText(475, text, sizeof text));
  EXPECT_STREQ(text, "Cannot join channel, bad channel key (+k)");
  // A positive code missing from the table returns false but still writes a text. Codes below 1
  // return false and leave the buffer alone, as the "untouched" check shows.
  EXPECT_FALSE(IrcClient::ErrorText(400, text, sizeof text));
  EXPECT_STREQ(text, "Unknown error");
  std::strcpy(text, "untouched");
  EXPECT_FALSE(IrcClient::ErrorText(0, text, sizeof text));
  EXPECT_FALSE(IrcClient::ErrorText(-5, text, sizeof text));
  EXPECT_STREQ(text, "untouched");
  // A small buffer gets a cut, terminated text.
  char small[8];
  EXPECT_TRUE(IrcClient::ErrorText(481, small, sizeof small));
  // Eight bytes hold seven characters and the terminator.
  EXPECT_STREQ(small, "Permiss");
  int known = 0;
  // A null buffer of size 0 is allowed and asks only whether the code is known. Each true adds 1,
  // so a change to the number of known codes must change the total below.
  for (int code = 1; code < 1000; ++code) known += IrcClient::ErrorText(code, nullptr, 0);
  EXPECT_EQ(known, 44);
}

TEST(IrcChannelName, FirstCharacter) {
  EXPECT_TRUE(IrcClient::IsChannelName("#vivar"));
  EXPECT_TRUE(IrcClient::IsChannelName("&local"));
  EXPECT_FALSE(IrcClient::IsChannelName("vivar"));
  EXPECT_FALSE(IrcClient::IsChannelName(""));
  // Null counts as no channel name, just like the empty string, so callers need not test for it
  // first.
  EXPECT_FALSE(IrcClient::IsChannelName(nullptr));
}

TEST(IrcBaseCallbacks, LogNameAndTextWithoutFormatting) {
  // This has to be the plain client: the recording one overrides Log and the callbacks, so it
  // would print nothing.
  IrcClient client;
  IrcLineBuffer record;
  // Capturing must start before the first callback, as anything printed earlier would be missing
  // from the compared text.
  testing::internal::CaptureStdout();
  // The message must reach the log as an argument and not as a format string; otherwise "%s" and
  // "%n" would make the printing code use arguments that were never passed.
  client.Dispatch(":bob!b@h PRIVMSG #vivar :100% %s %n sure", IrcClient::LineSize, &record);
  client.Dispatch(":irc.example 433 * me :x", IrcClient::LineSize, &record);
  client.Dispatch(":irc.example 332 me #vivar :Bonjour", IrcClient::LineSize, &record);
  client.Dispatch(":irc.example 331 me #vivar :No topic", IrcClient::LineSize, &record);
  client.OnPing();
  client.OnDisconnect();
  client.OnRunIdentServer();
  int code = 5;
  client.OnSocketError(&code);
  // This code has no text and must log nothing, so the expected output ends with the line for code
  // 5.
  code = 42;
  client.OnSocketError(&code);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "OnChannelMessage: <bob> 100% %s %n sure\n"
            "OnErrorMessage: ERROR (433): Nickname is already in use\n"
            "OnTopic: Topic in #vivar is: Bonjour\n\n"
            "OnNoTopic: No topic is set in #vivar\n\n"
            "OnPing: PING? PONG!\n"
            "OnDisconnect: *** Disconnected\n"
            "OnRunIdentServer: Running Identd ...\n"
            "OnSocketError: *** Socket Error: Could not connect to host, connection refused.\n");
}

TEST(IrcLogin, ClearingSetsTheIdentDefaults) {
  IrcLogin login;
  EXPECT_EQ(login.identPort, 113);
  EXPECT_EQ(login.runIdentServer, 0);
  EXPECT_STREQ(login.nick, "");
  EXPECT_STREQ(login.password, "");
  // Both fields are moved off their defaults first, so the checks after Clear show that it really
  // resets them.
  std::strcpy(login.nick, "bob");
  login.identPort = 7;
  login.Clear();
  EXPECT_STREQ(login.nick, "");
  EXPECT_EQ(login.identPort, 113);
}

TEST(IrcClientState, NotConnectedAndBadArguments) {
  RecordingIrcClient client;
  EXPECT_FALSE(client.IsConnected());
  // Disconnecting without a connection must not report OnDisconnect.
  client.Disconnect();
  EXPECT_TRUE(client.calls.empty());  // nothing to disconnect
  IrcLogin login;
  // A null host reports code 1 and port 0 reports code 2, while a null login is refused without a
  // callback. Three refusals therefore give two entries, and no OnDisconnect since nothing was
  // opened.
  EXPECT_FALSE(client.Connect(nullptr, 6665, &login));
  EXPECT_FALSE(client.Connect("127.0.0.1", 0, &login));
  EXPECT_FALSE(client.Connect("127.0.0.1", 6665, nullptr));
  EXPECT_EQ(client.Joined(), "OnSocketError(1) OnSocketError(2)");
  EXPECT_FALSE(client.IsConnected());
  // Polling and sending without a connection do nothing harmful.
  EXPECT_TRUE(client.Poll());
  EXPECT_FALSE(client.PrivMsg("#vivar", "hello"));
  // Refused for its missing slash as well as for the missing connection; the next call has a valid
  // form, so there only the connection can be the cause.
  EXPECT_FALSE(client.SendCommand("hello"));
  EXPECT_FALSE(client.SendCommand("/join #vivar")) << "nothing went out";
}
}  // namespace
