// A program run as a child process, for the tests that start the game and
// watch it from outside: started in a folder of its own with environment
// variables of the test's choosing, its standard output (and standard error,
// when asked) collected from a pipe, waited for within a time limit, and
// killed when the test ends first.
// Header-only.
#pragma once
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct ChildProgram {
  pid_t pid = -1;
  int out = -1;
  std::string text;  // the standard output read so far
  bool errorsToo = false;  // set before Start: standard error on the same pipe

  // Runs path with args in folder, each (name, value) of env set in the
  // child's environment, its standard output on a pipe read without
  // blocking. The child exits with 126 when it cannot enter folder and 127
  // when path does not run.
  void Start(const std::string& path, const std::string& folder, const std::vector<std::string>& args = {},
             const std::vector<std::pair<std::string, std::string>>& env = {}) {
    // Everything the child needs is made before the fork.
    std::vector<std::string> words = {path};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      dup2(fds[1], 1);
      if (errorsToo) dup2(fds[1], 2);
      close(fds[0]);
      close(fds[1]);
      if (chdir(folder.c_str()) != 0) _exit(126);
      for (const auto& e : env) setenv(e.first.c_str(), e.second.c_str(), 1);
      execv(path.c_str(), argv.data());
      _exit(127);
    }
    close(fds[1]);
    out = fds[0];
    fcntl(out, F_SETFL, O_NONBLOCK);
  }
  // What the child has written since the last call, added to text.
  void Drain() {
    char buffer[4096];
    ssize_t n;
    while ((n = read(out, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  }
  bool Said(const std::string& marker) {
    Drain();
    return text.find(marker) != std::string::npos;
  }
  // Waits for a text on standard output; false when it did not come in time.
  bool WaitFor(const std::string& marker, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (Said(marker)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // The exit status; 1000 plus the signal's number when a signal ended it;
  // -1 when it has not ended within the time given.
  int Wait(double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      Drain();
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        Drain();
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        return 1000 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  ~ChildProgram() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (out >= 0) close(out);
  }
};
