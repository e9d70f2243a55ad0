/*
 * Wraps the host's folder calls and runs wildcard searches over one folder. Names pass through
 * vrFileHostName first, which turns backslashes into slashes and fails on null or overlong names.
 * A search splits its pattern into folder and leaf, then vrHostFindNext reads entries until one
 * both matches and can be described. The last search pattern is kept in a global without a lock,
 * for vrGetDriveOfPath.
 */
#include "platform/posix/host_dirs.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/posix/host_files.h"

namespace {
constexpr size_t kDirBuffer = 1024;  // callers' folder buffers
constexpr size_t kHostPathMax = 4096;

// The path of the last directory search (its drive part is what
// vrGetDriveOfPath reports).
char g_LastPath[kHostPathMax];
}  // namespace

// One open search. It owns dir; folder is empty or ends in a slash, so an entry name can be
// appended directly.
struct vrHostFind {
  DIR* dir;
  char folder[kHostPathMax];
  char pattern[256];
};

int vrGetCurrentDir(char* buffer) {
  if (!buffer) return 0;
  char cwd[kHostPathMax];
  if (!getcwd(cwd, sizeof cwd)) return 0;
  size_t n = std::strlen(cwd);
  // Leaves room for the added slash and the terminator: 1022 characters plus both fill the 1024
  // bytes.
  if (n > kDirBuffer - 2) return 0;
  for (size_t i = 0; i < n; ++i) buffer[i] = cwd[i] == '\\' ? '/' : cwd[i];
  if (n == 0 || buffer[n - 1] != '/') buffer[n++] = '/';
  buffer[n] = 0;
  return 1;
}

int vrGetProgramDir(char* buffer) {
  if (!buffer) return 0;
  char path[kHostPathMax];
  // readlink writes no terminator, so one byte is held back for it.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0 || static_cast<size_t>(n) > kDirBuffer - 1) return 0;
  path[n] = 0;
  char* cut = std::strrchr(path, '/');
  if (!cut) cut = std::strrchr(path, '\\');
  if (cut) cut[1] = 0;
  std::memcpy(buffer, path, std::strlen(path) + 1);
  return 1;
}

int vrGetProgramPath(char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  char path[kHostPathMax];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return 0;
  if (n > size - 1) n = size - 1;
  std::memcpy(buffer, path, static_cast<size_t>(n));
  buffer[n] = 0;
  return 1;
}

int vrChangeDir(const char* path) {
  char p[kHostPathMax];
  return vrFileHostName(p, sizeof p, path) && chdir(p) == 0;
}

int vrMakeDir(const char* path) {
  char p[kHostPathMax];
  return vrFileHostName(p, sizeof p, path) && mkdir(p, 0777) == 0;
}

int vrRemoveDir(const char* path) {
  char p[kHostPathMax];
  return vrFileHostName(p, sizeof p, path) && rmdir(p) == 0;
}

int vrDeleteFile(const char* name) {
  // A delete forgets the last search, so vrGetDriveOfPath reports an empty drive until the next
  // one.
  g_LastPath[0] = 0;
  char p[kHostPathMax];
  return vrFileHostName(p, sizeof p, name) && unlink(p) == 0;
}

int vrCopyFile(const char* destination, const char* source) {
  if (!destination || !source) return 0;
  vrHostFile* in = vrFileHostOpen(source);
  if (!in) return 0;
  vrHostFile* out = vrFileHostCreate(destination);
  if (!out) {
    vrFileHostClose(in);
    return 0;
  }
  char block[8192];
  int ok = 1;
  size_t n;
  while ((n = vrFileHostRead(block, 1, sizeof block, in)) > 0)
    if (vrFileHostWrite(block, 1, n, out) != n) {
      // The stream remembers the failed write, so closing it makes a regular destination keep its
      // old bytes.
      ok = 0;
      break;
    }
  vrFileHostClose(in);
  // A regular destination is replaced only during this close, so the copy has not succeeded before
  // it returns 0.
  if (vrFileHostClose(out)) ok = 0;
  return ok;
}

int vrGetDriveOfPath(char* buffer) {
  if (!buffer) return 0;
  buffer[0] = 0;
  if (g_LastPath[0] && g_LastPath[1] == ':') {
    buffer[0] = g_LastPath[0];
    buffer[1] = ':';
    buffer[2] = 0;
  }
  return 1;
}

int vrFindVolume(char* out) {
  // Volume folders carry the temporary attribute, which no folder has here.
  return 0;
}

int vrFileLayerVersion() { return 5; }

namespace {
bool Matches(const vrHostFind* f, const char* name) {
  if (!std::strcmp(name, ".") || !std::strcmp(name, "..")) return false;
  // With no flags, a leading dot needs no explicit match: "*" also finds ".profile".
  return fnmatch(f->pattern, name, 0) == 0;
}

bool Fill(const vrHostFind* f, const char* name, vrHostFindData* data) {
  size_t nameLen = std::strlen(name);
  if (nameLen >= sizeof data->name) return false;
  char path[kHostPathMax];
  if (std::snprintf(path, sizeof path, "%s%s", f->folder, name) >= static_cast<int>(sizeof path)) return false;
  struct stat st;
  if (lstat(path, &st) != 0) return false;
  // A link is described by its target; a dangling one is left out of the listing.
  if (S_ISLNK(st.st_mode) && stat(path, &st) != 0) return false;
  std::memcpy(data->name, name, nameLen + 1);
  uint8_t a = 0;
  if (S_ISDIR(st.st_mode)) {
    a |= VR_ATTR_DIRECTORY;
    data->size = 0;
  } else {
    if (S_ISREG(st.st_mode)) a |= VR_ATTR_ARCHIVE;
    // A file of 4 GiB plus 5 bytes reports 5.
    data->size = static_cast<uint32_t>(static_cast<uint64_t>(st.st_size) & 0xFFFFFFFFu);
  }
  if (access(path, W_OK) != 0) a |= VR_ATTR_READONLY;
  if (name[0] == '.') a |= VR_ATTR_HIDDEN;
  data->attributes = a;
  uint64_t t = static_cast<uint64_t>(st.st_mtime);
  data->timeLow = static_cast<uint32_t>(t);
  data->timeHigh = static_cast<uint32_t>(t >> 32);
  return true;
}
}  // namespace

vrHostFind* vrHostFindFirst(const char* pattern, vrHostFindData* data) {
  char p[kHostPathMax];
  if (!data || !vrFileHostName(p, sizeof p, pattern) || !p[0]) return nullptr;
  // Stored before the folder is opened, so a search that finds nothing still sets it.
  std::snprintf(g_LastPath, sizeof g_LastPath, "%s", p);
  vrHostFind* f = new (std::nothrow) vrHostFind;
  if (!f) return nullptr;
  const char* slash = std::strrchr(p, '/');
  const char* leaf = slash ? slash + 1 : p;
  if (slash) {
    // The slash stays with the folder: "a/b*.txt" splits into "a/" and "b*.txt".
    size_t n = static_cast<size_t>(slash - p) + 1;
    std::memcpy(f->folder, p, n);
    f->folder[n] = 0;
  } else {
    f->folder[0] = 0;
  }
  // "*.*" stands for every name, with or without a dot.
  if (!std::strcmp(leaf, "*.*")) leaf = "*";
  if (std::strlen(leaf) >= sizeof f->pattern) {
    delete f;
    return nullptr;
  }
  std::strcpy(f->pattern, leaf);
  // Without a folder part, entries are looked up by bare name, so changing the current folder in
  // mid-search would make Fill look in the wrong place.
  f->dir = opendir(f->folder[0] ? f->folder : ".");
  if (!f->dir) {
    delete f;
    return nullptr;
  }
  // On failure the search is closed here, and the caller has nothing to release.
  if (!vrHostFindNext(f, data)) {
    vrHostFindClose(f);
    return nullptr;
  }
  return f;
}

int vrHostFindNext(vrHostFind* f, vrHostFindData* data) {
  if (!f || !data) return 0;
  while (struct dirent* e = readdir(f->dir))
    if (Matches(f, e->d_name) && Fill(f, e->d_name, data)) return 1;
  return 0;
}

void vrHostFindClose(vrHostFind* f) {
  if (!f) return;
  closedir(f->dir);
  delete f;
}
