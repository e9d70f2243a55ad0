/*
 * Forks and execs child programs, then polls or reaps them through waitpid. The pid is the only
 * handle, and whichever call reaps the child uses up its exit status: host_ChildStop returns -1
 * after host_ChildRunning has seen the child end.
 */
#include "platform/posix/host_child_process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {
void SleepMs(int ms) {
  timespec t;
  t.tv_sec = ms / 1000;
  t.tv_nsec = (ms % 1000) * 1000000L;
  nanosleep(&t, nullptr);
}

int StatusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
}  // namespace

int host_ChildStart(const char* const* argv, const char* logPath) {
  if (!argv || !argv[0]) return -1;
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int out = open(logPath ? logPath : "/dev/null", O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
      close(out);
    }
    int in = open("/dev/null", O_RDONLY);
    if (in >= 0) {
      dup2(in, 0);
      close(in);
    }
    execv(argv[0], const_cast<char* const*>(argv));
    // Reached only when execv fails: the parent already holds a valid pid, and learns of it as
    // exit status 127.
    _exit(127);
  }
  return static_cast<int>(pid);
}

bool host_ChildRunning(int id) {
  if (id <= 0) return false;
  int status = 0;
  pid_t r = waitpid(id, &status, WNOHANG);
  if (r == 0) return true;
  return false;
}

int host_ChildStop(int id, int waitMs) {
  if (id <= 0) return -1;
  int status = 0;
  pid_t r = waitpid(id, &status, WNOHANG);
  if (r == id) return StatusOf(status);
  if (r < 0) return -1;
  kill(id, SIGTERM);
  // Checks about every 10 ms: waitMs 25 gives checks at 0, 10 and 20 before the kill.
  for (int waited = 0; waited < waitMs; waited += 10) {
    r = waitpid(id, &status, WNOHANG);
    if (r == id) return StatusOf(status);
    if (r < 0) return -1;
    SleepMs(10);
  }
  kill(id, SIGKILL);
  if (waitpid(id, &status, 0) == id) return StatusOf(status);
  return -1;
}

int host_ProcessId() { return static_cast<int>(getpid()); }

bool host_ProcessExists(int id) {
  if (id <= 0) return false;
  // Signal 0 delivers nothing; EPERM still proves that the process exists.
  return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}
