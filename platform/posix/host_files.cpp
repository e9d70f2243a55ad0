#include "platform/posix/host_files.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

namespace {
constexpr size_t kHostPathMax = 4096;

FILE* Stream(vrHostFile* file) { return reinterpret_cast<FILE*>(file); }

bool IsDirectory(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

vrHostFile* OpenMode(const char* name, const char* mode, bool refuseDirectory) {
  char path[kHostPathMax];
  if (!vrFileHostName(path, sizeof path, name) || !path[0]) return nullptr;
  // The C library opens a folder for reading on this host; a file layer
  // stream must never be one.
  if (refuseDirectory && IsDirectory(path)) return nullptr;
  return reinterpret_cast<vrHostFile*>(std::fopen(path, mode));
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

vrHostFile* vrFileHostOpen(const char* name) { return OpenMode(name, "rb", true); }
vrHostFile* vrFileHostCreate(const char* name) { return OpenMode(name, "wb", true); }
vrHostFile* vrFileHostOpenUpdate(const char* name) { return OpenMode(name, "rb+", true); }

int vrFileHostClose(vrHostFile* file) {
  // The last buffered bytes are written here: a full disk shows at the close,
  // so a writer that checks it never reports a lost file as written.
  if (file && std::fclose(Stream(file)) != 0) return -1;
  return 0;
}

size_t vrFileHostRead(void* buffer, size_t size, size_t count, vrHostFile* file) {
  if (!file || !buffer) return 0;
  return std::fread(buffer, size, count, Stream(file));
}

size_t vrFileHostWrite(const void* buffer, size_t size, size_t count, vrHostFile* file) {
  if (!file || !buffer) return 0;
  return std::fwrite(buffer, size, count, Stream(file));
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
  if (!vrFileHostName(path, sizeof path, name) || !path[0]) return 0;
  struct stat st;
  if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(st.st_size) & 0xFFFFFFFFu);
}

int vrFileWriteBytesAsText(const char* name, const uint8_t* bytes, uint32_t count) {
  if (!bytes && count) return 0;
  FILE* f = Stream(OpenMode(name, "w", true));
  if (!f) return 0;
  for (uint32_t i = 0; i < count; ++i) {
    std::fprintf(f, "%d, ", bytes[i]);
    if ((i + 1) % 30 == 0) std::fputc('\n', f);
  }
  std::fclose(f);
  return 1;
}

int vrFileDumpAsText(const char* source, const char* destination) {
  FILE* in = Stream(vrFileHostOpen(source));
  if (!in) return 0;
  FILE* out = Stream(OpenMode(destination, "at+", true));
  if (!out) {
    std::fclose(in);
    return 0;
  }
  int c;
  uint32_t n = 0;
  while ((c = std::fgetc(in)) != EOF) {
    std::fprintf(out, "%d,", c);
    if (++n % 512 == 0) std::fputc('\n', out);
  }
  std::fclose(out);
  std::fclose(in);
  return 1;
}
