#include "platform/posix/host_save_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
std::string TempName(const char* path) { return std::string(path) + ".tmp"; }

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

int host_SaveFileWriteTemp(const char* path, const void* data, size_t size) {
  if (!path || !*path || (!data && size)) return HOST_SAVE_CANNOT_CREATE;
  const std::string temp = TempName(path);
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return HOST_SAVE_CANNOT_CREATE;
  bool ok = WriteAll(fd, static_cast<const unsigned char*>(data), size) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok) {
    unlink(temp.c_str());
    return HOST_SAVE_WRITE_FAILED;
  }
  return HOST_SAVE_OK;
}

int host_SaveFileCommit(const char* path) {
  if (!path || !*path) return HOST_SAVE_WRITE_FAILED;
  const std::string temp = TempName(path);
  if (std::rename(temp.c_str(), path) != 0) {
    unlink(temp.c_str());
    return HOST_SAVE_WRITE_FAILED;
  }
  SyncFolderOf(path);
  return HOST_SAVE_OK;
}

int host_SaveFileReplace(const char* path, const void* data, size_t size) {
  int r = host_SaveFileWriteTemp(path, data, size);
  return r == HOST_SAVE_OK ? host_SaveFileCommit(path) : r;
}
