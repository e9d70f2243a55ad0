// The test's side of the two-program online display tests that start this
// binary again as the host and the guest (the outage and the lost game
// row): the local web service over a database file and the chat server,
// each player's row seeded as one who counted today's support click (so
// the first road from the main menu goes straight on), an X server and a
// folder each, and the waits on what the programs report.
// A test derives from TwoPlayerLaunch, names its folder stem in the
// constructor, and calls StartPlayers with its program test's name.
#pragma once
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "menus/connect/service_date.h"
#include "net/web_request.h"
#include "tests/app/online_processes.h"

namespace onlinelaunch {

namespace fs = std::filesystem;
using onlineproc::Clock;

// A command to the service: the request's result, the reply in *reply.
inline int Ask(int port, const std::string& command, std::string* reply) {
  char text[WEB_REPLY_SIZE] = "";
  int r = doDivivivizSendRequest("127.0.0.1", command.c_str(), text, port);
  if (reply) *reply = text;
  return r;
}

// The player's row as a player who counted today's support click has it.
inline bool SeedPlayer(int port, const std::string& mac) {
  std::string today;
  Ask(port, "doDivivivizGetTextFromSQL(Today)", &today);
  char date[MenuDateSize];
  menus_DateFromServiceReply(today.c_str(), "", date);
  std::string id = "WIN32" + mac;
  std::string row = "INSERT INTO players3 VALUES('" + id + "','NONE__________','1','1','1','1','0','0','0','" + date +
                    "','0.0.0.0','01-01-1970','0','0','" + mac + "','" + date + "','1','1')";
  std::string reply;
  return Ask(port, "doDivivivizSqlQuery(" + row + ")", &reply) == WEB_OK && !reply.empty();
}

class TwoPlayerLaunch : public testing::Test {
 protected:
  // stem names the temporary folder, the programs' copies (vivar_<stem>)
  // and their environment (VIVAR_<STEM>_ROLE, VIVAR_<STEM>_SHOTS).
  explicit TwoPlayerLaunch(std::string stem) : stem_(std::move(stem)) {}

  void SetUp() override {
    if (system("command -v Xvfb > /dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    signal(SIGPIPE, SIG_IGN);
    root = netpeers::TempPath("vivar-" + stem_);
    fs::create_directories(root);
    service = std::make_unique<onlineproc::ServiceOnPort>((root / "service.db").string());
    ASSERT_TRUE(service->Start());
    ASSERT_TRUE(chat.Start());
  }
  void TearDown() override {
    programs.clear();
    servers.clear();
    service.reset();
    chat.Stop();
    std::error_code error;
    fs::remove_all(root, error);
  }

  // The host and the guest: each seeded with the adapter address
  // macStem + its number, on an X server of its own, running playTest of
  // this binary from a folder of its own beside the game's data. The guest
  // reaches the service on guestServicePort when given (a relay's).
  void StartPlayers(const std::string& playTest, const std::string& macStem, int guestServicePort = 0) {
    char selfPath[4096];
    ssize_t n = readlink("/proc/self/exe", selfPath, sizeof selfPath - 1);
    ASSERT_GT(n, 0);
    selfPath[n] = 0;
    const fs::path shots = fs::path(selfPath).parent_path();
    std::string upper = stem_;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string binary = "vivar_" + stem_;
    servers.resize(2);
    programs.resize(2);
    for (size_t i = 0; i < 2; ++i) {
      const std::string mac = macStem + std::to_string(i + 1);
      ASSERT_TRUE(SeedPlayer(service->Port(), mac));
      ASSERT_TRUE(servers[i].Start()) << "Xvfb did not start";
      fs::path folder = root / kRoles[i];
      fs::create_directories(folder);
      for (const auto& [from, to] : {std::pair<fs::path, fs::path>{selfPath, folder / binary},
                                     {VIVAR_BINARY_DIR "/app/resource.dat", folder / "resource.dat"}}) {
        std::error_code error;
        fs::create_hard_link(from, to, error);
        if (error) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
      }
      ASSERT_TRUE(programs[i].Start(folder, folder / binary, playTest,
                                    {{"DISPLAY", ":" + std::to_string(servers[i].number)},
                                     {"VIVAR_" + upper + "_ROLE", kRoles[i]},
                                     {"VIVAR_" + upper + "_SHOTS", shots.string()},
                                     {"VIVAR_TEST_ADAPTER_ADDRESS", mac},
                                     {"VIVAR_TEST_SERVICE_PORT",
                                      std::to_string(i == 1 && guestServicePort ? guestServicePort
                                                     : programServicePort > 0 ? programServicePort
                                                                              : service->Port())},
                                     {"VIVAR_TEST_CHAT_PORT", std::to_string(chat.Port())}}));
    }
  }
  // Every program's output read; false when one has ended.
  bool AllRunning() {
    bool running = true;
    for (onlineproc::Program& p : programs) running = !p.Ended() && running;
    return running;
  }
  // Runs until every program reported what (then true), one ended without
  // reporting it, or the limit has passed.
  bool UntilAll(const std::string& what, double limit) {
    for (auto end = Clock::now() + std::chrono::duration<double>(limit); Clock::now() < end;) {
      bool all = true;
      for (onlineproc::Program& p : programs) {
        bool ended = p.Ended(), reported = !p.Lines(what).empty();
        if (ended && !reported) return false;
        all = all && reported;
      }
      if (all) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // The end of a run: each program told to stop, its "done" awaited and
  // its exit (60 s at most); each must end with status 0.
  void StopAll() {
    for (onlineproc::Program& p : programs) p.Say("stop");
    ASSERT_TRUE(UntilAll("done", 60)) << Output();
    auto allEnded = [this] {
      bool ended = true;
      for (onlineproc::Program& p : programs) ended = p.Ended() && ended;
      return ended;
    };
    for (auto end = Clock::now() + std::chrono::seconds(60); Clock::now() < end && !allEnded();)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(programs[i].status, 0) << kRoles[i] << ":\n" << programs[i].text;
  }
  std::string Output() const {
    std::string all;
    for (size_t i = 0; i < programs.size(); ++i) all += kRoles[i] + std::string(":\n") + programs[i].text + "\n";
    return all;
  }

  static constexpr const char* kRoles[2] = {"host", "guest"};
  fs::path root;
  std::unique_ptr<onlineproc::ServiceOnPort> service;
  int programServicePort = 0;  // where the programs find the service, when not at its own port (a relay)
  onlineproc::ChatServerOnPort chat;
  std::vector<onlineproc::XServer> servers;
  std::vector<onlineproc::Program> programs;

 private:
  std::string stem_;
};

}  // namespace onlinelaunch
