// Why the last load or save of this thread was refused: each reader and
// writer tells its own cause at the place it gives up.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "picture/pic_formats.h"

namespace {
// Room for a reason with a path in it (a path longer than that is cut).
thread_local char t_Why[512];
}  // namespace

const char* picErrorText() { return t_Why; }

void picClearError() { t_Why[0] = 0; }

int picRefuse(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(t_Why, sizeof t_Why, format, args);
  va_end(args);
  return 0;
}

int picRefuseUnlessTold(const char* why) { return t_Why[0] ? 0 : picRefuse("%s", why); }

int picRefuseCreate(const char* path, int error) {
  if (error == ENOENT) {
    // Creating a file fails so only when a folder on its way is missing.
    const char* slash = std::strrchr(path, '/');
    const std::string folder = slash ? std::string(path, size_t(slash - path)) : std::string(".");
    return picRefuse("the folder %s does not exist", folder.c_str());
  }
  // The host's stream layer refuses a folder itself, before the system sees it.
  if (error == 0) return picRefuse("%s is a folder", path);
  return picRefuse("cannot create %s: %s", path, std::strerror(error));
}
