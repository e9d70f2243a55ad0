#include "platform/posix/host_files.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/posix/host_save_file.h"

// One open stream. A stream written beside its file holds the temporary
// file's name and the name the close renames it over.
struct vrHostFile {
  FILE* stream = nullptr;
  bool writes = false;
  int error = 0;       // errno of the first failed write (0: none)
  std::string temp;    // "" unless written beside
  std::string target;  // absolute: the caller may change folders before the close
};

namespace {
constexpr size_t kHostPathMax = 4096;
// Room for "<absolute path>.tmp.XXXXXX".
constexpr size_t kTempPathMax = kHostPathMax + 32;

// How a stream for writing starts: empty, or with the file's bytes (read
// from the start, or appended to).
enum class Start { kEmpty, kKeepFromStart, kKeepAppend };

FILE* Stream(vrHostFile* file) { return file->stream; }

bool IsDirectory(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

vrHostFile* Wrap(FILE* f, bool writes) {
  if (!f) return nullptr;
  vrHostFile* file = new (std::nothrow) vrHostFile;
  if (!file) {
    std::fclose(f);
    errno = ENOMEM;
    return nullptr;
  }
  file->stream = f;
  file->writes = writes;
  return file;
}

bool HostPath(char (&path)[kHostPathMax], const char* name) { return vrFileHostName(path, sizeof path, name) && path[0]; }

vrHostFile* OpenRead(const char* name) {
  char path[kHostPathMax];
  if (!HostPath(path, name)) return nullptr;
  // The C library opens a folder for reading on this host; a file layer
  // stream must never be one.
  if (IsDirectory(path)) return nullptr;
  return Wrap(std::fopen(path, "rb"), false);
}

// Where a write to path lands: the file a symlink names (the link stays), as
// an absolute name.
std::string WriteTarget(const char* path) {
  char resolved[PATH_MAX];
  if (realpath(path, resolved)) return resolved;
  if (path[0] == '/') return path;
  char cwd[kHostPathMax];
  return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : std::string(path);
}

// Copies the file at path into out; false with errno when a read or a write failed.
bool CopyInto(const char* path, FILE* out) {
  FILE* in = std::fopen(path, "rb");
  if (!in) return false;
  char block[8192];
  size_t n;
  bool ok = true;
  while (ok && (n = std::fread(block, 1, sizeof block, in)) > 0) ok = std::fwrite(block, 1, n, out) == n;
  ok = ok && !std::ferror(in);
  std::fclose(in);
  return ok;
}

// A stream that writes the file named beside it (see the header); a device,
// a FIFO or a socket in place, since nothing can be renamed over it.
vrHostFile* OpenWrite(const char* name, Start start) {
  char path[kHostPathMax];
  if (!HostPath(path, name)) return nullptr;
  struct stat st;
  const bool present = stat(path, &st) == 0;
  if (present && S_ISDIR(st.st_mode)) return nullptr;  // errno left alone: a folder is told apart by the caller
  if (present && !S_ISREG(st.st_mode))
    return Wrap(std::fopen(path, start == Start::kEmpty ? "w+b" : start == Start::kKeepAppend ? "ab+" : "rb+"), true);
  const std::string target = WriteTarget(path);
  char temp[kTempPathMax];
  const int fd = host_SaveFileOpenTemp(target.c_str(), temp, sizeof temp);
  if (fd < 0) return nullptr;
  if (present) fchmod(fd, st.st_mode & 07777);  // the file keeps its permissions
  FILE* f = fdopen(fd, "w+b");
  bool ok = f != nullptr;
  if (ok && present && start != Start::kEmpty) {
    ok = CopyInto(path, f) && std::fseek(f, 0, start == Start::kKeepAppend ? SEEK_END : SEEK_SET) == 0;
  }
  vrHostFile* file = ok ? Wrap(f, true) : nullptr;
  if (!file) {
    const int error = errno;
    if (f) std::fclose(f);
    else close(fd);
    unlink(temp);
    errno = error;
    return nullptr;
  }
  file->temp = temp;
  file->target = target;
  return file;
}

// Frees the stream; false with errno when a write, the flush or (beside its
// file) the sync failed.
bool Finish(vrHostFile* file) {
  FILE* f = file->stream;
  bool ok = true;
  int error = file->error;
  if (file->writes) {
    ok = !error && std::fflush(f) == 0 && !std::ferror(f) && (file->temp.empty() || fsync(fileno(f)) == 0);
    if (!ok && !error) error = errno ? errno : EIO;
  }
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    error = errno;
  }
  delete file;
  if (!ok) errno = error ? error : EIO;
  return ok;
}
}  // namespace

int vrFileHostName(char* out, size_t size, const char* name) {
  if (!out || size == 0) return 0;
  out[0] = 0;
  if (!name) return 0;
  size_t n = std::strlen(name);
  if (n >= size) return 0;
  for (size_t i = 0; i <= n; ++i) out[i] = name[i] == '\\' ? '/' : name[i];
  return 1;
}

vrHostFile* vrFileHostOpen(const char* name) { return OpenRead(name); }
vrHostFile* vrFileHostCreate(const char* name) { return OpenWrite(name, Start::kEmpty); }

vrHostFile* vrFileHostOpenUpdate(const char* name) {
  char path[kHostPathMax];
  struct stat st;
  // Only an existing file opens for update.
  if (!HostPath(path, name) || stat(path, &st) != 0) return nullptr;
  return OpenWrite(name, Start::kKeepFromStart);
}

int vrFileHostClose(vrHostFile* file) {
  if (!file) return 0;
  const std::string temp = file->temp, target = file->target;
  const bool ok = Finish(file);
  if (temp.empty()) return ok ? 0 : -1;
  if (!ok) {
    const int error = errno;
    unlink(temp.c_str());
    errno = error;
    return -1;
  }
  return host_SaveFileCommit(temp.c_str(), target.c_str()) == HOST_SAVE_OK ? 0 : -1;
}

void vrFileHostDiscard(vrHostFile* file) {
  if (!file) return;
  const std::string temp = file->temp;
  const int error = errno;
  Finish(file);
  if (!temp.empty()) unlink(temp.c_str());
  errno = error;
}

const char* vrFileHostTempName(vrHostFile* file) { return file ? file->temp.c_str() : ""; }

size_t vrFileHostRead(void* buffer, size_t size, size_t count, vrHostFile* file) {
  if (!file || !buffer) return 0;
  return std::fread(buffer, size, count, Stream(file));
}

size_t vrFileHostWrite(const void* buffer, size_t size, size_t count, vrHostFile* file) {
  if (!file || !buffer) return 0;
  const size_t n = std::fwrite(buffer, size, count, Stream(file));
  // A stream that lost a write never replaces its file, whatever the caller does next.
  if (n != count && !file->error) file->error = errno ? errno : EIO;
  return n;
}

long vrFileHostTell(vrHostFile* file) { return file ? std::ftell(Stream(file)) : -1; }

int vrFileHostSeek(vrHostFile* file, long offset, int origin) {
  if (!file) return -1;
  static const int kWhence[3] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (origin < 0 || origin > 2) return -1;
  return std::fseek(Stream(file), offset, kWhence[origin]);
}

int vrFileHostEof(vrHostFile* file) { return file ? std::feof(Stream(file)) != 0 : 1; }

int vrFileHostExists(const char* name) {
  vrHostFile* f = vrFileHostOpen(name);
  if (!f) return 0;
  vrFileHostClose(f);
  return 1;
}

uint32_t vrFileHostSize(const char* name) {
  char path[kHostPathMax];
  if (!HostPath(path, name)) return 0;
  struct stat st;
  if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(st.st_size) & 0xFFFFFFFFu);
}

int vrFileWriteBytesAsText(const char* name, const uint8_t* bytes, uint32_t count) {
  if (!bytes && count) return 0;
  vrHostFile* file = OpenWrite(name, Start::kEmpty);
  if (!file) return 0;
  FILE* f = Stream(file);
  for (uint32_t i = 0; i < count; ++i) {
    std::fprintf(f, "%d, ", bytes[i]);
    if ((i + 1) % 30 == 0) std::fputc('\n', f);
  }
  return vrFileHostClose(file) == 0;
}

int vrFileDumpAsText(const char* source, const char* destination) {
  vrHostFile* in = vrFileHostOpen(source);
  if (!in) return 0;
  vrHostFile* out = OpenWrite(destination, Start::kKeepAppend);
  if (!out) {
    vrFileHostClose(in);
    return 0;
  }
  FILE* from = Stream(in);
  FILE* to = Stream(out);
  int c;
  uint32_t n = 0;
  while ((c = std::fgetc(from)) != EOF) {
    std::fprintf(to, "%d,", c);
    if (++n % 512 == 0) std::fputc('\n', to);
  }
  const bool read = !std::ferror(from);
  vrFileHostClose(in);
  if (!read) {
    vrFileHostDiscard(out);
    return 0;
  }
  return vrFileHostClose(out) == 0;
}
