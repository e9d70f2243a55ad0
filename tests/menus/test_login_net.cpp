// The login exchange, the nickname worker, the support click and the
// own-table removal against the local web service on a free port.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include "platform/window/glfw_thread_list.h"
#include "menu_recorder.h"
#include "menus/connect/connect_login.h"
#include "menus/connect/menu_links.h"
#include "menus/lobby/lobby_delete_own_table.h"
#include "menus/pseudo/nickname_exchange.h"
#include "menus/support/support_clock.h"
#include "menus/workers/worker_copy.h"
#include "tests/net/net_peers.h"

using menutest::Recorder;

namespace {
// Formats with one or two strings. A format with a single %s ignores the second argument, and a
// result longer than 4095 characters is cut.
std::string Fmt(const char* format, const std::string& a, const std::string& b = "") {
  char text[4096];
  std::snprintf(text, sizeof text, format, a.c_str(), b.c_str());
  return text;
}
}  // namespace

// Each test runs real exchanges against its own service object. Commands from the code under test
// pass through the Recorder, which keeps them for comparison and can answer with canned replies,
// while Ask and Column go straight to the service to seed or inspect rows without appearing in
// that record.
class LoginTest : public testing::Test {
 protected:
  void SetUp() override {
    glfw_StartThreadsAndTimer();  // the workers are window-layer threads
    // Has to succeed before Port() is read below. A failed ASSERT in SetUp makes the framework
    // skip the test's body.
    ASSERT_TRUE(service.Start()) << "the local web service did not start";
    menus_SetServicePorts(service.Port(), service.Port() + 1);
    Recorder::Get().Reset();
    menus_SetSender(&Recorder::Send);
    menus_LocalDate(std::time(nullptr), today);
  }
  void TearDown() override {
    menus_SetSender(nullptr);
    menus_SetServicePorts(0, 0);
    EXPECT_TRUE(menus_WaitWorkers(30.0));
  }
  // Fields not set here keep the value {} gives them. nick is the stored form, padded with
  // underscores to 14 characters, such as "ZOE" and eleven underscores; fourteen underscores mean
  // no nickname yet.
  MenuLoginInput Input(const char* id, const char* nick) {
    MenuLoginInput in{};
    std::snprintf(in.host, sizeof in.host, "127.0.0.1");
    std::snprintf(in.playerId, sizeof in.playerId, "%s", id);
    std::snprintf(in.nickname, sizeof in.nickname, "%s", nick);
    std::snprintf(in.adapterAddress, sizeof in.adapterAddress, "02:00:00:00:00:01");
    std::snprintf(in.localDate, sizeof in.localDate, "%s", today);
    std::snprintf(in.adHintText, sizeof in.adHintText, "Cliquez");
    return in;
  }
  // A command to the service outside the recorder.
  std::string Ask(const std::string& command) {
    char reply[WEB_REPLY_SIZE] = "";
    int r = doDivivivizSendRequest("127.0.0.1", command.c_str(), reply, service.Port());
    // A failed request comes back as its result code in angle brackets, for instance "<3>", so a
    // comparison with an expected column value fails and shows the code.
    return r == WEB_OK ? reply : "<" + std::to_string(r) + ">";
  }
  // The format names the column before the id, so the arguments are swapped here: Column("LINold",
  // "curTime") asks for curTime where id='LINold'.
  std::string Column(const std::string& id, const char* column) {
    return Ask(Fmt("doDivivivizGetEntrySQL(players3,%s,where id='%s')", column, id));
  }
  // Starts the worker and polls for its result every 10 ms, at most 3000 times, so roughly 30
  // seconds. When nothing arrives the caller gets the initial empty result.
  MenuLoginResult Login(const MenuLoginInput& in) {
    // EXPECT, because ASSERT returns without a value and cannot be used in a function that returns
    // one.
    EXPECT_TRUE(menus_ConnectStart(in));
    MenuLoginResult r{};
    for (int i = 0; i < 3000 && !menus_ConnectTakeOver(&r); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return r;
  }

  netpeers::ServicePeer service;
  char today[MenuDateSize];
};

// LINnew1 has no row, so the name lookup finds nothing and the login has to insert one before it
// rolls the day's counters.
TEST_F(LoginTest, NewPlayerGetsARowTheTextsAndCodeReady) {
  MenuLoginResult r = Login(Input("LINnew1", "ZOE___________"));
  EXPECT_EQ(r.netEnabled, 1);
  EXPECT_EQ(r.code, MenuConnectReady);
  EXPECT_STREQ(r.today, today);
  EXPECT_STREQ(r.adMode, "no");
  EXPECT_STREQ(r.countClics, "no");
  // The input's adHintText, kept when the service answers. Without a service the hint expected is
  // the one in menus_Links(), as the test with the stopped service shows.
  EXPECT_STREQ(r.adHint, "Cliquez");
  EXPECT_EQ(r.newVersion, 0);
  EXPECT_EQ(r.secondVersion, 0);
  // The service has no links configured: the configured defaults stand in.
  EXPECT_STREQ(r.webSite, menus_Links().webSite);
  EXPECT_STREQ(r.donate, menus_Links().donate);
  EXPECT_EQ(Column("LINnew1", "name"), "ZOE___________");
  EXPECT_EQ(Column("LINnew1", "created"), today);
  EXPECT_EQ(Column("LINnew1", "mac"), "02:00:00:00:00:01");
  EXPECT_EQ(Column("LINnew1", "curDate"), today);  // rolled on the same run
  EXPECT_EQ(r.clicked, 0);

  // The commands, in their order, as the service must accept them.
  std::vector<std::string> c = Recorder::Get().Commands();
  ASSERT_GE(c.size(), 14u);
  // The player's leftover game and lobby rows are removed first, then the texts and versions are
  // read. The name lookup closes this fixed part because the INSERT depends on its answer.
  const std::vector<std::string> head = {
      "ping",
      "doDivivivizDeleteSingleEntrySQL(game,identifier='LINnew1')",
      "doDivivivizDeleteSingleEntrySQL(lobby,identifier0='LINnew1')",
      "doDivivivizGetTextFromSQL(regies)",
      "doDivivivizGetTextFromSQL(website)",
      "doDivivivizGetTextFromSQL(androidsite)",
      "doDivivivizGetTextFromSQL(itunessite)",
      "doDivivivizGetTextFromSQL(countClics)",
      "doDivivivizGetTextFromSQL(Today)",
      "doDivivivizGetTextFromSQL(paypal)",
      "doDivivivizGetEntrySQL(version,broadcast,)",
      "doDivivivizGetEntryFromIndexSQL(version,0,0)",
      "doDivivivizGetEntryFromIndexSQL(version,1,0)",
      "doDivivivizGetEntrySQL(players3,name,where id='LINnew1')",
  };
  EXPECT_EQ(std::vector<std::string>(c.begin(), c.begin() + head.size()), head);
  // The fifteenth command. VALUES names no columns, so the 18 values must stand in the table's own
  // order. The sixteenth, curDate, goes in as '0', yet the column read above holds today, which
  // shows that the roll ran after the insert.
  EXPECT_EQ(c[head.size()],
            Fmt("doDivivivizSqlQuery(INSERT INTO players3 VALUES('LINnew1','ZOE___________','1','1','1','1','0','0','0',"
                "'%s','0.0.0.0','01-01-1970','0','0','02:00:00:00:00:01','0','0','0'))",
                today));
  // Read last, after the roll, so r.clicked reports the value the new day starts with.
  EXPECT_EQ(c.back(), "doDivivivizGetEntrySQL(players3,clicked,where id='LINnew1')");
}

// The stored curDate, 02-01-2000, is not today, so the day's figures move to the last columns
// (lastDate 02-01-2000, lastTime 77, lastClick 1) and the current ones restart at today, 0 and 0.
// This must happen even though the player still has to choose a nickname.
TEST_F(LoginTest, UnsetNicknameSendsNoLookupButRollsTheCounters) {
  // A row from an earlier day: clicked 1, curTime 77.
  Ask("doDivivivizSqlQuery(INSERT INTO players3 VALUES('LINold','OLD___________','1','1','1','1','0','0','77',"
      "'01-01-2000','0.0.0.0','01-01-1970','0','0','x','02-01-2000','1','1'))");
  MenuLoginResult r = Login(Input("LINold", "______________"));
  EXPECT_EQ(r.code, MenuConnectNeedsNick);
  EXPECT_FALSE(Recorder::Get().Sent("doDivivivizGetEntrySQL(players3,name,"));
  // The INSERT that seeded the row went through Ask, so it is not in the record and cannot upset
  // this check.
  EXPECT_FALSE(Recorder::Get().Sent("doDivivivizSqlQuery(INSERT"));
  EXPECT_EQ(Column("LINold", "lastDate"), "02-01-2000");
  EXPECT_EQ(Column("LINold", "lastTime"), "77");
  EXPECT_EQ(Column("LINold", "lastClick"), "1");
  EXPECT_EQ(Column("LINold", "curDate"), today);
  EXPECT_EQ(Column("LINold", "curTime"), "0");
  EXPECT_EQ(Column("LINold", "curClick"), "0");
  EXPECT_EQ(Column("LINold", "clicked"), "0");
  EXPECT_EQ(r.clicked, 0);
  EXPECT_EQ(r.curClick, 0);
}

TEST_F(LoginTest, VersionAndDateRepliesFromTheService) {
  // 532 counts as a new version and 531, further down, does not, so the limit lies between them.
  // The second version is passed on as a number, and the service's year-first date is turned into
  // day-month-year.
  Recorder::Get().canned["doDivivivizGetEntryFromIndexSQL(version,0,0)"] = "532";
  Recorder::Get().canned["doDivivivizGetEntryFromIndexSQL(version,1,0)"] = "533";
  Recorder::Get().canned["doDivivivizGetTextFromSQL(Today)"] = "2017-09-21";
  Recorder::Get().canned["doDivivivizGetTextFromSQL(website)"] = "https://new.test/";
  MenuLoginResult r = Login(Input("LINver", "ZOE___________"));
  EXPECT_EQ(r.newVersion, 1);
  EXPECT_EQ(r.secondVersion, 533);
  EXPECT_STREQ(r.today, "21-09-2017");
  EXPECT_EQ(r.code, MenuConnectNewVersion);
  EXPECT_STREQ(r.webSite, "https://new.test/");

  // Only this reply and the date change; 533 stays set for the second version. The code is Ready
  // all the same, so a second version alone does not send the player to the new version screen.
  Recorder::Get().canned["doDivivivizGetEntryFromIndexSQL(version,0,0)"] = "531";
  Recorder::Get().canned["doDivivivizGetTextFromSQL(Today)"] = "21/09";  // not the form: the local date
  r = Login(Input("LINver", "ZOE___________"));
  EXPECT_EQ(r.newVersion, 0);
  EXPECT_STREQ(r.today, today);
  EXPECT_EQ(r.code, MenuConnectReady);
}

// With the service stopped the ping fails, and the login must give up there: no deletes or lookups
// follow, and the result is filled from local defaults.
TEST_F(LoginTest, NoServiceGivesErrorThreeAfterOnlyThePing) {
  service.Stop();
  MenuLoginResult r = Login(Input("LINgone", "ZOE___________"));
  EXPECT_EQ(r.netEnabled, 0);
  EXPECT_EQ(r.code, MenuConnectNoService);
  EXPECT_STREQ(menus_ConnectTarget(r.code).typeName, "MenuError");
  EXPECT_EQ(menus_ConnectTarget(r.code).error, 3);
  EXPECT_EQ(Recorder::Get().Commands(), std::vector<std::string>{"ping"});
  EXPECT_STREQ(r.adMode, "no");
  EXPECT_STREQ(r.today, today);
  EXPECT_STREQ(r.adHint, menus_Links().adHint);
}

TEST_F(LoginTest, StoppedBeforeItsStartLeavesNoResult) {
  static std::atomic<int>* s_Run;
  // Zero means stop. menus_RunLogin runs here on the test's own thread, sees the flag before its
  // first request and returns false.
  std::atomic<int> run{0};
  s_Run = &run;
  MenuLoginResult r{};
  // A marker value: if the stopped login wrote its result, -1 would be gone.
  r.code = -1;
  EXPECT_FALSE(menus_RunLogin(Input("LINstop", "ZOE___________"), s_Run, &r));
  EXPECT_EQ(r.code, -1);
  EXPECT_TRUE(Recorder::Get().Commands().empty());
}

TEST_F(LoginTest, NicknameWorkerUpdatesOrCreatesTheRow) {
  MenuNameInput in{};
  std::snprintf(in.host, sizeof in.host, "127.0.0.1");
  std::snprintf(in.playerId, sizeof in.playerId, "LINnick");
  std::snprintf(in.nickname, sizeof in.nickname, "ANNA__________");
  std::snprintf(in.today, sizeof in.today, "%s", today);
  std::snprintf(in.adapterAddress, sizeof in.adapterAddress, "02:00:00:00:00:02");
  MenuNameResult r{};
  EXPECT_FALSE(menus_NameWorkerTakeOver(&r));  // none started
  ASSERT_TRUE(menus_NameWorkerStart(in));
  for (int i = 0; i < 3000 && !menus_NameWorkerTakeOver(&r); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(r.rowExisted);
  // A row created by this exchange starts with clicked and curClick at 1. A rename, tested below,
  // leaves clickedSet false.
  EXPECT_TRUE(r.clickedSet);
  EXPECT_FALSE(r.haveLevel);
  EXPECT_EQ(Column("LINnick", "name"), "ANNA__________");
  EXPECT_EQ(Column("LINnick", "clicked"), "1");
  EXPECT_EQ(Column("LINnick", "curClick"), "1");
  EXPECT_FALSE(menus_NameWorkerTakeOver(&r));  // taken once

  // Renamed: the row is updated and its level read back.
  Ask("doDivivivizSqlQuery(UPDATE players3 SET level = '3' where id='LINnick')");
  std::snprintf(in.nickname, sizeof in.nickname, "ANNE__________");
  MenuNameResult again{};
  // Called directly, without the worker, so the result is complete on return and needs no polling.
  menus_RunNameExchange(in, &again);
  EXPECT_TRUE(again.rowExisted);
  EXPECT_TRUE(again.haveLevel);
  EXPECT_EQ(again.level, 3);
  EXPECT_FALSE(again.clickedSet);
  EXPECT_EQ(Column("LINnick", "name"), "ANNE__________");
}

TEST_F(LoginTest, SupportClickAndOwnTableRemoval) {
  // Creates the row with clicked at 0, which the support click then has to raise to 1.
  Login(Input("LINsup", "ZOE___________"));
  menus_SupportSendClick("127.0.0.1", "LINsup");
  EXPECT_EQ(Column("LINsup", "clicked"), "1");
  EXPECT_EQ(Column("LINsup", "curClick"), "1");

  Ask("doDivivivizCreateSingleEntrySQL(lobby,'M41PZoeIDLINsup2PnoneID0x00003PnoneID0x00004PnoneID0x0000','LINsup',"
      "'free','free','free','1.0','0','0','0','0','0','0','0')");
  // Proves the table is there, so that its absence at the end can be put down to the delete.
  ASSERT_EQ(Ask("doDivivivizGetEntrySQL(lobby,identifier0,where identifier0='LINsup')"), "LINsup");
  // Static, because the lambdas below capture nothing and can reach only variables with static
  // storage. s_Step is set to 0 by hand as an initialiser would run just once, even if the test is
  // repeated.
  static int s_Order[2];
  static int s_Step;
  s_Step = 0;
  LobbyOwnTable t{false, true, "127.0.0.1", "LINsup", [] { s_Order[0] = ++s_Step; }, [] { s_Order[1] = ++s_Step; }};
  Recorder::Get().Reset();
  EXPECT_FALSE(lobby_DeleteOwnTable(t));  // the service was never reached: nothing
  EXPECT_TRUE(Recorder::Get().Commands().empty());
  EXPECT_EQ(s_Step, 0);
  t.netEnabled = true;
  EXPECT_TRUE(lobby_DeleteOwnTable(t));
  EXPECT_EQ(Recorder::Get().Commands(),
            std::vector<std::string>{"doDivivivizDeleteSingleEntrySQL(lobby,identifier0='LINsup')"});
  EXPECT_EQ(s_Order[0], 1);  // the game's thread stopped before the delete
  EXPECT_EQ(s_Order[1], 2);  // the statistics after it
  EXPECT_NE(Ask("doDivivivizGetEntrySQL(lobby,identifier0,where identifier0='LINsup')"), "LINsup");
}
