/*
 * Checks a path with stat before opening it, then checks the open descriptor again with fstat, so
 * the answer holds for the object actually opened even if the name changed in between.
 */
#include "platform/posix/host_regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
vrHostFileKind KindOf(const struct stat& s) { return S_ISREG(s.st_mode) ? VR_HOST_FILE_REGULAR : VR_HOST_FILE_OTHER; }
}  // namespace

vrHostFileKind vrFileHostKind(const char* name) {
  struct stat s;
  if (!name || stat(name, &s) != 0) return VR_HOST_FILE_NONE;
  return KindOf(s);
}

std::FILE* vrFileHostOpenRegular(const char* name, vrHostFileKind* kind) {
  vrHostFileKind found = vrFileHostKind(name);
  std::FILE* file = nullptr;
  if (found == VR_HOST_FILE_REGULAR) {
    // Non-blocking, in case a FIFO took the name since: its open would wait
    // for a writer.
    const int fd = open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat s;
    // This overwrites found, so *kind reports a swapped-in object. Once it is known to be regular,
    // O_NONBLOCK is cleared and fdopen takes ownership of the descriptor.
    if (fd >= 0 && fstat(fd, &s) == 0 && (found = KindOf(s)) == VR_HOST_FILE_REGULAR &&
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0)
      file = fdopen(fd, "r");
    if (!file && fd >= 0) close(fd);
  }
  if (kind) *kind = found;
  return file;
}
