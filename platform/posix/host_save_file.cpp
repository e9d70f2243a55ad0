/*
 * Saves a file by writing and syncing a temporary beside it, renaming that over the target, then
 * syncing the folder. The order matters: the data must be on disk before the rename makes it
 * visible under the real name. The temporary stays in the same folder because rename cannot cross
 * file systems. Other functions move an existing file aside under a time-stamped name and clear
 * out old temporaries, which they recognise by the name pattern used when creating them.
 */
#include "platform/posix/host_save_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// A write may take fewer bytes than asked, so the loop advances until none are left. A result of 0
// counts as failure, which keeps the loop from spinning. Size 0 succeeds without reading p.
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
  // "a/s.dat" gives "a", "s.dat" gives "." and "/s.dat" gives "/", as in FolderOf.
  folder = cut == std::string::npos ? "." : (cut == 0 ? "/" : folder.substr(0, cut));
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

std::string FolderOf(const std::string& path) {
  size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? "." : (cut == 0 ? "/" : path.substr(0, cut));
}

// The six characters mkostemp puts after "<path>.tmp.".
constexpr size_t kTempSuffixLength = 6;
// Names tried for one file moved aside in the same second.
constexpr int kMaxAsideTries = 100;
}  // namespace

int host_SaveFileOpenTemp(const char* path, char* temp, size_t temp_size) {
  if (!temp || !temp_size) return -1;
  temp[0] = 0;
  if (!path || !*path) return -1;
  const std::string pattern = std::string(path) + ".tmp.XXXXXX";
  // The extra byte is the terminator: "s.dat" makes a 16-character pattern and needs a 17-byte
  // buffer.
  if (pattern.size() + 1 > temp_size) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(temp, pattern.c_str(), pattern.size() + 1);
  int fd = mkostemp(temp, O_CLOEXEC);
  if (fd < 0) {
    temp[0] = 0;
    return -1;
  }
  // mkostemp makes the file 0600; a save is an ordinary file of the user's.
  fchmod(fd, 0644);
  return fd;
}

int host_SaveFileWriteTemp(const char* path, const void* data, size_t size, char* temp, size_t temp_size) {
  // Null data is accepted with size 0, which makes an empty file.
  if (!path || !*path || (!data && size) || !temp) return HOST_SAVE_CANNOT_CREATE;
  int fd = host_SaveFileOpenTemp(path, temp, temp_size);
  if (fd < 0) return HOST_SAVE_CANNOT_CREATE;
  // Without the fsync, a crash after the rename could leave the new name pointing at data that
  // never reached the disk.
  bool ok = WriteAll(fd, static_cast<const unsigned char*>(data), size) && fsync(fd) == 0;
  // close comes first in the expression so that the descriptor is released even when the write
  // failed.
  ok = close(fd) == 0 && ok;
  if (!ok) {
    unlink(temp);
    temp[0] = 0;
    return HOST_SAVE_WRITE_FAILED;
  }
  return HOST_SAVE_OK;
}

// Uses up temp either way: it is renamed or unlinked. Once the rename succeeds the result is
// HOST_SAVE_OK, as SyncFolderOf reports nothing back.
int host_SaveFileCommit(const char* temp, const char* path) {
  if (!temp || !*temp) return HOST_SAVE_WRITE_FAILED;
  if (!path || !*path || std::rename(temp, path) != 0) {
    const int error = errno;  // the rename's reason, not the clean-up's
    unlink(temp);
    errno = error;
    return HOST_SAVE_WRITE_FAILED;
  }
  SyncFolderOf(path);
  return HOST_SAVE_OK;
}

// The buffer limits path to 4084 characters, leaving room for the 11-character suffix and the
// terminator; a longer one gives HOST_SAVE_CANNOT_CREATE.
int host_SaveFileReplace(const char* path, const void* data, size_t size) {
  char temp[4096];
  int r = host_SaveFileWriteTemp(path, data, size, temp, sizeof temp);
  return r == HOST_SAVE_OK ? host_SaveFileCommit(temp, path) : r;
}

int host_SaveFilePresent(const char* path) {
  struct stat st;
  // lstat does not follow links, so a dangling link counts as present.
  return path && *path && lstat(path, &st) == 0;
}

int host_SaveFileMoveAside(const char* path, char* moved, size_t moved_size) {
  if (moved && moved_size) moved[0] = 0;
  if (!host_SaveFilePresent(path)) return HOST_SAVE_WRITE_FAILED;
  std::time_t now = std::time(nullptr);
  struct tm local;
  if (!localtime_r(&now, &local)) return HOST_SAVE_WRITE_FAILED;
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = std::string(path) + ".damaged-" + stamp;
  for (int n = 1; n <= kMaxAsideTries; ++n) {
    // The first try has no number; later ones run from "-2" to "-100", after which the move fails.
    const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    // A name already taken is skipped: rename would replace it.
    struct stat st;
    if (lstat(name.c_str(), &st) == 0) continue;
    if (std::rename(path, name.c_str()) != 0) return HOST_SAVE_WRITE_FAILED;
    SyncFolderOf(path);
    if (moved && moved_size) std::snprintf(moved, moved_size, "%s", name.c_str());
    return HOST_SAVE_OK;
  }
  return HOST_SAVE_WRITE_FAILED;
}

int host_SaveFileRemoveStaleTemps(const char* path, int min_age_seconds) {
  if (!path || !*path) return 0;
  const std::string full(path);
  const std::string folder = FolderOf(full);
  size_t cut = full.find_last_of('/');
  const std::string prefix = (cut == std::string::npos ? full : full.substr(cut + 1)) + ".tmp.";
  DIR* d = opendir(folder.c_str());
  if (!d) return 0;
  const std::time_t now = std::time(nullptr);
  int removed = 0;
  while (struct dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    // The exact length keeps similar names out: for "s.dat" the prefix has 10 characters, so only
    // 16-character names match.
    if (name.size() != prefix.size() + kTempSuffixLength || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string file = folder + "/" + name;
    struct stat st;
    if (lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // With a minimum of 60, a file changed 59 seconds ago stays and one changed 60 seconds ago
    // goes. A modification time in the future gives a negative age and is kept for any minimum
    // from 0 up.
    if (now - st.st_mtime < min_age_seconds) continue;
    if (unlink(file.c_str()) == 0) ++removed;
  }
  closedir(d);
  return removed;
}
