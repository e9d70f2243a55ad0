// The service program's claim on its database file across its ends: a
// service stopped as run-game.sh stops it (SIGTERM) ends normally and gives
// the file up; one killed (SIGKILL) leaves its row behind; either way, once
// its process number belongs to some other live program, the next service
// on the file starts, and a second one beside a live service is refused.
// The claim follows the file, not its name: a second service led to the
// served file by a symlink or a hard link is refused, and one on another
// file is never refused, even one that now bears a served file's name. A
// file of more than one name (a hard link) is refused whoever holds it, so
// that no confirmed write is lost through another name after a kill.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/posix/host_child_process.h"
#include "tests/net/net_peers.h"

namespace {
const int kStopWaitMs = 10000;
// How long a refused service may take to say so and end.
const auto kRefusalWait = std::chrono::seconds(20);
const char kLastNumberFile[] = "/proc/sys/kernel/ns_last_pid";

std::string Binary() { return std::string(VIVAR_BINARY_DIR) + "/tools/testservice/vivar_testservice"; }

// The service program on a database file of the test's.
class ServiceProgram : public netpeers::ServicePeer {
 public:
  explicit ServiceProgram(const std::string& db) : ServicePeer(db) {}
  int Pid() const { return m_Child; }
  // Asks it to end (SIGTERM); its exit status, -1 when a signal ended it.
  int Terminate() {
    const int status = host_ChildStop(m_Child, kStopWaitMs);
    m_Child = -1;
    return status;
  }
  void Kill() {
    kill(m_Child, SIGKILL);
    waitpid(m_Child, nullptr, 0);
    m_Child = -1;
  }
};

// Runs a service that should refuse the file: its exit status (-2 when it
// did not end by itself) and what it printed.
int RunRefused(const std::string& db, std::string* output) {
  const std::string log = netpeers::TempPath("vivar-claim-second") + ".log";
  const std::string binary = Binary();
  const char* argv[] = {binary.c_str(), "--port", "0", "--db", db.c_str(), nullptr};
  const int child = host_ChildStart(argv, log.c_str());
  if (child <= 0) return -3;
  int status = 0;
  int result = -2;
  const auto until = std::chrono::steady_clock::now() + kRefusalWait;
  while (std::chrono::steady_clock::now() < until) {
    if (waitpid(child, &status, WNOHANG) == child) {
      result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (result == -2) host_ChildStop(child, 0);
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  *output = text.str();
  std::remove(log.c_str());
  return result;
}

// Starts some unrelated program (a sleep) under the number pid, when the
// system lets the test pick the next number (as root); else under whatever
// number it gets. Its id.
int StartUnrelated(int pid) {
  const char* argv[] = {"/bin/sleep", "600", nullptr};
  for (int attempt = 0; attempt < 5; ++attempt) {
    FILE* last = std::fopen(kLastNumberFile, "w");
    if (!last) break;
    std::fprintf(last, "%d", pid - 1);
    if (std::fclose(last) != 0) break;
    const int child = host_ChildStart(argv, nullptr);
    if (child == pid) return child;
    host_ChildStop(child, 0);  // another program forked meanwhile
  }
  return host_ChildStart(argv, nullptr);
}

class ServiceClaim : public testing::Test {
 protected:
  void SetUp() override {
    folder = netpeers::TempPath("vivar-claim");
    std::filesystem::create_directory(folder);
    db = folder + "/service.db";
  }
  void TearDown() override {
    if (unrelated > 0) host_ChildStop(unrelated, 0);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  // A statement on the database through path (SQLite names its log after
  // the path: a service's writes are read through the path it was given).
  std::string Query(const std::string& statement, const std::string& path) {
    sqlite3* handle = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &handle), SQLITE_OK);
    std::string result;
    sqlite3_exec(
        handle, statement.c_str(),
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) = values[0] ? values[0] : "";
          return 0;
        },
        &result, nullptr);
    sqlite3_close(handle);
    return result;
  }
  std::string Query(const std::string& statement) { return Query(statement, db); }
  std::string Holder(const std::string& path) {
    return Query("SELECT value FROM service_config WHERE key='service_process'", path);
  }
  std::string Holder() { return Holder(db); }
  // The stopped service's number goes to an unrelated live program. Where
  // the system gives no choice of number, the row is made to name that
  // program instead: the file looks the same to the next service.
  void NumberTakenOver(int stopped, bool rowLeft) {
    unrelated = StartUnrelated(stopped);
    ASSERT_GT(unrelated, 0);
    ASSERT_TRUE(host_ProcessExists(unrelated));
    if (unrelated == stopped) return;
    RecordProperty("number_reused", "no: the row names another live program");
    if (rowLeft)
      Query("UPDATE service_config SET value='" + std::to_string(unrelated) + "' WHERE key='service_process'");
  }
  // The next service starts on the file, and a second one beside it is
  // refused with its number.
  void NextStartsAndASecondIsRefused() {
    ServiceProgram next(db);
    ASSERT_TRUE(next.Start()) << "the next service did not start on the file";
    EXPECT_EQ(Holder(), std::to_string(next.Pid()));
    std::string output;
    EXPECT_EQ(RunRefused(db, &output), 1) << output;
    EXPECT_NE(output.find("served already by process " + std::to_string(next.Pid())), std::string::npos) << output;
    EXPECT_EQ(next.Terminate(), 0);
  }

  // Runs a second service on path, which leads to the file served by
  // process holder: it is refused, naming the holder.
  void RefusedBy(const std::string& path, int holder) {
    std::string output;
    EXPECT_EQ(RunRefused(path, &output), 1) << path << ": " << output;
    EXPECT_NE(output.find("served already by process " + std::to_string(holder)), std::string::npos)
        << path << ": " << output;
  }

  // Runs a service on path, which leads to a file of names names: it is
  // refused in one line that says so.
  void RefusedForNames(const std::string& path, int names) {
    std::string output;
    EXPECT_EQ(RunRefused(path, &output), 1) << path << ": " << output;
    EXPECT_NE(output.find("vivar_testservice: database " + path + ": the file has " + std::to_string(names) +
                          " names (hard links): a service serves a file of one name only"),
              std::string::npos)
        << path << ": " << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  }
  // Inserts count players (ids from the prefix) through the service on
  // port: the number of writes it confirmed.
  int Insert(int port, const std::string& prefix, int count) {
    int confirmed = 0;
    char reply[WEB_REPLY_SIZE];
    for (int i = 0; i < count; ++i) {
      const std::string insert = "doDivivivizSqlQuery(INSERT INTO players3 VALUES('" + prefix + std::to_string(i) +
                                 "','n','1','1','1','1','0','0','0','d','ip','ld','0','0','m','0','0','0'))";
      if (doDivivivizSendRequest("127.0.0.1", insert.c_str(), reply, port) == WEB_OK && std::string(reply) == "ok")
        ++confirmed;
    }
    return confirmed;
  }

  std::string folder;  // the test's own, with the database in it
  std::string db;
  int unrelated = -1;
};

TEST_F(ServiceClaim, StoppedWithSigtermGivesTheFileUp) {
  ServiceProgram first(db);
  ASSERT_TRUE(first.Start());
  const int pid = first.Pid();
  ASSERT_EQ(Holder(), std::to_string(pid));
  EXPECT_EQ(first.Terminate(), 0) << "a SIGTERM is a normal end";
  EXPECT_EQ(Holder(), "") << "the claim stays after a normal stop";
  NumberTakenOver(pid, false);
  NextStartsAndASecondIsRefused();
}

TEST_F(ServiceClaim, KilledServiceLeavesARowThatHoldsNothing) {
  ServiceProgram first(db);
  ASSERT_TRUE(first.Start());
  const int pid = first.Pid();
  first.Kill();
  ASSERT_EQ(Holder(), std::to_string(pid)) << "a killed service cannot tidy up";
  NumberTakenOver(pid, true);
  NextStartsAndASecondIsRefused();
}
// Every path to the served file leads to the same refusal: a symlink, a hard
// link in another folder, another spelling of the path. Once the holder is
// killed, the file of two names is refused by every path (hard links), and
// once the hard link is gone a service through the symlink starts, and the
// file's first path is refused by that one in turn.
TEST_F(ServiceClaim, EveryPathToAServedFileIsRefused) {
  namespace fs = std::filesystem;
  ServiceProgram first(db);
  ASSERT_TRUE(first.Start());
  const std::string other = folder + "/other";
  fs::create_directory(other);
  const std::string symlink = other + "/by-symlink.db", hardLink = other + "/by-hard-link.db";
  fs::create_symlink(db, symlink);
  fs::create_hard_link(db, hardLink);
  for (const std::string& path : {symlink, hardLink, folder + "/other/../service.db", folder + "//./service.db"})
    RefusedBy(path, first.Pid());
  EXPECT_EQ(Holder(), std::to_string(first.Pid())) << "a refused service leaves the file alone";

  first.Kill();
  for (const std::string& path : {hardLink, db, symlink}) RefusedForNames(path, 2);
  fs::remove(hardLink);
  ServiceProgram next(symlink);
  ASSERT_TRUE(next.Start()) << "a killed holder's claim refused the next service";
  EXPECT_EQ(Holder(symlink), std::to_string(next.Pid()));
  RefusedBy(db, next.Pid());
  EXPECT_EQ(next.Terminate(), 0);
}

// The service in WAL mode confirms writes and is killed: its log of writes
// not yet in the file stays beside the file's first name. A second name (a
// hard link) made then must lose none of them: either a service through it
// is refused, or whatever it confirms is there too when the first name
// serves again. (SQLite finds the log by name: through the hard link it saw
// none of the first writes, and the first name later replayed its old log
// over the hard link's writes, with an integrity check of "ok".)
TEST_F(ServiceClaim, AHardLinkAfterAKillLosesNoConfirmedWrite) {
  namespace fs = std::filesystem;
  int confirmed = 0;
  {
    ServiceProgram first(db);
    ASSERT_TRUE(first.Start());
    confirmed += Insert(first.Port(), "first", 200);
    ASSERT_EQ(confirmed, 200);
    first.Kill();
  }
  ASSERT_TRUE(fs::exists(db + "-wal")) << "the killed service left no log: the case is not shown";
  const std::string hardLink = folder + "/by-hard-link.db";
  fs::create_hard_link(db, hardLink);
  std::string output;
  if (RunRefused(hardLink, &output) == 1 && output.find("2 names") != std::string::npos) {
    RefusedForNames(db, 2);
  } else {
    ServiceProgram second(hardLink);
    ASSERT_TRUE(second.Start()) << output;
    confirmed += Insert(second.Port(), "second", 50);
    EXPECT_EQ(second.Terminate(), 0);
  }
  fs::remove(hardLink);
  ServiceProgram again(db);
  ASSERT_TRUE(again.Start());
  EXPECT_EQ(again.Terminate(), 0);
  EXPECT_EQ(Query("SELECT COUNT(*) FROM players3"), std::to_string(confirmed)) << "confirmed writes were lost";
  EXPECT_EQ(Query("PRAGMA integrity_check"), "ok");
}

// A service on another file starts beside a live one: a copy of the served
// file, and a file that took the served file's name (a symlink pointed
// elsewhere since) while the first still serves the file it opened.
TEST_F(ServiceClaim, AServiceOnAnotherFileIsNeverRefused) {
  namespace fs = std::filesystem;
  const std::string a = folder + "/a.db", b = folder + "/b.db", name = folder + "/current.db";
  fs::create_symlink(a, name);
  ServiceProgram first(name);
  ASSERT_TRUE(first.Start());
  fs::copy_file(a, b);
  fs::remove(name);
  fs::create_symlink(b, name);
  for (const std::string& path : {b, name}) {
    ServiceProgram second(path);
    EXPECT_TRUE(second.Start()) << path << " is another file than the one served";
    if (second.Running()) EXPECT_EQ(second.Terminate(), 0);
  }
  RefusedBy(a, first.Pid());
  EXPECT_EQ(first.Terminate(), 0);
}
}  // namespace
