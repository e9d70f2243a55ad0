// The run command's checks of the server host: a host the game would refuse
// (from --server, VIVAR_SERVER or the host file, in the game's order) is
// refused on standard error, with its source, escaped and cut when long,
// and the rule, before anything is built or started: nothing on standard
// output, status 2; so is a --serve address this machine does not have. A
// host that passes is named with where it came from. The command runs with
// a `cmake` of the test's own first on its path, which ends it with status
// 97, so a host that passes (or a check that fails to refuse) stops at the
// build and starts nothing. And its terminal: with a stand-in game, service
// and chat server, the game's messages to the player and its end are all
// it shows (a start that failed with its reason and a status that is not 0;
// Ctrl-C too), the service and chat server start only when the game goes
// to them, and the log holds every line the game wrote.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "tests/tools/host_file_cases.h"

namespace {
namespace fs = std::filesystem;

const int kRefused = 2;
const int kReachedTheBuild = 97;  // the stand-in cmake's status

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Single-quoted for sh.
std::string Quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class RunGameHost : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vivar_run_game_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "home");
    std::ofstream(dir_ / "bin" / "cmake") << "#!/bin/sh\nexit " << kReachedTheBuild << "\n";
    fs::permissions(dir_ / "bin" / "cmake", fs::perms::owner_all);
    // The command in a tree of its own: it claims its folder, and a game
    // run from the source tree meanwhile must not refuse the test's.
    tree_ = dir_ / "tree";
    fs::create_directories(tree_ / "tools");
    fs::copy_file(std::string(VIVAR_SOURCE_DIR) + "/tools/run-game.sh", tree_ / "tools" / "run-game.sh");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes the host file under folder (<folder>/vivar/server).
  void HostFile(const fs::path& folder, const std::string& text) {
    fs::create_directories(folder / "vivar");
    std::ofstream(folder / "vivar" / "server", std::ios::binary) << text;
  }

  // Runs the command with a clean environment of its own: HOME in the test's
  // folder, no XDG_CONFIG_HOME, VIVAR_SERVER or DISPLAY unless given.
  Outcome Run(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env) {
    std::string command = "env -u XDG_CONFIG_HOME -u VIVAR_SERVER -u DISPLAY VIVAR_SKIP_DEPS=1 HOME=" +
                          Quoted((dir_ / "home").string()) + " PATH=" + Quoted((dir_ / "bin").string() + ":" +
                                                                               std::getenv("PATH"));
    for (const auto& e : env) command += " " + e.first + "=" + Quoted(e.second);
    command += " bash " + Quoted((tree_ / "tools" / "run-game.sh").string());
    for (const std::string& a : args) command += " " + Quoted(a);
    command += " >" + Quoted((dir_ / "out").string()) + " 2>" + Quoted((dir_ / "err").string()) + " </dev/null";
    Outcome o;
    const int status = std::system(command.c_str());
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = Read(dir_ / "out");
    o.err = Read(dir_ / "err");
    return o;
  }
  fs::path dir_;
  fs::path tree_;
};
}  // namespace

TEST_F(RunGameHost, ABadHostIsRefusedBeforeAnythingStarts) {
  const std::string config = (dir_ / "config").string();
  const std::string longHost(300, 'x');
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    std::string hostFile;  // written under XDG_CONFIG_HOME when not empty
    std::string said;      // in the refusal on standard error
  } cases[] = {
      {"a blank in VIVAR_SERVER", {}, {{"VIVAR_SERVER", "a b"}}, "", "the server host a\\ b from VIVAR_SERVER is not"},
      {"a long VIVAR_SERVER, cut", {}, {{"VIVAR_SERVER", longHost}}, "",
       std::string(40, 'x') + "... (300 characters) from VIVAR_SERVER"},
      {"a 32-character host", {}, {{"VIVAR_SERVER", std::string(32, 'a')}}, "", "from VIVAR_SERVER is not"},
      {"an escape sequence, escaped", {}, {{"VIVAR_SERVER", "bad\x1b[31mred"}}, "", "\\E[31mred"},
      {"a leading dot", {}, {{"VIVAR_SERVER", ".example"}}, "", "from VIVAR_SERVER is not"},
      {"the host file's first line", {}, {{"XDG_CONFIG_HOME", config}}, "# ours\n\n  \tbad host!\r\nnext\n",
       "bad\\ host\\! from " + config + "/vivar/server is not"},
      {"a bad --server beside a good VIVAR_SERVER", {"--server", "a b"}, {{"VIVAR_SERVER", "good"}}, "",
       "a\\ b from --server is not"},
      {"--server= with nothing", {"--server="}, {}, "", "from --server is not"},
      // The rule as the check applies it: "-x" is all letters and dashes.
      {"a leading dash", {}, {{"VIVAR_SERVER", "-x"}}, "", "-x from VIVAR_SERVER " + hostfiles::kRule},
      {"a 300-character line in the host file", {}, {{"XDG_CONFIG_HOME", config}},
       "# " + std::string(298, 'c') + "\n" + longHost + "\n", std::string(40, 'x') + "... (300 characters) from " +
       config + "/vivar/server is not"},
      {"--serve on no address", {"--serve=999.1.1.1"}, {}, "",
       "--serve takes an IPv4 address of this machine (--serve=ADDRESS): 999.1.1.1 is not one"},
      {"--serve on an address the machine lacks", {"--serve=10.254.254.254"}, {}, "",
       "--serve=10.254.254.254: this machine has no such address (its IPv4 addresses: "},
      {"--serve= with nothing", {"--serve="}, {}, "", "--serve takes an IPv4 address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(config);
    if (!c.hostFile.empty()) HostFile(config, c.hostFile);
    const Outcome o = Run(c.args, c.env);
    EXPECT_EQ(o.status, kRefused) << o.out << o.err;
    EXPECT_NE(o.err.find("run-game.sh: "), std::string::npos) << o.err;
    EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find('\x1b'), std::string::npos) << "a raw escape reached the terminal";
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    EXPECT_EQ(o.out, "") << "something was announced or started";
  }
}

// The game's order: --server over VIVAR_SERVER over the host file over the
// built-in host. A good host, or a bad one the game would not read, passes
// the checks and reaches the build; the host the game goes to is named on
// the terminal with where it came from, and whether the service and chat
// server start here.
TEST_F(RunGameHost, OnlyTheHostTheGameWouldTakeIsCheckedAndNamed) {
  const std::string config = (dir_ / "config").string();
  const std::string file = config + "/vivar/server";
  const std::string none = ": no service or chat server is started here\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    std::string hostFile;
    int status;
    std::string named;  // the line on standard output
  } cases[] = {
      {"a good --server over a bad VIVAR_SERVER", {"--server", "example.org"}, {{"VIVAR_SERVER", "a b"}}, "",
       kReachedTheBuild, "the game goes to the server host example.org (from --server)" + none},
      {"a good VIVAR_SERVER over a bad host file", {}, {{"VIVAR_SERVER", "10.0.0.7"}}, "bad host\n", kReachedTheBuild,
       "the game goes to the server host 10.0.0.7 (from VIVAR_SERVER)" + none},
      {"an empty VIVAR_SERVER leaves it to the host file", {}, {{"VIVAR_SERVER", ""}}, "bad host\n", kRefused, ""},
      {"a good host file", {}, {}, "# comment\n  play.example.org  \n", kReachedTheBuild,
       "the game goes to the server host play.example.org (from the host file " + file + ")" + none},
      {"a host file of comments only", {}, {}, "# nothing\n\n", kReachedTheBuild,
       "the game goes to the server host 127.0.0.1 (from none given: the built-in host): the service and chat "
       "server start here on 127.0.0.1\n"},
      {"no host anywhere", {}, {}, "", kReachedTheBuild,
       "the game goes to the server host 127.0.0.1 (from none given: the built-in host): the service and chat "
       "server start here on 127.0.0.1\n"},
      {"serving on one address of the machine passes it to the game", {"--serve=127.0.0.2"},
       {{"VIVAR_SERVER", "a b"}}, "", kReachedTheBuild,
       "the game goes to the server host 127.0.0.2 (from --serve=127.0.0.2): the service and chat server start "
       "here on 127.0.0.2\n"},
      {"serving on every address, the game through loopback", {"--serve"}, {{"VIVAR_SERVER", "elsewhere"}},
       "", kReachedTheBuild,
       "the game goes to the server host 127.0.0.1 (from --serve): the service and chat server start here on "
       "every address of this machine\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(config);
    if (!c.hostFile.empty()) HostFile(config, c.hostFile);
    auto env = c.env;
    env.emplace_back("XDG_CONFIG_HOME", config);
    const Outcome o = Run(c.args, env);
    EXPECT_EQ(o.status, c.status) << o.out << o.err;
    EXPECT_EQ(o.out, c.named);
  }
}

// The host file read as the game reads it (the same table of files in the
// game's test): each line whole, however long; what is not a regular file
// refused as the game refuses it.
TEST_F(RunGameHost, TheHostFileIsReadAsTheGameReadsIt) {
  const std::string config = (dir_ / "config").string();
  const std::string file = config + "/vivar/server";
  for (const hostfiles::Case& c : hostfiles::Cases()) {
    SCOPED_TRACE(c.what);
    fs::remove_all(config);
    hostfiles::Lay(c, file);
    const Outcome o = Run({}, {{"XDG_CONFIG_HOME", config}});
    if (!c.refused.empty()) {
      EXPECT_EQ(o.status, kRefused) << o.out << o.err;
      EXPECT_NE(o.err.find("run-game.sh: "), std::string::npos) << o.err;
      EXPECT_NE(o.err.find(c.refused), std::string::npos) << o.err;
      EXPECT_NE(o.err.find(file + " "), std::string::npos) << o.err;
      EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
      EXPECT_EQ(o.out, "") << "something was announced or started";
      continue;
    }
    EXPECT_EQ(o.status, kReachedTheBuild) << o.out << o.err;
    const std::string named = c.host.empty() ? "127.0.0.1 (from none given: the built-in host)"
                                             : c.host + " (from the host file " + file + ")";
    EXPECT_NE(o.out.find("the game goes to the server host " + named), std::string::npos) << o.out;
  }
}

// Without XDG_CONFIG_HOME (or with a relative one) the host file is
// ~/.config/vivar/server.
TEST_F(RunGameHost, TheHostFileFallsBackToTheHomeFolder) {
  HostFile(dir_ / "home" / ".config", "bad host\n");
  for (const char* xdg : {"", "relative/folder"}) {
    SCOPED_TRACE(std::string("XDG_CONFIG_HOME=") + xdg);
    const Outcome o = Run({}, {{"XDG_CONFIG_HOME", xdg}});
    EXPECT_EQ(o.status, kRefused) << o.out << o.err;
    EXPECT_NE(o.err.find("from " + (dir_ / "home" / ".config" / "vivar" / "server").string()), std::string::npos)
        << o.err;
  }
}

namespace {
// The run command copied into a tree of its own whose game is a stand-in
// (build/app/vivar, a script), as are its service
// (build/tools/testservice/vivar_testservice) and chat server
// (VIVAR_TEST_NGIRCD): each of those two adds a line to a mark of its start
// in the test's folder (its process and arguments) and waits to be stopped.
// cmake does nothing but add a line to its own mark, and DISPLAY is set, so
// no X server is started.
class RunGameTerminal : public RunGameHost {
 protected:
  void SetUp() override {
    RunGameHost::SetUp();
    fs::create_directories(tree_ / "build" / "app");
    fs::create_directories(tree_ / "build" / "tools" / "testservice");
    Program(dir_ / "bin" / "cmake", "echo \"$*\" >>" + Quoted((dir_ / "built").string()) + "\n");
    Program(tree_ / "build" / "tools" / "testservice" / "vivar_testservice",
            "echo \"$$ $*\" >>" + Quoted((dir_ / "service-started").string()) + "\nexec sleep 600\n");
    Program(dir_ / "bin" / "ngircd",
            "echo \"$$ $*\" >>" + Quoted((dir_ / "chat-started").string()) + "\nexec sleep 600\n");
  }
  static void Program(const fs::path& path, const std::string& script) {
    std::ofstream(path) << "#!/bin/bash\n" << script;
    fs::permissions(path, fs::perms::owner_all);
  }
  // The stand-in game: writes `script` (bash) and ends as it says.
  void Game(const std::string& script) { Program(tree_ / "build" / "app" / "vivar", script); }
  // The command line that runs the tree's command with args and env, its
  // output to the files "out" and "err" (with the suffix given).
  std::string Command(const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& env,
                      const std::string& outputs = "") {
    std::string command = "env -u XDG_CONFIG_HOME -u VIVAR_SERVER VIVAR_SKIP_DEPS=1 DISPLAY=:none HOME=" +
                          Quoted((dir_ / "home").string()) + " PATH=" +
                          Quoted((dir_ / "bin").string() + ":" + std::getenv("PATH")) +
                          " VIVAR_TEST_NGIRCD=" + Quoted((dir_ / "bin" / "ngircd").string());
    for (const auto& e : env) command += " " + e.first + "=" + Quoted(e.second);
    command += " bash " + Quoted((tree_ / "tools" / "run-game.sh").string());
    for (const std::string& a : args) command += " " + Quoted(a);
    return command + " >" + Quoted((dir_ / ("out" + outputs)).string()) + " 2>" +
           Quoted((dir_ / ("err" + outputs)).string()) + " </dev/null";
  }
  Outcome Finish(int status, const std::string& outputs = "") {
    Outcome o;
    o.status = status;
    o.out = Read(dir_ / ("out" + outputs));
    o.err = Read(dir_ / ("err" + outputs));
    return o;
  }
  // Runs command in a process group of its own, as a terminal runs it.
  static pid_t StartInGroup(const std::string& command) {
    const pid_t pid = fork();
    if (pid == 0) {
      setpgid(0, 0);
      signal(SIGINT, SIG_DFL);
      execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid > 0) setpgid(pid, pid);
    return pid;
  }
  // Waits for a mark, within a bound far past any start.
  static bool WaitFor(const fs::path& mark) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!fs::exists(mark) && std::chrono::steady_clock::now() < bound)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return fs::exists(mark);
  }
  Outcome RunTree(const std::vector<std::string>& args = {"--server", "example.org"},
                  const std::vector<std::pair<std::string, std::string>>& env = {}) {
    fs::remove(dir_ / "service-started");
    fs::remove(dir_ / "chat-started");
    const int status = std::system(Command(args, env).c_str());
    return Finish(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  std::string Log() { return Read(tree_ / "build" / "run" / "vivar.log"); }
};

// What the game writes: traces on both streams (some without their line
// end, some not text), its messages to the player on standard error.
const char kGameWrites[] =
    "printf '\\nEnter doDivivivizUserInit\\n'\n"
    "printf 'TARGET_configure END\\n' >&2\n"
    "printf 'Unable to load BigFile resource.dat...' >&2\n"
    "printf 'vivar: the resource archive resource.dat cannot be used (damaged)\\n' >&2\n"
    "printf 'tr\\xe9ace \\x00 bytes\\n' >&2\n"
    "printf 'vivar: no sound device: sound is off\\n' >&2\n"
    "printf '\\nOpening:fira.png'\n"
    "printf 'OnPrivMsg: bob: vivar: said in the chat\\n'\n";
}  // namespace

TEST_F(RunGameTerminal, TheTerminalShowsTheMessagesAndTheEndAndTheLogHoldsAll) {
  const std::string messages =
      "vivar: the resource archive resource.dat cannot be used (damaged)\n"
      "vivar: no sound device: sound is off\n";
  struct Case {
    const char* end;  // the stand-in's last line
    int status;
    std::string endLine;  // on standard error; on standard output when the game ended well
  } cases[] = {
      {"exit 0", 0, "the game ended\n"},
      {"exit 1", 1, "the game ended with status 1 (its traces: build/run/vivar.log)\n"},
      {"kill -SEGV $$", 128 + 11, "the game ended on signal SEGV (its traces: build/run/vivar.log)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    Game(std::string(kGameWrites) + c.end + "\n");
    const Outcome o = RunTree();
    EXPECT_EQ(o.status, c.status) << o.out << o.err;
    // The terminal: the messages, whole and in order, and the end; no trace.
    EXPECT_EQ(o.err, c.status == 0 ? messages : messages + c.endLine);
    EXPECT_NE(o.out.find("the game's traces go to build/run/vivar.log"), std::string::npos) << o.out;
    if (c.status == 0) EXPECT_NE(o.out.find(c.endLine), std::string::npos) << o.out;
    for (const char* trace : {"doDivivivizUserInit", "TARGET_configure", "BigFile", "bytes", "fira", "said in"})
      EXPECT_EQ(o.out.find(trace), std::string::npos) << trace << " reached the terminal: " << o.out;
    // The log: every write of both streams (the two streams reach it
    // apart, so only each write is whole in it).
    const std::string log = Log();
    const std::vector<std::string> writes = {"Enter doDivivivizUserInit\n",
                                             "TARGET_configure END\n",
                                             "Unable to load BigFile resource.dat...",
                                             "vivar: the resource archive resource.dat cannot be used (damaged)\n",
                                             "tr\xe9" "ace ",
                                             "vivar: no sound device: sound is off\n",
                                             "OnPrivMsg: bob: vivar: said in the chat\n"};
    for (const std::string& line : writes)
      EXPECT_NE(log.find(line), std::string::npos) << line << " missing from the log:\n" << log;
  }
  // The run before's log is kept beside the new one.
  EXPECT_TRUE(fs::exists(tree_ / "build" / "run" / "vivar.previous.log"));
}

// The stand-ins' marks: which of the service and chat server started, and
// on what address.
TEST_F(RunGameTerminal, TheServiceAndChatServerStartOnlyWhenTheGameGoesToThem) {
  const std::string config = (dir_ / "config").string();
  HostFile(config, "# ours\nfile.example.org\n");
  // The game waits for the marks of the peers the command said it starts
  // (a peer stopped at the game's end before it made its mark would look
  // never started).
  const std::string service = Quoted((dir_ / "service-started").string());
  const std::string chat = Quoted((dir_ / "chat-started").string());
  Game("echo \"$*\" >" + Quoted((dir_ / "game-args").string()) + "\n" + "if grep -q 'start here' " +
       Quoted((dir_ / "out").string()) + "; then\n  for i in $(seq 6000); do [ -e " + service + " ] && [ -e " + chat +
       " ] && break; sleep 0.02; done\nfi\nexit 0\n");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    const char* bind;      // the service's address; null: not started
    std::string gameArgs;  // what the game was given
  } cases[] = {
      {"--server", {"--server", "example.org"}, {}, nullptr, "--server example.org"},
      {"VIVAR_SERVER", {}, {{"VIVAR_SERVER", "env.example.org"}}, nullptr, ""},
      {"the host file", {}, {{"XDG_CONFIG_HOME", config}}, nullptr, ""},
      {"no host", {}, {}, "127.0.0.1", ""},
      {"--serve on one address", {"--serve=127.0.0.2", "Demo"}, {{"VIVAR_SERVER", "env.example.org"}}, "127.0.0.2",
       "--server 127.0.0.2 Demo"},
      {"--serve on every address", {"--serve"}, {{"XDG_CONFIG_HOME", config}}, "0.0.0.0", "--server 127.0.0.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = RunTree(c.args, c.env);
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(fs::exists(dir_ / "service-started"), c.bind != nullptr) << o.out;
    EXPECT_EQ(fs::exists(dir_ / "chat-started"), c.bind != nullptr) << o.out;
    if (c.bind) EXPECT_NE(Read(dir_ / "service-started").find(std::string("--bind ") + c.bind), std::string::npos);
    EXPECT_EQ(Read(dir_ / "game-args"), c.gameArgs + "\n");
  }
}

// The game as it starts with a display it cannot open: its fatal text on
// standard output (the log only), its reason on standard error, status 3;
// and a game of before, which ended with 0 after that text.
TEST_F(RunGameTerminal, AStartThatFailedIsToldWithItsReasonAndAStatus) {
  const std::string reason = "vivar: the display \":none\" cannot be opened: the game cannot start without it\n";
  const std::string fatal = "printf '\\nEnter doDivivivizUserInit\\n\\nfatal error: failed Framework initialisation!\\n\\n'\n";
  struct Case {
    const char* what;
    std::string script;
    int status;
    std::string err;
  } cases[] = {
      {"the game's own status", fatal + "printf '" + reason.substr(0, reason.size() - 1) + "\\n' >&2\nexit 3\n", 3,
       reason + "the game did not start: failed Framework initialisation! (status 3; its traces: build/run/vivar.log)\n"},
      {"a game that ended with 0", fatal + "exit 0\n", 1,
       "the game did not start: failed Framework initialisation! (status 1; its traces: build/run/vivar.log)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game(c.script);
    const Outcome o = RunTree();
    EXPECT_EQ(o.status, c.status) << o.out << o.err;
    EXPECT_EQ(o.err, c.err);
    EXPECT_EQ(o.out.find("the game ended"), std::string::npos) << o.out;
  }
}

// Ctrl-C, as a terminal sends it, to the command's whole process group
// once the game runs: the command waits for the game's end and tells it.
TEST_F(RunGameTerminal, CtrlCEndsWithTheEndLine) {
  const fs::path running = dir_ / "game-running";
  // The mark written by the stand-in's shell itself: a Ctrl-C that came
  // while a child of its own (touch) ended well would be ignored by it.
  Game(": >" + Quoted(running.string()) + "\nexec sleep 600\n");
  const pid_t pid = StartInGroup(Command({"--server", "example.org"}, {}));
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitFor(running)) << Read(dir_ / "out") << Read(dir_ / "err");
  ASSERT_EQ(kill(-pid, SIGINT), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  const Outcome o = Finish(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  EXPECT_EQ(o.status, 128 + SIGINT) << o.out << o.err;
  EXPECT_EQ(o.err, "the game ended on signal INT (its traces: build/run/vivar.log)\n");
}

namespace {
// The numbers of the processes a mark lists, one a line, first on each.
std::vector<int> Processes(const fs::path& mark) {
  std::istringstream lines(Read(mark));
  std::vector<int> pids;
  std::string line;
  while (std::getline(lines, line)) pids.push_back(std::atoi(line.c_str()));
  return pids;
}
// A process that runs: one that ended may stay a zombie until whoever
// took it over reaps it, its files closed already.
bool Alive(int pid) {
  if (pid <= 0 || kill(pid, 0) != 0) return false;
  const std::string stat = Read("/proc/" + std::to_string(pid) + "/stat");
  const size_t end = stat.rfind(')');
  return end == std::string::npos || end + 2 >= stat.size() || stat[end + 2] != 'Z';
}
}  // namespace

// One game per folder. A second start while the first game runs, whatever
// its host, is refused at once in one line naming the first game's process,
// before anything is built or started, and the first is left as it was: its
// game, service and chat server run on, alone, and its log stays whole in
// its place. The claim ends with the first however it ends: once its whole
// process group is killed (SIGKILL, nothing tidied up), the next start runs.
TEST_F(RunGameTerminal, ASecondStartInTheFolderIsRefusedAndTheFirstLeftAlone) {
  const fs::path gamePid = dir_ / "game-pid";
  // The first game runs on; a second one (were it started) would end at once.
  Game("[ -e " + Quoted(gamePid.string()) + " ] && exit 0\necho $$ >" + Quoted(gamePid.string()) +
       "\nprintf 'vivar: the first game\\n' >&2\nexec sleep 600\n");
  const pid_t first = StartInGroup(Command({}, {}, "-first"));
  ASSERT_GT(first, 0);
  ASSERT_TRUE(WaitFor(gamePid) && WaitFor(dir_ / "service-started") && WaitFor(dir_ / "chat-started"))
      << Read(dir_ / "out-first") << Read(dir_ / "err-first");
  const int game = std::atoi(Read(gamePid).c_str());
  const std::vector<int> service = Processes(dir_ / "service-started"), chat = Processes(dir_ / "chat-started");
  ASSERT_EQ(service.size(), 1u);
  ASSERT_EQ(chat.size(), 1u);
  const fs::path run = tree_ / "build" / "run";
  // The game's message has reached its log: the log is as it will stay.
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (Log().find("the first game") == std::string::npos && std::chrono::steady_clock::now() < bound)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::string log = Log();
  ASSERT_NE(log.find("the first game"), std::string::npos) << log;
  const std::string builds = Read(dir_ / "built");

  const std::string refusal = "run-game.sh: a game runs already from this folder (process " + std::to_string(game) +
                              "): one game runs per folder\n";
  const std::vector<std::string> seconds[] = {{}, {"--server", "example.org"}, {"--serve"}};
  for (const std::vector<std::string>& args : seconds) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const int status = std::system(Command(args, {}, "-second").c_str());
    const Outcome o = Finish(WIFEXITED(status) ? WEXITSTATUS(status) : -1, "-second");
    EXPECT_EQ(o.status, kRefused) << o.out << o.err;
    EXPECT_EQ(o.err, refusal);
    EXPECT_EQ(o.out, "") << "something was announced";
    EXPECT_EQ(Read(dir_ / "built"), builds) << "the second start built";
    EXPECT_EQ(Processes(dir_ / "service-started"), service) << "a second service started";
    EXPECT_EQ(Processes(dir_ / "chat-started"), chat) << "a second chat server started";
    EXPECT_EQ(Log(), log) << "the first game's log was touched";
    EXPECT_FALSE(fs::exists(run / "vivar.previous.log")) << "the first game's log was moved aside";
    for (int pid : {game, service[0], chat[0]}) EXPECT_TRUE(Alive(pid)) << pid << " no longer runs";
  }

  // The whole first command killed: no claim outlives it.
  ASSERT_EQ(kill(-first, SIGKILL), 0);
  ASSERT_EQ(waitpid(first, nullptr, 0), first);
  for (int pid : {game, service[0], chat[0]})
    while (Alive(pid)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Game("exit 0\n");
  const Outcome next = RunTree({});
  EXPECT_EQ(next.status, 0) << next.out << next.err;
  EXPECT_EQ(next.err, "");
}
