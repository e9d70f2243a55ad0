// Every command of the vocabulary against the local web service, in the forms
// the login, nickname, rankings, statistics, lobby and network game send.
#include <cstring>

#include "core/codecs/base64.h"
#include "web_service_fixture.h"

namespace {
// The tests send text commands to a local service: F fills in a format, Value demands a successful
// reply and returns it, Refused demands an error reply, and Sql wraps a statement in the query
// command. Order matters within a test, since later reads check what earlier writes left behind.
// This template takes an identifier, a name, a date and a fourth text, in that order, and fixes
// the rest of the eighteen values. A value's position is its column index counted from 0, so the
// score is index 6.
const char* kInsertPlayer =
    "INSERT INTO players3 VALUES('%s','%s','1','1','1','1','0','0','0','%s','0.0.0.0','01-01-1970','0','0','%s','0','0',"
    "'0')";
// Takes the same four arguments as the login form and differs only in its last two values, '1'
// instead of '0'. An insert with the wrong number of values is refused, so a column added to
// players3 must be added to both templates.
const char* kInsertPlayerFromNickname =
    "INSERT INTO players3 VALUES('%s','%s','1','1','1','1','0','0','0','%s','0.0.0.0','01-01-1970','0','0','%s','0','1',"
    "'1')";

TEST_F(WebServiceTest, PingTextsAndVersion) {
  Value("ping");
  // The service writes the year first here, while the dates stored in the player and statistics
  // rows put the day first.
  EXPECT_EQ(Value("doDivivivizGetTextFromSQL(Today)"), LocalDate("%Y-%m-%d"));
  EXPECT_EQ(Value("doDivivivizGetTextFromSQL(regies)"), "no");
  EXPECT_EQ(Value("doDivivivizGetTextFromSQL(countClics)"), "no");
  for (const char* key : {"website", "androidsite", "itunessite", "paypal"})
    EXPECT_EQ(Value(F("doDivivivizGetTextFromSQL(%s)", key)), "") << key;
  EXPECT_EQ(Value("doDivivivizGetTextFromSQL(connexions)"), "0");
  Refused("doDivivivizGetTextFromSQL(password)");
  // The comma after the column must stay even when no condition follows: the same command without
  // its third argument is among the refused forms in the last fixture test.
  EXPECT_EQ(Value("doDivivivizGetEntrySQL(version,broadcast,)"), "");
  // The arguments are table, column index and row index, both counted from 0. The table has a
  // single row, so row 1 below is refused rather than answered with an empty text.
  EXPECT_EQ(Value("doDivivivizGetEntryFromIndexSQL(version,0,0)"), "531");
  EXPECT_EQ(Value("doDivivivizGetEntryFromIndexSQL(version,1,0)"), "0");
  Refused("doDivivivizGetEntryFromIndexSQL(version,0,1)");
}

// Plays a first login in order: clear old rows, look the name up, insert the player when the
// look-up fails, then roll the daily counters. Each step relies on the one before, because the
// refused look-up is the signal to insert and the roll copies values out of the new row before it
// resets them.
TEST_F(WebServiceTest, LoginCreatesThePlayerAndRollsTheDailyCounters) {
  const std::string id = "WIN00:1a:2b:3c:4d:5e";
  const std::string where = F("where id='%s'", id.c_str());
  const std::string today = LocalDate("%d-%m-%Y");
  // Stale rows of the player go first; deleting nothing is fine.
  Value(F("doDivivivizDeleteSingleEntrySQL(%s,identifier='%s')", "game", id.c_str()));
  // The lobby keeps its host in identifier0 while the game table uses identifier, hence the two
  // conditions. Both deletes match nothing in this fresh database and must still be answered as
  // successes.
  Value(F("doDivivivizDeleteSingleEntrySQL(%s,identifier0='%s')", "lobby", id.c_str()));
  // No row yet: the name look-up fails, which makes the login insert it.
  Refused(F("doDivivivizGetEntrySQL(players3,name,%s)", where.c_str()));
  Sql(F(kInsertPlayer, id.c_str(), "Zoe", today.c_str(), "00:1a:2b:3c:4d:5e"));
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(players3,name,%s)", where.c_str())), "Zoe");
  // The same identifier cannot be inserted twice.
  Refused(F("doDivivivizSqlQuery(%s)", F(kInsertPlayer, id.c_str(), "Zoe", today.c_str(), "x").c_str()));

  // Daily counters: the stored date differs from today, so they roll.
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(players3,curDate,%s)", where.c_str())), "0");
  // The "0" is the curDate value read just above, moved into lastDate before curDate is
  // overwritten with today's date.
  Sql(F("UPDATE players3 SET lastDate = '%s' %s", "0", where.c_str()));
  // The current values have to be read and stored in the last* columns before the resets below.
  // With the reset first, lastTime would receive 0 instead of the time of the previous day.
  std::string curTime = Value(F("doDivivivizGetEntrySQL(players3,curTime,%s)", where.c_str()));
  Sql(F("UPDATE players3 SET lastTime = '%s' %s", curTime.c_str(), where.c_str()));
  // lastClick is filled from clicked, not from curClick, so the two click columns are not
  // interchangeable.
  std::string clicked = Value(F("doDivivivizGetEntrySQL(players3,clicked,%s)", where.c_str()));
  Sql(F("UPDATE players3 SET lastClick = '%s' %s", clicked.c_str(), where.c_str()));
  Sql(F("UPDATE players3 SET curDate = '%s' %s", today.c_str(), where.c_str()));
  Sql(F("UPDATE players3 SET curTime = '0' %s", where.c_str()));
  Sql(F("UPDATE players3 SET curClick = '0' %s", where.c_str()));
  Sql(F("UPDATE players3 SET clicked = '0' %s", where.c_str()));
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(players3,curDate,%s)", where.c_str())), today);
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(players3,curClick,%s)", where.c_str())), "0");

  // The support screen's click, then the ad-click counter.
  Sql(F("UPDATE players3 SET curClick = '1' %s", where.c_str()));
  Sql(F("UPDATE players3 SET clicked = '1' %s", where.c_str()));
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(players3,clicked,%s)", where.c_str())), "1");
  // Still 0, because lastClick was copied while clicked was 0; setting clicked to 1 afterwards
  // does not reach it until another roll.
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(players3,lastClick,%s)", where.c_str())), "0");
}

// The nickname screen uses the refused look-up to tell a new player from a known one: insert in
// the first case, rename in the second. A rename touches the name alone, so level and curClick
// still hold what the insert gave them.
TEST_F(WebServiceTest, NicknameScreenRenamesOrCreates) {
  const std::string where = F("where id='%s'", "WIN11:22:33:44:55:66");
  Refused(F("doDivivivizGetEntrySQL(players3,%s,%s)", "name", where.c_str()));
  Sql(F(kInsertPlayerFromNickname, "WIN11:22:33:44:55:66", "Anna", "12-12-2026", "11:22:33:44:55:66"));
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(players3,%s,%s)", "name", where.c_str())), "Anna");
  Sql(F("UPDATE players3 SET name = '%s' %s", "Anne-Marie", where.c_str()));
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(players3,%s,%s)", "name", where.c_str())), "Anne-Marie");
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(players3,%s,%s)", "level", where.c_str())), "1");
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(players3,%s,%s)", "curClick", where.c_str())), "1");
  // A nickname with a quote breaks the statement: refused, nothing changes.
  Refused(F("doDivivivizSqlQuery(UPDATE players3 SET name = '%s' %s)", "O'Neil", where.c_str()));
  // Reads the name again to show that the refused update had no partial effect.
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(players3,%s,%s)", "name", where.c_str())), "Anne-Marie");
}

// Covers the end of a game in three stages: the global stats row, today's row of the date table,
// then the players' rows and the ranking built from them. The ranking checks depend on the
// reordering statement that comes after the last score is written.
TEST_F(WebServiceTest, EndOfGameStatisticsAndRankings) {
  const std::string today = LocalDate("%d-%m-%Y");
  const std::string todayWhere = F("where today='%s'", today.c_str());
  // The global row and today's row exist from the start.
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(stats,%s,%s)", "played", "")), "0");
  EXPECT_EQ(Value("doDivivivizGetEntryFromIndexSQL(stats,0,0)"), "0");
  // An update of stats needs no condition, and its numbers may stand without quotes. The same
  // statement shape on players3, with no condition, is refused.
  Sql(F("UPDATE stats SET started = %d", 1));
  Sql(F("UPDATE stats SET played = %d", 7));
  Sql(F("UPDATE stats SET avtime = %d", 640));
  // Reading by index ties positions to names: column 0 returns the value written to started and
  // column 1 the one written to played.
  EXPECT_EQ(Value("doDivivivizGetEntryFromIndexSQL(stats,0,0)"), "1");
  EXPECT_EQ(Value("doDivivivizGetEntryFromIndexSQL(stats,1,0)"), "7");
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(stats,%s,%s)", "avtime", "")), "640");
  for (const char* column : {"soloplayed", "reseauplayed", "solostarted", "reseaustarted", "win", "linux", "android",
                             "ios", "mac", "WP8"}) {
    EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(date,%s,%s)", column, todayWhere.c_str())), "0") << column;
    // The inner F builds the assignment, for example win='1', and the outer one places it before
    // the condition. Its temporary string lives until the end of the whole expression, so passing
    // c_str() on is valid here.
    Sql(F("UPDATE date SET %s %s", F("%s='%d'", column, 1).c_str(), todayWhere.c_str()));
    EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(date,%s,%s)", column, todayWhere.c_str())), "1") << column;
  }
  // A condition that matches no row is refused rather than answered with 0, so a caller can tell a
  // missing day from an unused counter.
  Refused(F("doDivivivizGetEntrySQL(date,%s,%s)", "win", "where today='01-01-1999'"));

  // Four players; the statistics write each column of the winner's row.
  const char* ids[] = {"WINa", "LINUXb", "ANDc", "IOSd"};
  const char* names[] = {"Alain", "Berthe", "Chloe", "Denis"};
  // The scores are out of order on purpose for the ranking below. ANDc starts lowest with 80 and
  // is raised to 6000 later, which gives 6000, 5000, 777, 120 once sorted.
  const int scores[] = {120, 5000, 80, 777};
  for (int i = 0; i < 4; ++i) {
    // The four rows share the date and the fourth text and are all accepted, while the login test
    // shows that a repeated identifier is not.
    Sql(F(kInsertPlayer, ids[i], names[i], today.c_str(), "aa:bb:cc:dd:ee:ff"));
    Sql(F("UPDATE players3 SET score = '%d' %s", scores[i], F("where id='%s'", ids[i]).c_str()));
  }
  const std::string where = F("where id='%s'", "ANDc");
  Sql(F("UPDATE players3 SET played = '%d' %s", 2, where.c_str()));
  // The two spaces before the condition belong to the format being tested, and the service has to
  // accept them.
  Sql(F("UPDATE players3 SET ratioA = '%f'  %s", 0.5, where.c_str()));
  Sql(F("UPDATE players3 SET ratioD = '%f' %s", 0.25, where.c_str()));
  Sql(F("UPDATE players3 SET score = '%d' %s", 6000, where.c_str()));
  Sql(F("UPDATE players3 SET level = '%d' %s", 2, where.c_str()));
  Sql(F("UPDATE players3 SET time = '%f' %s", 812.5, where.c_str()));
  Sql(F("UPDATE players3 SET curTime = '%f' %s", 12.25, where.c_str()));
  // Values come back as the text that was written. %f prints six decimals, so 0.5 is compared as
  // "0.500000"; a reply of "0.5" would fail.
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(players3,%s,%s)", "ratioA", where.c_str())), "0.500000");
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(players3,%s,%s)", "time", where.c_str())), "812.500000");
  // The positions checked below are those of the stored rows, so this has to run after the last
  // score update. Before it, ANDc stands third, in the order of insertion.
  Sql("ALTER TABLE players3 ORDER BY score DESC");

  // The rankings: the stored order is by score, so a row's position is its rank.
  EXPECT_EQ(Value(F("doDivivivizGetSingleEntryIndexSQL(players3,0,%s)", "ANDc")), "0");
  // The 0 picks the column to search and the reply is the row's position: 777 comes after 6000 and
  // 5000, hence 2. IOSd was inserted fourth, so the expected value also shows that the rows moved.
  EXPECT_EQ(Value(F("doDivivivizGetSingleEntryIndexSQL(players3,0,%s)", "IOSd")), "2");
  // An identifier that is not found is a successful reply of -1, unlike a look-up with a
  // condition, which is refused when nothing matches.
  EXPECT_EQ(Value(F("doDivivivizGetSingleEntryIndexSQL(players3,0,%s)", "nobody")), "-1");
  const char* top[][3] = {{"ANDc", "Chloe", "6000"}, {"LINUXb", "Berthe", "5000"}, {"IOSd", "Denis", "777"}};
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(Value(F("doDivivivizGetEntryFromIndexSQL(players3,0,%d)", row)), top[row][0]);
    EXPECT_EQ(Value(F("doDivivivizGetEntryFromIndexSQL(players3,1,%d)", row)), top[row][1]);
    EXPECT_EQ(Value(F("doDivivivizGetEntryFromIndexSQL(players3,6,%d)", row)), top[row][2]);
  }
  // Four players occupy rows 0 to 3, so 4 is the first index past the end.
  Refused(F("doDivivivizGetEntryFromIndexSQL(players3,0,%d)", 4));
  // The reordered rows kept every column.
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(players3,%s,%s)", "curTime", where.c_str())), "12.250000");
}

// Follows one table from its creation through seating, readiness and a guest leaving to the game
// row that replaces it. A second host's row stays in the lobby throughout, so that positions in
// the list can be checked before and after the first row goes.
TEST_F(WebServiceTest, LobbyTableFromCreationToStart) {
  const char* host = "WINhost";
  // Update and delete commands take the bare condition, while the reading command wants the word
  // where in front of it, so the same test is kept in two forms.
  const std::string key = F("identifier0='%s'", host);
  const std::string where = F("where identifier0='%s'", host);
  // The players are run together without separators: "0x00003P" is the identifier 0x0000 followed
  // by the start of player 3. The text numbers its players from 1, while the identifier, time and
  // ready columns count from 0.
  const std::string waiting = F("M4" "1P%sID%s2PnoneID0x00003PnoneID0x00004PnoneID0x0000", "Hote", host);
  // The host's identifier is passed twice, once for the text and once for the identifier0 column
  // that later commands use to find the row. Thirteen values are needed: the text, four
  // identifiers, then time0, here 12.5, and seven zeros.
  Value(F("doDivivivizCreateSingleEntrySQL(%s,%s)", "lobby",
          F("'M41P%sID%s2PnoneID0x00003PnoneID0x00004PnoneID0x0000','%s','free','free','free','%f','0','0','0','0','0',"
            "'0','0'",
            "Hote", host, host, 12.5)
              .c_str()));
  // A second table of another host, listed after the first.
  Value(F("doDivivivizCreateSingleEntrySQL(%s,%s)", "lobby",
          "'P5001POtherIDWINother2PnoneID0x00003PnoneID0x00004PnoneID0x0000','WINother','free','free','free','3.0',"
          "'0','0','0','0','0','0','0'"));
  // Two values for a thirteen-column row: the count must match exactly.
  Refused(F("doDivivivizCreateSingleEntrySQL(%s,%s)", "lobby", "'too','few'"));

  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(%s,%s,%s)", "lobby", "waiting", where.c_str())), waiting);
  // The same read with WHERE in capitals; both spellings are accepted.
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(%s,waiting,%s)", "lobby", F("WHERE identifier0='%s'", host).c_str())),
            waiting);
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(%s,%s,%s)", "lobby", "time0", where.c_str())), "12.500000");
  // The list of tables by position.
  EXPECT_EQ(Value(F("doDivivivizGetSingleEntryIndexSQL(%s,1,%s)", "lobby", "WINother")), "1");
  EXPECT_EQ(Value(F("doDivivivizGetEntryFromIndexSQL(%s,0,%d)", "lobby", 0)), waiting);
  // Two tables are listed, at rows 0 and 1, so row 2 is refused. A reader of the list can stop at
  // the first refusal.
  Refused(F("doDivivivizGetEntryFromIndexSQL(%s,0,%d)", "lobby", 2));

  // A guest takes seat 1, the host puts robots in seats 2 and 3.
  for (int seat = 0; seat < 4; ++seat) {
    std::string id = Value(F("doDivivivizGetEntrySQL(%s,%s,%s)", "lobby", F("identifier%d", seat).c_str(),
                             where.c_str()));
    EXPECT_EQ(id, seat == 0 ? host : "free") << seat;
  }
  // The guest becomes player 2 of the text, which is seat 1 in the columns.
  const std::string seated = F("M41P%sID%s2P%sID:%s3PnoneID0x00004PnoneID0x0000", "Hote", host, "Guest", "LINUXg");
  // Seating takes three separate updates, for the text, the time and the identifier. All three
  // find the row through the host's identifier0, which therefore must not change while the table
  // exists.
  Value(F("doDivivivizUpdateSingleEntrySQL(%s,%s,%s)", "lobby", F("waiting='%s'", seated.c_str()).c_str(), key.c_str()));
  Value(F("doDivivivizUpdateSingleEntrySQL(%s,%s,%s)", "lobby", F("time%d='%f'", 1, 20.0).c_str(), key.c_str()));
  Value(F("doDivivivizUpdateSingleEntrySQL(%s,%s,%s)", "lobby", F("identifier%d='%s'", 1, "LINUXg").c_str(),
          key.c_str()));
  for (int seat = 2; seat <= 3; ++seat) {
    // Robots are stored as their negated seat in hexadecimal. With a 32-bit int, -2 prints as
    // 0xfffffffe and -3 as 0xfffffffd.
    Value(F("doDivivivizUpdateSingleEntrySQL(%s,%s,%s)", "lobby", F("identifier%d='0x%x'", seat, -seat).c_str(),
            key.c_str()));
    // Robot heartbeats address a row by its robot seat: they reach no row here.
    Value(F("doDivivivizUpdateSingleEntrySQL(%s,%s,%s)", "lobby", F("time%d='%f'", seat, 21.0).c_str(),
            F("identifier%d='%s'", seat, host).c_str()));
  }
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(%s,%s,%s)", "lobby", "identifier3", where.c_str())), "0xfffffffd");
  // time2 keeps the 0 it was created with although 21.0 was sent, since the condition looked for
  // the host in identifier2. An update that matches no row is still answered as a success.
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(%s,%s,%s)", "lobby", "time2", where.c_str())), "0");
  for (int seat = 0; seat < 2; ++seat)
    Value(F("doDivivivizUpdateSingleEntrySQL(%s,%s,%s)", "lobby", F("ready%d='%d'", seat, 1).c_str(), key.c_str()));
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(%s,%s,%s)", "lobby", "ready1", where.c_str())), "1");
  // The guest leaves: its seat is freed.
  Value(F("doDivivivizUpdateSingleEntrySQL(%s,%s,%s)", "lobby", F("identifier%d='free'", 1).c_str(), key.c_str()));
  // Leaving is also spread over several updates: freeing the identifier does not clear the seat's
  // time or its ready mark, so each is reset on its own.
  Value(F("doDivivivizUpdateSingleEntrySQL(%s,%s,%s)", "lobby", F("time%d='0'", 1).c_str(), key.c_str()));
  Value(F("doDivivivizUpdateSingleEntrySQL(%s,%s,%s)", "lobby", F("ready%d='0'", 1).c_str(), key.c_str()));
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(%s,%s,%s)", "lobby", "identifier1", where.c_str())), "free");

  // Start: the game row is made, the lobby row goes.
  Refused(F("doDivivivizGetEntrySQL(%s,%s,%s)", "game", "playing", F("where identifier='%s'", host).c_str()));
  // The game row takes over the final seated text and the host's identifier, followed by the data
  // text and four times at 0. It is written before the lobby row is deleted, so the table can be
  // found in one place or the other at every moment.
  Value(F("doDivivivizSqlQuery(INSERT INTO %s VALUES('%s','%s','%s','0','0','0','0'))", "game", seated.c_str(), host,
          "QUJD"));
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(%s,%s,%s)", "game", "playing", F("where identifier='%s'", host).c_str())),
            seated);
  Value(F("doDivivivizDeleteSingleEntrySQL(%s,%s)", "lobby", key.c_str()));
  Refused(F("doDivivivizGetEntrySQL(%s,%s,%s)", "lobby", "waiting", where.c_str()));
  // With the first row gone, the other host's table moves from position 1 to 0. A position is only
  // good until the next deletion, whereas an identifier keeps pointing at the same table.
  EXPECT_EQ(Value(F("doDivivivizGetSingleEntryIndexSQL(%s,1,%s)", "lobby", "WINother")), "0");
  Value(F("doDivivivizDeleteSingleEntrySQL(%s,%s)", "game", F("identifier='%s'", host).c_str()));
  Refused(F("doDivivivizGetEntrySQL(%s,%s,%s)", "game", "playing", F("where identifier='%s'", host).c_str()));
}

// Stores a full game record and the four heartbeat times in one game row. The record must come
// back byte for byte, and the row must be reachable both by the host's identifier and by its
// session text.
TEST_F(WebServiceTest, NetworkGameRecordAndHeartbeats) {
  const char* host = "WINhost";
  const std::string session = "M101PHoteIDWINhost2PGuestID:LINUXg3PROBOT1ID:0xfffffffe4PROBOT2ID:0xfffffffd";
  // A whole game record travels as base64: 5,079 bytes, 6,772 characters.
  std::vector<unsigned char> record(5079);
  // The step of 7 is odd, so the low byte runs through all 256 values before it repeats: 3, 10, 17
  // and so on, with 255 at index 36 and 6 after it.
  for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<unsigned char>(i * 7 + 3);
  record[5078] = 231;
  // One element more than the encoded length leaves room for the terminator that strlen relies on
  // below.
  std::vector<char> text(vrBase64EncodedLength(5079) + 1);
  vrBase64Encode(text.data(), record.data(), 5079);
  // 5079 is 3 times 1693, so the text is 1693 groups of 4 characters, 6772, with no padding at the
  // end.
  ASSERT_EQ(std::strlen(text.data()), 6772u);
  Value(F("doDivivivizSqlQuery(INSERT INTO %s VALUES('%s','%s','%s','0','0','0','0'))", "game", session.c_str(), host,
          "AAAA"));
  // The longest command of these tests. F cuts its result at 16383 characters, so a much larger
  // record would be shortened before it was sent.
  Value(F("doDivivivizSqlQuery(UPDATE %s SET data='%s' WHERE identifier='%s')", "game", text.data(), host));
  std::string back = Value(F("doDivivivizGetEntrySQL(%s,data,%s)", "game", F("WHERE identifier='%s'", host).c_str()));
  EXPECT_EQ(back, text.data());
  std::vector<unsigned char> decoded(5079);
  EXPECT_EQ(vrBase64Decode(decoded.data(), back.c_str(), 5079), 5079u);
  EXPECT_EQ(decoded, record);

  // Heartbeats: written by identifier, read by the session text.
  for (int seat = 0; seat < 4; ++seat) {
    // Each seat gets its own value, 100 to 103, so a time written to the wrong column would show
    // up in the read that follows.
    Sql(F("UPDATE %s SET %s WHERE identifier='%s'", "game", F("time%d='%f'", seat, 100.0 + seat).c_str(), host));
    // Readers know the session text rather than the host, so the whole text has to match the
    // playing column exactly.
    std::string t = Value(F("doDivivivizGetEntrySQL(%s,%s,%s)", "game", F("time%d", seat).c_str(),
                            F("where playing='%s'", session.c_str()).c_str()));
    EXPECT_EQ(t, F("%f", 100.0 + seat));
  }
  Refused(F("doDivivivizGetEntrySQL(%s,%s,%s)", "game", "time0", "where playing='another session'"));
  // A record row of another host is not touched by these writes.
  Value(F("doDivivivizDeleteSingleEntrySQL(%s,identifier='%s')", "game", "WINother"));
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(%s,data,%s)", "game", F("WHERE identifier='%s'", host).c_str())),
            text.data());
}

// Sends commands that resemble the accepted ones but step outside them, such as a missing
// condition, a second statement, an unknown column or a wrong number of values. The player
// inserted first is the witness: its name and score must be unchanged at the end.
TEST_F(WebServiceTest, OnlyTheGamesOwnFormsAreAccepted) {
  Sql(F(kInsertPlayer, "WINx", "Xavier", "12-12-2026", "x"));
  // Each entry departs from an accepted form in some detail, so a new command form should be
  // checked against this list. The capital "PING" is here because command names are
  // case-sensitive: the lower-case one is answered.
  const char* refused[] = {
      "SELECT * FROM players3",
      "doDivivivizSqlQuery(DROP TABLE players3)",
      "doDivivivizSqlQuery(DELETE FROM players3)",
      "doDivivivizSqlQuery(SELECT name FROM players3)",
      "doDivivivizSqlQuery(UPDATE players3 SET score = '1')",
      "doDivivivizSqlQuery(UPDATE players3 SET score = '1' where id='WINx'; DROP TABLE players3)",
      "doDivivivizSqlQuery(UPDATE players3 SET score = '1' where id='x' OR '1'='1')",
      "doDivivivizSqlQuery(UPDATE players3 SET score = (SELECT 1) where id='WINx')",
      "doDivivivizSqlQuery(UPDATE players3 SET password = '1' where id='WINx')",
      "doDivivivizSqlQuery(UPDATE sqlite_master SET sql = '' where name='players3')",
      "doDivivivizSqlQuery(INSERT INTO players3 VALUES('a','b'))",
      "doDivivivizSqlQuery(INSERT INTO service_config VALUES('k','v'))",
      "doDivivivizSqlQuery(ALTER TABLE players3 RENAME TO p)",
      "doDivivivizGetEntrySQL(sqlite_master,sql,)",
      "doDivivivizGetEntrySQL(players3,name,where id='x' OR '1'='1')",
      "doDivivivizGetEntrySQL(players3,name || id,where id='WINx')",
      "doDivivivizGetEntrySQL(players3,name,where id=WINx)",
      "doDivivivizGetEntrySQL(players3,name)",
      "doDivivivizGetEntryFromIndexSQL(players3,99,0)",
      "doDivivivizGetEntryFromIndexSQL(players3,0,-1)",
      "doDivivivizDeleteSingleEntrySQL(players3,)",
      "doDivivivizDeleteSingleEntrySQL(players3,1=1)",
      "doDivivivizUpdateSingleEntrySQL(players3,score='1')",
      "doSomethingElse(players3)",
      "PING",
      "",
  };
  for (const char* command : refused) Refused(command);
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(players3,name,%s)", "where id='WINx'")), "Xavier");
  EXPECT_EQ(Value(F("doDivivivizGetEntrySQL(players3,score,%s)", "where id='WINx'")), "0");
  // Values are values: quotes doubled inside a text are kept as one quote.
  Sql("UPDATE players3 SET name = 'l''as' where id='WINx'");
  // The doubled quote is read back as a single one. A lone quote inside a value, as in the
  // nickname test, is refused instead.
  EXPECT_EQ(Value("doDivivivizGetEntrySQL(players3,name,where id='WINx')"), "l'as");
}

// Does without the fixture because it has to start the service twice on one database file. The
// first run inserts a player and the second must find it.
TEST(WebServiceStore, DataOutlivesARestart) {
  // Chosen once, outside the loop, so that both runs open the same file.
  const std::string db = netpeers::TempPath("vivar-service") + ".db";
  for (int run = 0; run < 2; ++run) {
    // Declared inside the loop, so the first service is destroyed before the second one starts on
    // the same file.
    netpeers::ServicePeer service(db);
    ASSERT_TRUE(service.Start());
    std::vector<char> reply(WEB_REPLY_SIZE);
    const std::string ask = run == 0 ? F("doDivivivizSqlQuery(%s)", F(kInsertPlayer, "WINkeep", "Kept", "01-01-2027", "m").c_str())
                                     : std::string("doDivivivizGetEntrySQL(players3,name,where id='WINkeep')");
    EXPECT_EQ(doDivivivizSendRequest("127.0.0.1", ask.c_str(), reply.data(), service.Port()), WEB_OK);
    if (run == 1) {
      EXPECT_STREQ(reply.data(), "Kept");
    }
    // The one-row tables are not doubled by a second start.
    EXPECT_EQ(doDivivivizSendRequest("127.0.0.1", "doDivivivizGetEntryFromIndexSQL(stats,0,1)", reply.data(),
                                     service.Port()),
              WEB_REFUSED_REPLY);
  }
  // The suffixes are those of the side files SQLite keeps next to a database in write-ahead mode.
  // The result of remove is ignored, as some of them may not exist.
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove((db + suffix).c_str());
}
}  // namespace
