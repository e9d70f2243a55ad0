#include "platform/posix/host_open_url.h"

#include <spawn.h>
#include <cerrno>
#include <sys/wait.h>

#include <string>
#include <thread>

extern char** environ;

namespace {
std::string& Program() {
  static std::string program = "xdg-open";
  return program;
}
}  // namespace

int host_OpenUrl(const char* link) {
  if (!link || !*link || link[0] == '-') return 0;
  std::string program = Program();
  std::string url = link;
  char* argv[] = {&program[0], &url[0], nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return 0;
  // Reaped in the background so the caller never waits on the browser.
  std::thread([pid] {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 1;
}

void host_SetOpenUrlProgram(const char* program) { Program() = program ? program : "xdg-open"; }
