#include "platform/posix/host_open_url.h"

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/posix/host_output.h"

extern char** environ;

namespace {
std::string& Program() {
  static std::string program = "xdg-open";
  return program;
}

// The schemes handed to the opener, with their "//".
const char* const kWebSchemes[] = {"http://", "https://"};
}  // namespace

bool host_IsWebLink(const char* link) {
  if (!link) return false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(link); *p; ++p)
    if (*p < 0x20 || *p == 0x7f) return false;
  for (const char* scheme : kWebSchemes) {
    const size_t n = std::strlen(scheme);
    if (strncasecmp(link, scheme, n) == 0) return link[n] != 0 && link[n] != '/';
  }
  return false;
}

int host_OpenUrl(const char* link) {
  if (!host_IsWebLink(link)) {
    // Only the start of the link: it came from outside and may be long.
    char text[128];
    std::snprintf(text, sizeof text, "open url: refused \"%.60s\" (only http and https links are opened)\n",
                  link ? link : "");
    for (char* p = text; *p; ++p)
      if (static_cast<unsigned char>(*p) < 0x20 && p[1]) *p = '?';
    host_DebugOutput(text);
    return 0;
  }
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
