#include "platform/posix/host_save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool WriteAll(int fd, const unsigned char* p, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The folder entry of the rename reaches the disk too.
void SyncFolderOf(const char* path) {
  std::string folder(path);
  size_t cut = folder.find_last_of('/');
  folder = cut == std::string::npos ? "." : (cut == 0 ? "/" : folder.substr(0, cut));
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}
}  // namespace

int host_SaveFileWriteTemp(const char* path, const void* data, size_t size, char* temp, size_t temp_size) {
  if (!path || !*path || (!data && size) || !temp) return HOST_SAVE_CANNOT_CREATE;
  const std::string pattern = std::string(path) + ".tmp.XXXXXX";
  if (pattern.size() + 1 > temp_size) return HOST_SAVE_CANNOT_CREATE;
  std::memcpy(temp, pattern.c_str(), pattern.size() + 1);
  int fd = mkostemp(temp, O_CLOEXEC);
  if (fd < 0) {
    temp[0] = 0;
    return HOST_SAVE_CANNOT_CREATE;
  }
  // mkostemp makes the file 0600; a save is an ordinary file of the user's.
  fchmod(fd, 0644);
  bool ok = WriteAll(fd, static_cast<const unsigned char*>(data), size) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok) {
    unlink(temp);
    temp[0] = 0;
    return HOST_SAVE_WRITE_FAILED;
  }
  return HOST_SAVE_OK;
}

int host_SaveFileCommit(const char* temp, const char* path) {
  if (!temp || !*temp) return HOST_SAVE_WRITE_FAILED;
  if (!path || !*path || std::rename(temp, path) != 0) {
    unlink(temp);
    return HOST_SAVE_WRITE_FAILED;
  }
  SyncFolderOf(path);
  return HOST_SAVE_OK;
}

int host_SaveFileReplace(const char* path, const void* data, size_t size) {
  char temp[4096];
  int r = host_SaveFileWriteTemp(path, data, size, temp, sizeof temp);
  return r == HOST_SAVE_OK ? host_SaveFileCommit(temp, path) : r;
}
