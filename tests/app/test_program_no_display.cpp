// The program without any X display: the window layer cannot start, so it
// prints its fatal text and ends through the shutdown with status 0.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {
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
  EXPECT_EQ(WEXITSTATUS(status), 0);
  size_t init = out.find("\ndoDivivivizInit\n");
  size_t fatal = out.find("\nfatal error: failed Framework initialisation!\n\n");
  ASSERT_NE(init, std::string::npos) << out;
  ASSERT_NE(fatal, std::string::npos) << out;
  EXPECT_LT(init, fatal);
  EXPECT_EQ(out.find("GLFW OPENWINDOW"), std::string::npos);
  EXPECT_EQ(out.find("core_ProfileGetName()"), std::string::npos);
}
}  // namespace
