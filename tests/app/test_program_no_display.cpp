// The program without any X display: the window layer cannot start, so it
// prints its fatal text, tells the player which display it could not open
// on standard error, and ends through the shutdown with status 3. A
// refused server option ends it before start-up, with its reason on one
// line and status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
const int kNoWindow = 3;

TEST(ProgramWithoutDisplay, ReportsTheFrameworkFailureAndEndsCleanly) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    unsetenv("DISPLAY");
    if (chdir(VIVAR_BINARY_DIR "/app") != 0) _exit(126);
    execl(VIVAR_BINARY_DIR "/app/vivar", "vivar", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), kNoWindow);
  size_t init = out.find("\ndoDivivivizInit\n");
  size_t fatal = out.find("\nfatal error: failed Framework initialisation!\n\n");
  ASSERT_NE(init, std::string::npos) << out;
  ASSERT_NE(fatal, std::string::npos) << out;
  EXPECT_LT(init, fatal);
  EXPECT_EQ(out.find("GLFW OPENWINDOW"), std::string::npos);
  EXPECT_EQ(out.find("core_ProfileGetName()"), std::string::npos);
}

// The program run with args and no display: its status and what it wrote on
// both channels.
// display: the DISPLAY it is given (null: none).
int RunProgram(std::vector<std::string> args, std::string* out, const char* display = nullptr) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    if (display)
      setenv("DISPLAY", display, 1);
    else
      unsetenv("DISPLAY");
    unsetenv("VIVAR_SERVER");
    if (chdir(VIVAR_BINARY_DIR "/app") != 0) _exit(126);
    args.insert(args.begin(), "vivar");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    execv(VIVAR_BINARY_DIR "/app/vivar", argv.data());
    _exit(127);
  }
  close(fds[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) out->append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(ProgramWithoutDisplay, TheServerOptionIsCheckedBeforeStartUp) {
  const struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"--server"}, 2, "vivar: --server needs a host"},
      {{"--server", "a2345678901234567890123456789012"}, 2, "longer than 31 characters"},
      {{"Demo", "--server", "no;way"}, 2, "is not a host name"},
      // Each argument whole: a blank or a quote in the host refuses it.
      {{"--server", "bad host!"}, 2, "vivar: the server host \"bad host!\" from --server is not a host name"},
      {{"--server", "localhost extra"}, 2, "\"localhost extra\" from --server is not a host name"},
      {{"--server=localhost extra", "Demo"}, 2, "\"localhost extra\" from --server is not a host name"},
      {{"--server", "'localhost'"}, 2, "\"'localhost'\" from --server is not a host name"},
      {{"--server", "\x1b[31mred\x1b[0m"}, 2, "\"\\x1b[31mred\\x1b[0m\" from --server"},
      // A good host: start-up goes on to the missing display, told on both
      // channels.
      {{"--server", "10.231.0.1"}, kNoWindow, "fatal error: failed Framework initialisation!"},
      {{"--server", "10.231.0.1"}, kNoWindow,
       "vivar: no display is set (DISPLAY is empty): the game cannot start without one\n"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(RunProgram(c.args, &out), c.status) << out;
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    EXPECT_EQ(out.find("Enter doDivivivizUserInit") == std::string::npos, c.status != kNoWindow) << out;
    if (c.status != kNoWindow) {
      // One line, and nothing raw from the host on it.
      EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
      EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
    }
  }
}

// A display that is named but cannot be opened: named on standard error,
// escaped, with the start's own status.
TEST(ProgramWithoutDisplay, ADisplayThatCannotBeOpenedIsNamed) {
  std::string out;
  EXPECT_EQ(RunProgram({}, &out, "\x1b[31m:4242"), kNoWindow) << out;
  EXPECT_NE(out.find("vivar: the display \"\\x1b[31m:4242\" cannot be opened: the game cannot start without it\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
}
}  // namespace
