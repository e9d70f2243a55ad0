/*
 * Runs file access by name over the file layer, with its state in the one g_Files. A name is
 * resolved against the base folder into a shared path buffer, the opened handle becomes the
 * current file, and reads and seeks then use that handle and update the byte counter. No lock
 * guards this state, so calls must not overlap.
 */
#include "core/files/framework_files.h"

#include <cstdio>
#include <cstring>

namespace {
struct FrameworkFiles {
  vrFile current = nullptr;
  char currentName[CORE_FILE_PATH_MAX] = {};
  uint32_t readCount = 0;
  // Holds the last resolved path; the pointer core_FileFullPath returns is overwritten by its next
  // call.
  char fullPath[CORE_FILE_PATH_MAX] = {};
  char baseFolder[CORE_FILE_PATH_MAX] = {};
};
FrameworkFiles g_Files;

void CopyText(char* out, size_t size, const char* text) {
  std::snprintf(out, size, "%s", text ? text : "");
}

// Runs op again while the file layer asks for a retry, at most
// CORE_FILE_MAX_RETRIES times, calling the error handler first.
template <class Op>
auto WithRetry(Op op) -> decltype(op()) {
  // op runs once and then up to 8 times more, so it must bear repeating. The last result is
  // returned even if the retry flag is still set.
  auto result = op();
  for (int i = 0; i < CORE_FILE_MAX_RETRIES && vrFileGetRetryFlag(); ++i) {
    core_FileError(nullptr);
    result = op();
  }
  return result;
}
}  // namespace

const char* core_FileFullPath(const char* name) {
  FrameworkFiles& f = g_Files;
  if (!name) {
    f.fullPath[0] = 0;
    return f.fullPath;
  }
  int n;
  // Testing name[0] first keeps an empty name from being read past its end. With base folder
  // "data", "a.bin" becomes "data/a.bin".
  if ((name[0] && name[1] == ':') || name[0] == '/' || !f.baseFolder[0])
    n = std::snprintf(f.fullPath, sizeof f.fullPath, "%s", name);
  else
    n = std::snprintf(f.fullPath, sizeof f.fullPath, "%s/%s", f.baseFolder, name);
  // snprintf returns the length it needed, so 1,024 or more means the path was cut; it is emptied
  // rather than left naming some other file.
  if (n < 0 || static_cast<size_t>(n) >= sizeof f.fullPath) f.fullPath[0] = 0;
  return f.fullPath;
}

int core_FileOpen(const char* name, int) {
  FrameworkFiles& f = g_Files;
  CopyText(f.currentName, sizeof f.currentName, name);
  f.readCount = 0;
  // A file that did open is kept: repeating would open it a second time.
  f.current = vrFileOpen(core_FileFullPath(name));
  for (int i = 0; !f.current && i < CORE_FILE_MAX_RETRIES && vrFileGetRetryFlag(); ++i) {
    core_FileError(nullptr);
    f.current = vrFileOpen(core_FileFullPath(name));
  }
  return f.current != nullptr;
}

uint32_t core_FileRead(int, void* buffer, uint32_t size) {
  FrameworkFiles& f = g_Files;
  uint32_t n = WithRetry([&] { return vrFileRead(buffer, 1, size, f.current); });
  f.readCount += n;
  return n;
}

int core_FileClose(int) {
  FrameworkFiles& f = g_Files;
  int r = vrFileClose(f.current);
  // A failed close keeps the handle, so the caller can try again.
  if (r == 0) f.current = nullptr;
  return r;
}

int core_FileSeek(int, uint32_t offset) {
  FrameworkFiles& f = g_Files;
  int r = WithRetry([&] { return vrFileSeek(&f.current, offset, 0); });
  // The counter follows the position: a seek to 100 and a read of 20 bytes leave it at 120.
  f.readCount = offset;
  return r;
}

uint32_t core_FileSize(const char* name) {
  uint32_t size = WithRetry([&] { return vrFileSizeByName(core_FileFullPath(name)); });
  if (size == 0) core_Assert(0, "File missing: %s", name ? name : "");
  return size;
}

int core_FileExists(const char* name) {
  return WithRetry([&] { return vrFileExists(core_FileFullPath(name)); });
}

int core_FileCheckError() {
  if (!vrFileGetRetryFlag()) return 0;
  core_FileError(nullptr);
  return 1;
}

vrFile core_FileGetHandle() { return g_Files.current; }
// The handle held before is neither closed nor returned, so a caller that still needs it must
// fetch it first.
void core_FileSetHandle(vrFile file) { g_Files.current = file; }
void core_FileSetCurrentName(const char* name) { CopyText(g_Files.currentName, sizeof g_Files.currentName, name); }
const char* core_FileGetCurrentName() { return g_Files.currentName; }
void core_FileSetReadCount(uint32_t count) { g_Files.readCount = count; }
uint32_t core_FileGetReadCount() { return g_Files.readCount; }

void core_FileSetBaseFolder(const char* folder) {
  CopyText(g_Files.baseFolder, sizeof g_Files.baseFolder, folder);
  // "dir/" and "dir" give the same paths.
  size_t n = std::strlen(g_Files.baseFolder);
  while (n > 1 && g_Files.baseFolder[n - 1] == '/') g_Files.baseFolder[--n] = 0;
}
