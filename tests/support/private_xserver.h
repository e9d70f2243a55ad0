// An X server of the test's own (Xvfb at a free display number, told back
// through -displayfd), so that the pointer and keys it injects and the
// pixels it reads back meet no window of another test running at once.
// Start() points DISPLAY at it; without Xvfb the test keeps the display it
// was given. By default the server ends by itself when its last client leaves
// (-terminate), so a test whose program keeps its connection to the end of
// the process need not stop it (and must not: the program's last X calls at
// exit would find no server). A test that runs the program as a child, one
// start after another, asks for kStayUp and stops it itself; that server
// never resets when its last client leaves (-noreset): a server resetting
// drops the connection of a client that arrives meanwhile.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class PrivateXServer {
 public:
  ~PrivateXServer() { Stop(); }
  enum Lifetime { kEndsWithLastClient, kStayUp };
  // True when the server runs and DISPLAY names it.
  bool Start(Lifetime lifetime = kEndsWithLastClient) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = fork();
    if (pid_ < 0) {
      close(fds[0]);
      close(fds[1]);
      return false;
    }
    if (pid_ == 0) {
      close(fds[0]);
      int null = open("/dev/null", O_WRONLY);
      if (null >= 0) {
        dup2(null, 1);
        dup2(null, 2);
      }
      const std::string fd = std::to_string(fds[1]);
      const char* ending = lifetime == kEndsWithLastClient ? "-terminate" : "-noreset";
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1200x24", "-nolisten", "tcp", ending,
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd p = {fds[0], POLLIN, 0};
    // The server writes its number and a line feed once it takes clients.
    while (number.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0) {
      char c[16];
      ssize_t n = read(fds[0], c, sizeof c);
      if (n <= 0) break;
      number.append(c, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.empty() || number.find('\n') == std::string::npos) {
      Stop();
      return false;
    }
    display_ = ":" + number.substr(0, number.find('\n'));
    setenv("DISPLAY", display_.c_str(), 1);
    return true;
  }
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};
