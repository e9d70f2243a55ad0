// The local web service without its socket: which command forms it accepts,
// and the reply rules of its store.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "service_command.h"
#include "service_store.h"

namespace {
// Checks the service from command text to reply without opening a socket. The parser tests hand
// one string at a time to Service_ParseCommand and look at the ServiceRequest it fills, or at the
// error it leaves. The store tests go through ServiceStore::Answer, which takes the same command
// text and gives back the reply text. Most of them use a database in memory; the last two need a
// real file, because a second connection or a second store has to reach the same data.
TEST(ServiceCommand, AcceptedFormsAndWhatTheyMean) {
  ServiceRequest q;
  std::string error;
  ASSERT_TRUE(Service_ParseCommand("doDivivivizGetEntrySQL(players3,curTime,where id='WIN:01')", &q, &error)) << error;
  EXPECT_EQ(q.op, ServiceOp::GetEntry);
  EXPECT_STREQ(q.table->name, "players3");
  // Columns are numbered from 0 in table order: id is 0, score is 6 and curTime is 8.
  EXPECT_EQ(q.column, 8);
  ASSERT_EQ(q.where.size(), 1u);
  EXPECT_EQ(q.where[0].first, 0);
  EXPECT_EQ(q.where[0].second, "WIN:01");

  // The same request object is parsed into again and again. The previous command left one
  // condition in it, so an empty list here also shows that a parse clears what the last one
  // stored.
  ASSERT_TRUE(Service_ParseCommand("doDivivivizGetEntrySQL(version,broadcast,)", &q, &error)) << error;
  EXPECT_TRUE(q.where.empty());

  // The last pair of this form is the condition and the pairs before it are assignments: waiting
  // is set where identifier0, column 1 of lobby, equals x. With one pair alone there would be no
  // condition, and the refused list has that case.
  ASSERT_TRUE(Service_ParseCommand("doDivivivizUpdateSingleEntrySQL(lobby,waiting='M41Pa,bIDx',identifier0='x')", &q,
                                   &error))
      << error;
  EXPECT_EQ(q.op, ServiceOp::Update);
  ASSERT_EQ(q.assignments.size(), 1u);
  EXPECT_EQ(q.assignments[0].second, "M41Pa,bIDx");  // a comma inside quotes stays in the value
  EXPECT_EQ(q.where[0].first, 1);

  // A stats update may go without a condition, while the same form on players3 is turned down
  // below. A plain number needs no quotes and is kept as the text "12".
  ASSERT_TRUE(Service_ParseCommand("doDivivivizSqlQuery(UPDATE stats SET played = 12)", &q, &error)) << error;
  EXPECT_EQ(q.assignments[0].second, "12");
  EXPECT_TRUE(q.where.empty());

  ASSERT_TRUE(Service_ParseCommand("doDivivivizSqlQuery(UPDATE players3 SET ratioA = '0.5'  where id='a')", &q, &error));
  // Parentheses and commas inside quotes belong to the value, so the third value arrives whole and
  // the list still counts eight.
  ASSERT_TRUE(Service_ParseCommand("doDivivivizSqlQuery(INSERT INTO game VALUES('w','k','d(a)t,a','0','0','0','0'))",
                                   &q, &error))
      << error;
  EXPECT_EQ(q.op, ServiceOp::Insert);
  EXPECT_EQ(q.values[2], "d(a)t,a");

  ASSERT_TRUE(Service_ParseCommand("doDivivivizSqlQuery(ALTER TABLE players3 ORDER BY score DESC)", &q, &error));
  EXPECT_EQ(q.op, ServiceOp::Reorder);
  EXPECT_TRUE(q.descending);

  // The text to look for stands without quotes here and is taken as it is, colon included.
  ASSERT_TRUE(Service_ParseCommand("doDivivivizGetSingleEntryIndexSQL(players3,0,WIN00:11)", &q, &error));
  EXPECT_EQ(q.text, "WIN00:11");
  ASSERT_TRUE(Service_ParseCommand("doDivivivizGetEntryFromIndexSQL(players3,6,12)", &q, &error));
  EXPECT_EQ(q.column, 6);
  EXPECT_EQ(q.row, 12);
}

TEST(ServiceCommand, EverythingElseIsTurnedDown) {
  // Near misses of the accepted forms, each wrong in one way. A players3 row has 18 values, so
  // column 18 is the first one past the end, and 99999999999 does not fit a 32-bit row number.
  const char* refused[] = {
      "",
      "pong",
      "doDivivivizGetEntrySQL",
      "doDivivivizGetEntrySQL(players3,name,where id='a'",
      "doDivivivizGetEntrySQL(players3;name,)",
      "doDivivivizGetEntrySQL(Players3,name,)",
      "doDivivivizGetEntrySQL(players3,name,where id='a' OR 1=1)",
      "doDivivivizGetEntrySQL(players3,name,where id='a' -- )",
      "doDivivivizGetEntrySQL(players3,name,where id LIKE 'a')",
      "doDivivivizGetEntrySQL(players3,name,where id='a)",
      "doDivivivizGetEntryFromIndexSQL(players3,x,0)",
      "doDivivivizGetEntryFromIndexSQL(players3,18,0)",
      "doDivivivizGetEntryFromIndexSQL(players3,0,99999999999)",
      "doDivivivizCreateSingleEntrySQL(lobby,'a','b')",
      "doDivivivizCreateSingleEntrySQL(lobby,'a','b','c','d','e','f','g','h','i','j','k','l','m','n')",
      "doDivivivizUpdateSingleEntrySQL(lobby,ready0='1')",
      "doDivivivizUpdateSingleEntrySQL(lobby,ready0=ready1,identifier0='x')",
      "doDivivivizDeleteSingleEntrySQL(lobby,)",
      "doDivivivizGetTextFromSQL()",
      "doDivivivizSqlQuery(UPDATE players3 SET score = '1')",
      "doDivivivizSqlQuery(UPDATE players3 SET score = '1' id='a')",
      "doDivivivizSqlQuery(UPDATE players3 SET score = 1e9 where id='a')",
      "doDivivivizSqlQuery(INSERT INTO game VALUES('a'))",
      "doDivivivizSqlQuery(INSERT INTO game SELECT * FROM players3)",
      "doDivivivizSqlQuery(ALTER TABLE players3 ORDER BY score DESC, name)",
      "doDivivivizSqlQuery(ALTER TABLE players3 ADD COLUMN x)",
      "doDivivivizSqlQuery(PRAGMA writable_schema=1)",
      "doDivivivizSqlQuery(ATTACH DATABASE '/tmp/x' AS x)",
      "doDivivivizSqlQuery(update players3 set score = '1' where id='a'; DELETE FROM stats)",
  };
  for (const char* command : refused) {
    ServiceRequest q;
    // Fresh for each command, so a message left by the one before cannot pass for this one's.
    std::string error;
    EXPECT_FALSE(Service_ParseCommand(command, &q, &error)) << command;
    EXPECT_FALSE(error.empty()) << command;
  }
}

class ServiceStoreTest : public testing::Test {
 protected:
  // Each test gets a fixture object of its own and with it an empty database in memory, so no test
  // sees another's rows. A failed open ends the test before its body runs.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(store.Open(":memory:", &error)) << error;
  }
  ServiceStore store;
};

TEST_F(ServiceStoreTest, RepliesForRowsThatAreAndAreNot) {
  EXPECT_EQ(store.Answer("ping"), "pong");
  EXPECT_EQ(store.Answer("doDivivivizGetEntrySQL(players3,name,where id='none')"), "error: no such row");
  EXPECT_EQ(store.Answer("doDivivivizGetTextFromSQL(Today)"), Service_TodayIso());
  // Today's date row is there from the start, keyed the way the game keys it.
  EXPECT_EQ(store.Answer("doDivivivizGetEntrySQL(date,linux,where today='" + Service_TodayKey() + "')"), "0");
  // A search for a row's number answers -1 when nothing matches, where reading a missing row
  // answers an error. Row numbers start at 0, so -1 cannot be mistaken for one.
  EXPECT_EQ(store.Answer("doDivivivizGetSingleEntryIndexSQL(lobby,1,nobody)"), "-1");
  EXPECT_EQ(store.Answer("doDivivivizSqlQuery(DROP TABLE stats)").compare(0, 6, "error:"), 0);
}

TEST_F(ServiceStoreTest, ReplyStaysWithinTheClientsBuffer) {
  // The limit includes MaxReply itself: a value of just that length comes back whole, and one
  // character more gives the error. The limit is on the reply, not on storing, so the longer write
  // still answers ok.
  std::string big(ServiceStore::MaxReply, 'b');
  ASSERT_EQ(store.Answer("doDivivivizSqlQuery(INSERT INTO game VALUES('s','k','" + big + "','0','0','0','0'))"), "ok");
  EXPECT_EQ(store.Answer("doDivivivizGetEntrySQL(game,data,where identifier='k')"), big);
  ASSERT_EQ(store.Answer("doDivivivizSqlQuery(UPDATE game SET data='" + big + "x' WHERE identifier='k')"), "ok");
  EXPECT_EQ(store.Answer("doDivivivizGetEntrySQL(game,data,where identifier='k')"), "error: reply too long");
}

TEST_F(ServiceStoreTest, ReorderKeepsRowsWholeAndRanksByNumber) {
  // Scores chosen so that text and number order differ: compared as text, descending, they would
  // run 9, 25, 100, -3; as numbers they run 100, 25, 9, -3, which is b, c, a, d.
  const char* rows[][2] = {{"a", "9"}, {"b", "100"}, {"c", "25"}, {"d", "-3"}};
  for (auto& r : rows)
    ASSERT_EQ(store.Answer(std::string("doDivivivizSqlQuery(INSERT INTO players3 VALUES('") + r[0] + "','n" + r[0] +
                           "','1','1','1','1','" + r[1] + "','0','0','d','ip','ld','0','0','m','0','0','0'))"),
              "ok");
  ASSERT_EQ(store.Answer("doDivivivizSqlQuery(ALTER TABLE players3 ORDER BY score DESC)"), "ok");
  const char* order[] = {"b", "c", "a", "d"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(store.Answer("doDivivivizGetEntryFromIndexSQL(players3,0," + std::to_string(i) + ")"), order[i]);
    // The name is read at the same row number as the id, so a reorder that moved the ids alone
    // would show here.
    EXPECT_EQ(store.Answer("doDivivivizGetEntryFromIndexSQL(players3,1," + std::to_string(i) + ")"),
              std::string("n") + order[i]);
  }
  EXPECT_EQ(store.Answer("doDivivivizGetSingleEntryIndexSQL(players3,0,a)"), "2");
  EXPECT_EQ(store.Answer("doDivivivizGetEntrySQL(players3,mac,where id='d')"), "m");
}
TEST(ServiceStoreBusy, AWriteBlockedByAnotherWriterAnswersTimeout) {
  std::random_device rd;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("vivar-service-busy-" + std::to_string(rd()) + ".db")).string();
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
  {
    // The inner block closes the store before its files are removed.
    ServiceStore store;
    std::string error;
    ASSERT_TRUE(store.Open(path.c_str(), &error)) << error;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Takes the write lock and keeps it until the COMMIT below. In WAL mode readers are not held
    // up by it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(store.Answer("doDivivivizSqlQuery(UPDATE stats SET played = 3)"), "timeout");
    EXPECT_EQ(store.Answer("doDivivivizSqlQuery(ALTER TABLE players3 ORDER BY score DESC)"), "timeout");
    // The 0 also shows that the update which timed out changed nothing.
    EXPECT_EQ(store.Answer("doDivivivizGetEntryFromIndexSQL(stats,1,0)"), "0");  // reading goes on
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(store.Answer("doDivivivizSqlQuery(UPDATE stats SET played = 3)"), "ok");
    EXPECT_EQ(store.Answer("doDivivivizGetEntryFromIndexSQL(stats,1,0)"), "3");
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}

// One service to a database file. Two services over one file lost each
// other's work: each dropped the other's reorder copy on opening ("no such
// table: reorder_players3"), rebuilt into it ("UNIQUE constraint failed"),
// and a swap dropped the writes the other made meanwhile. A file a live
// service has open is refused; a closed service gives its file up; the row
// a killed service left names a process that may be gone or may be some
// other program now: the file opens either way, its leftover copy dropped.
TEST(ServiceStoreFile, OneServiceToAFile) {
  std::random_device rd;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("vivar-service-claim-" + std::to_string(rd()) + ".db")).string();
  auto remove = [&] {
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
  };
  // Runs one statement over a connection of its own, closed again at once so that it holds no lock
  // on the file. The result is the first column of the last row; no row, a NULL and a failed
  // statement all give an empty string.
  auto sql = [&](const std::string& statement) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string result;
    sqlite3_exec(
        db, statement.c_str(),
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) = values[0] ? values[0] : "";
          return 0;
        },
        &result, nullptr);
    sqlite3_close(db);
    return result;
  };
  const std::string holder = "SELECT value FROM service_config WHERE key='service_process'";
  remove();
  std::string error;
  {
    ServiceStore store;
    ASSERT_TRUE(store.Open(path.c_str(), &error)) << error;
    EXPECT_EQ(sql(holder), std::to_string(getpid()));
    // A second service while the first serves, in this process or another.
    ServiceStore second;
    error.clear();
    EXPECT_FALSE(second.Open(path.c_str(), &error));
    EXPECT_EQ(error, "served already by process " + std::to_string(getpid()));
    EXPECT_EQ(sql(holder), std::to_string(getpid())) << "the refused one leaves the claim alone";
  }
  EXPECT_EQ(sql(holder), "") << "a closed service gives its file up";

  const char* staleHolders[] = {
      "1",           // the number is some other program's now (init)
      "2147483000",  // beyond any process number: gone
  };
  for (const char* stale : staleHolders) {
    // No store has the file open at this point, so the row can be made to look like one a killed
    // service left.
    sql(std::string("INSERT OR REPLACE INTO service_config VALUES('service_process','") + stale + "')");
    sql("CREATE TABLE IF NOT EXISTS reorder_players3 (id TEXT)");
    // Declared inside the loop so that it gives the file up before the next stale row is written.
    ServiceStore store;
    error.clear();
    ASSERT_TRUE(store.Open(path.c_str(), &error)) << stale << ": " << error;
    EXPECT_EQ(sql(holder), std::to_string(getpid()));
    // Counted before the reorder below, so it is the opening that must have dropped the copy.
    EXPECT_EQ(sql("SELECT count(*) FROM sqlite_master WHERE name='reorder_players3'"), "0") << "the copy left behind";
    EXPECT_EQ(store.Answer("doDivivivizSqlQuery(ALTER TABLE players3 ORDER BY score DESC)"), "ok");
  }
  remove();
}
}  // namespace
