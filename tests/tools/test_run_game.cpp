// The run command's checks of the server host: a host the game would refuse
// (from --server, VIVAR_SERVER or the host file, in the game's order) is
// refused on standard error, with its source, escaped and cut when long,
// before anything is built or started: nothing on standard output, status
// 2. The command runs with a `cmake` of the test's own first on its path,
// which ends it with status 97, so a host that passes (or a check that
// fails to refuse) stops at the build and starts nothing. And its terminal:
// with a stand-in game, the game's messages to the player and its end are
// all it shows, while the log holds every line the game wrote.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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
    command += " bash " + Quoted(std::string(VIVAR_SOURCE_DIR) + "/tools/run-game.sh");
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
// the checks and reaches the build.
TEST_F(RunGameHost, OnlyTheHostTheGameWouldTakeIsChecked) {
  const std::string config = (dir_ / "config").string();
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;
    std::string hostFile;
    int status;
  } cases[] = {
      {"a good --server over a bad VIVAR_SERVER", {"--server", "example.org"}, {{"VIVAR_SERVER", "a b"}}, "",
       kReachedTheBuild},
      {"a good VIVAR_SERVER over a bad host file", {}, {{"VIVAR_SERVER", "10.0.0.7"}}, "bad host\n", kReachedTheBuild},
      {"an empty VIVAR_SERVER leaves it to the host file", {}, {{"VIVAR_SERVER", ""}}, "bad host\n", kRefused},
      {"a good host file", {}, {}, "# comment\n  play.example.org  \n", kReachedTheBuild},
      {"a host file of comments only", {}, {}, "# nothing\n\n", kReachedTheBuild},
      {"no host anywhere", {}, {}, "", kReachedTheBuild},
      {"serving on one address passes it to the game", {"--serve=10.1.2.3"}, {{"VIVAR_SERVER", "a b"}}, "",
       kReachedTheBuild},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(config);
    if (!c.hostFile.empty()) HostFile(config, c.hostFile);
    auto env = c.env;
    env.emplace_back("XDG_CONFIG_HOME", config);
    const Outcome o = Run(c.args, env);
    EXPECT_EQ(o.status, c.status) << o.out << o.err;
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
// (build/app/vivar, a script) and whose cmake does nothing; the game runs
// against another host's service (--server), so no service, chat server or
// X server is started, and DISPLAY is set.
class RunGameTerminal : public RunGameHost {
 protected:
  void SetUp() override {
    RunGameHost::SetUp();
    tree_ = dir_ / "tree";
    fs::create_directories(tree_ / "tools");
    fs::create_directories(tree_ / "build" / "app");
    fs::copy_file(std::string(VIVAR_SOURCE_DIR) + "/tools/run-game.sh", tree_ / "tools" / "run-game.sh");
    std::ofstream(dir_ / "bin" / "cmake") << "#!/bin/sh\nexit 0\n";
  }
  // The stand-in game: writes `script` (bash) and ends as it says.
  void Game(const std::string& script) {
    std::ofstream(tree_ / "build" / "app" / "vivar") << "#!/bin/bash\n" << script;
    fs::permissions(tree_ / "build" / "app" / "vivar", fs::perms::owner_all);
  }
  Outcome RunTree() {
    const std::string command = "env -u XDG_CONFIG_HOME -u VIVAR_SERVER VIVAR_SKIP_DEPS=1 DISPLAY=:none HOME=" +
                                Quoted((dir_ / "home").string()) + " PATH=" +
                                Quoted((dir_ / "bin").string() + ":" + std::getenv("PATH")) + " bash " +
                                Quoted((tree_ / "tools" / "run-game.sh").string()) + " --server example.org >" +
                                Quoted((dir_ / "out").string()) + " 2>" + Quoted((dir_ / "err").string()) +
                                " </dev/null";
    Outcome o;
    const int status = std::system(command.c_str());
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = Read(dir_ / "out");
    o.err = Read(dir_ / "err");
    return o;
  }
  std::string Log() { return Read(tree_ / "build" / "run" / "vivar.log"); }
  fs::path tree_;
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
