#include "core/files/save_store.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/memory/allocator.h"
#include "core/util/diagnostics.h"
#include "core/memory/mem_banks.h"
#include "core/files/save_store_image.h"
#include "platform/posix/host_dirs.h"
#include "platform/posix/host_files.h"
#include "platform/posix/host_save_file.h"

namespace {
struct SaveStore {
  uint32_t blockSize = 0;
  // Bytes of the caller's block that loads and saves touch: the size the
  // caller gave vrMemcardOpen, before rounding, so a block of 7,548 bytes is
  // never read or written as 7,552.
  uint32_t callerSize = 0;
  void* block = nullptr;
  char path[1024] = {};
  bool initialised = false;
  uint8_t image[VR_MEMCARD_IMAGE_SIZE] = {};
  // The file on disk, read back by a save to keep it as the previous
  // generation, and the block it unpacks to (only looked at, never kept).
  uint8_t kept[VR_MEMCARD_IMAGE_SIZE] = {};
  uint8_t keptBlock[VR_MEMCARD_BLOCK_MAX] = {};
  vrMemcardFound found = VR_MEMCARD_FOUND_NOTHING;
  vrMemcardRecord record = {};
  bool workFromBank = false;
  // Saves and loads from several threads (a screen's worker saving while the
  // main thread does) take turns: pack, write and replace, or read and
  // unpack, run whole under it, over the one image buffer. Recursive because
  // vrMemcardOpen runs the set-up and the load under it.
  std::recursive_mutex lock;
};
SaveStore g_Store;

void FreeWorkBlock(SaveStore& s) {
  if (!s.record.block) return;
  if (s.workFromBank)
    vrFree(0, s.record.block);
  else
    core_MemFree(s.record.block);
  s.record.block = nullptr;
}

// The working block comes from memory bank 0; without banks, from the engine heap.
void* TakeWorkBlock(SaveStore& s, uint32_t size) {
  const uint32_t n = size ? size : 32;
  void* p = vrAllocBankCount() > 0 ? vrAlloc(0, n) : nullptr;
  s.workFromBank = p != nullptr;
  return p ? p : core_MemAllocFromBottom(n);
}

int ReadImage(const char* path, uint8_t* image) {
  vrHostFile* f = vrFileHostOpen(path);
  if (!f) return VR_MEMCARD_CANNOT_OPEN;
  int r = VR_MEMCARD_OK;
  uint8_t extra;
  if (vrFileHostRead(image, 1, VR_MEMCARD_IMAGE_SIZE, f) != VR_MEMCARD_IMAGE_SIZE)
    r = VR_MEMCARD_BAD_FILE;  // truncated
  else if (vrFileHostRead(&extra, 1, 1, f) != 0)
    r = VR_MEMCARD_BAD_FILE;  // longer than an image: not ours
  vrFileHostClose(f);
  return r;
}

// Reads and unpacks the image at path into block (untouched on failure).
int LoadFrom(SaveStore& s, const char* path, void* block) {
  int r = ReadImage(path, s.image);
  if (r != VR_MEMCARD_OK) return r;
  return vrMemcardUnpackImage(s.image, block, s.callerSize) ? VR_MEMCARD_OK : VR_MEMCARD_BAD_FILE;
}

// "<file>.prev"; false when the name does not fit.
bool PreviousPath(const SaveStore& s, char* out, size_t size) {
  int n = std::snprintf(out, size, "%s%s", s.path, VR_MEMCARD_PREVIOUS_SUFFIX);
  return n > 0 && static_cast<size_t>(n) < size;
}

// A file that is there but cannot be loaded is moved aside, never
// overwritten; a trace names where it went.
void MoveAsideIfPresent(const char* path) {
  if (!host_SaveFilePresent(path)) return;
  char moved[1200];
  if (host_SaveFileMoveAside(path, moved, sizeof moved) == HOST_SAVE_OK)
    std::printf("\nsave store: %s could not be read, moved aside to %s\n", path, moved);
  else
    std::printf("\nsave store: %s could not be read nor moved aside\n", path);
  std::fflush(stdout);
}

// Before a save replaces the file: a good file becomes the previous
// generation; a damaged one is moved aside. A previous generation that
// cannot be written does not stop the save (the file itself is then still
// replaced whole, as it always was).
void KeepPreviousGeneration(SaveStore& s) {
  if (!host_SaveFilePresent(s.path)) return;
  char previous[1200];
  const bool good = ReadImage(s.path, s.kept) == VR_MEMCARD_OK &&
                    vrMemcardUnpackImage(s.kept, s.keptBlock, s.callerSize);
  if (!good) {
    MoveAsideIfPresent(s.path);
    return;
  }
  // The unpack set the marker byte, which the check already covered: the
  // bytes are the file's own.
  if (PreviousPath(s, previous, sizeof previous))
    host_SaveFileReplace(previous, s.kept, VR_MEMCARD_IMAGE_SIZE);
}
// The temporaries a save cut by a crash left: the file's own and those of
// its previous generation, which a save writes first.
void RemoveStaleTemps(SaveStore& s) {
  host_SaveFileRemoveStaleTemps(s.path, VR_MEMCARD_STALE_TEMP_SECONDS);
  char previous[1200];
  if (PreviousPath(s, previous, sizeof previous))
    host_SaveFileRemoveStaleTemps(previous, VR_MEMCARD_STALE_TEMP_SECONDS);
}

// After the previous generation was loaded in place of a damaged or missing
// file: the file is written back from it at once (the image just read, byte
// for byte), so that one more fault before the next save still leaves two
// good copies. A failure is traced; the load stands.
void WriteBackCurrent(SaveStore& s) {
  if (host_SaveFileReplace(s.path, s.image, VR_MEMCARD_IMAGE_SIZE) == HOST_SAVE_OK) return;
  std::printf("\nsave store: %s could not be written back from its previous generation\n", s.path);
  std::fflush(stdout);
}
}  // namespace

int vrMemcardOpen(const char* name, void* block, uint32_t size, const char* userName, uint32_t extra) {
  std::lock_guard<std::recursive_mutex> guard(g_Store.lock);
  SaveStore& s = g_Store;
  FreeWorkBlock(s);
  vrMemcardRecord& rec = s.record;
  rec.size = size;
  std::memset(rec.userName, 0, sizeof rec.userName);
  std::snprintf(rec.userName, sizeof rec.userName, "%s", userName ? userName : "DEFAULT");
  rec.extra = extra;
  if (vrMemcardSetSize(&rec.size)) {
    s.callerSize = size;
    rec.block = TakeWorkBlock(s, rec.size);
    if (!vrMemcardInit(name, &rec)) core_FileError(nullptr);
  } else {
    s.initialised = false;  // refused size: nothing to load into
    core_FileError(nullptr);
  }
  s.found = VR_MEMCARD_FOUND_NOTHING;
  if (s.initialised) RemoveStaleTemps(s);
  int r = vrMemcardLoad(block);
  if (r == VR_MEMCARD_OK) {
    s.found = VR_MEMCARD_FOUND_CURRENT;
    return r;
  }
  if (s.initialised && block) {
    // The file is damaged or missing: its previous generation, when good.
    char previous[1200];
    const bool present = host_SaveFilePresent(s.path) != 0;
    MoveAsideIfPresent(s.path);
    if (PreviousPath(s, previous, sizeof previous)) {
      if (LoadFrom(s, previous, block) == VR_MEMCARD_OK) {
        s.found = VR_MEMCARD_FOUND_PREVIOUS;
        WriteBackCurrent(s);
        return VR_MEMCARD_OK;
      }
      if (host_SaveFilePresent(previous)) {
        MoveAsideIfPresent(previous);
        s.found = VR_MEMCARD_FOUND_UNREADABLE;
      }
    }
    if (present) s.found = VR_MEMCARD_FOUND_UNREADABLE;
  }
  core_FileError(nullptr);
  return r;
}

vrMemcardFound vrMemcardGetFound() {
  std::lock_guard<std::recursive_mutex> guard(g_Store.lock);
  return g_Store.found;
}

int vrMemcardSetSize(uint32_t* size) {
  std::lock_guard<std::recursive_mutex> guard(g_Store.lock);
  if (!size || *size > VR_MEMCARD_BLOCK_MAX) return 0;
  *size = (*size + 31u) & ~31u;
  g_Store.blockSize = *size;
  g_Store.callerSize = *size;
  return 1;
}

int vrMemcardInit(const char* name, vrMemcardRecord* record) {
  std::lock_guard<std::recursive_mutex> guard(g_Store.lock);
  SaveStore& s = g_Store;
  if (!record || record->size != s.blockSize || !record->block) return 0;
  char dir[1024];
  if (!vrGetProgramDir(dir)) dir[0] = 0;
  int n = std::snprintf(s.path, sizeof s.path, "%s%s", dir, name ? name : VR_MEMCARD_DEFAULT_NAME);
  if (n < 0 || static_cast<size_t>(n) >= sizeof s.path) {
    s.path[0] = 0;
    s.initialised = false;
    return 0;
  }
  s.block = record->block;
  std::memset(s.block, 0, s.blockSize);
  s.initialised = true;
  return 1;
}

int vrMemcardLoad(void* block) {
  std::lock_guard<std::recursive_mutex> guard(g_Store.lock);
  SaveStore& s = g_Store;
  if (!s.initialised) return VR_MEMCARD_NOT_READY;
  if (!block) return VR_MEMCARD_NULL_BLOCK;
  return LoadFrom(s, s.path, block);
}

int vrMemcardSave(const void* block) {
  std::lock_guard<std::recursive_mutex> guard(g_Store.lock);
  SaveStore& s = g_Store;
  if (!s.initialised) return VR_MEMCARD_NOT_READY;
  if (!block) return VR_MEMCARD_NULL_BLOCK;
  if (!vrMemcardPackImage(block, s.callerSize, s.image)) return VR_MEMCARD_CANNOT_WRITE;
  KeepPreviousGeneration(s);
  switch (host_SaveFileReplace(s.path, s.image, VR_MEMCARD_IMAGE_SIZE)) {
    case HOST_SAVE_OK: return VR_MEMCARD_OK;
    case HOST_SAVE_CANNOT_CREATE: return VR_MEMCARD_CANNOT_OPEN;
    default: return VR_MEMCARD_CANNOT_WRITE;
  }
}

int vrMemcardCommit(const void* block) { return vrMemcardSave(block); }

const char* vrMemcardGetPath() {
  std::lock_guard<std::recursive_mutex> guard(g_Store.lock);
  return g_Store.initialised ? g_Store.path : "";
}

void vrMemcardShutdown() {
  std::lock_guard<std::recursive_mutex> guard(g_Store.lock);
  SaveStore& s = g_Store;
  FreeWorkBlock(s);
  s.initialised = false;
  s.blockSize = s.callerSize = 0;
  s.block = nullptr;
  s.path[0] = 0;
  s.found = VR_MEMCARD_FOUND_NOTHING;
}
