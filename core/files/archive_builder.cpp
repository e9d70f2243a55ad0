#include "core/files/archive_builder.h"

#include <lzo/lzo1x.h>

#include <cerrno>
#include <cstring>

#include "core/files/archive_format.h"
#include "core/files/dir_listing.h"
#include "core/files/file_layer.h"
#include "core/files/file_path.h"
#include "platform/posix/host_dirs.h"
#include "platform/posix/host_files.h"

namespace {
constexpr uint32_t kBlock = VR_BIGFILE_BLOCK;
constexpr size_t kPackedBound = kBlock + kBlock / 16 + 64 + 3;  // LZO1X worst case

// Each variant keeps its own state, so a packed and a stored build do not
// disturb each other.
struct Builder {
  bool packed;
  int added;
  vrHostFile* archive;
  vrBigFileHeader header;
  long freeSlot;
  bool failed;  // a write, a seek or the close failed: the archive stays as it was
};
Builder g_Packed = {true, 0, nullptr, {}, 0, false};
Builder g_Stored = {false, 0, nullptr, {}, 0, false};
// errno of the last call's failed write (0: none).
int g_WriteError = 0;

void Failed(Builder& b, int error) {
  if (!b.failed) g_WriteError = error ? error : EIO;
  b.failed = true;
}

uint8_t g_In[kBlock];
uint8_t g_Out[kPackedBound];
lzo_align_t g_Work[(LZO1X_1_MEM_COMPRESS + sizeof(lzo_align_t) - 1) / sizeof(lzo_align_t)];

enum Step { kAdded, kPassed, kStop };

bool FindFreeSlot(Builder& b) {
  if (vrFileHostSeek(b.archive, VR_BIGFILE_HEADER_SIZE, 0) != 0) return false;
  for (uint32_t i = 0; i < b.header.count; ++i) {
    uint8_t e[VR_BIGFILE_ENTRY_SIZE];
    if (vrFileHostRead(e, 1, sizeof e, b.archive) != sizeof e) return false;
    if (vrLoad32LE(e) == 0) {
      b.freeSlot = VR_BIGFILE_HEADER_SIZE + static_cast<long>(i) * VR_BIGFILE_ENTRY_SIZE;
      return true;
    }
  }
  return false;
}

// Gives up the archive's changes: the file stays as it was.
void CloseArchive(Builder& b) {
  if (b.archive) vrFileHostDiscard(b.archive);
  b.archive = nullptr;
}

// Puts the changes in place when something was added and every write
// succeeded; otherwise the file stays as it was. False on failure.
bool FinishArchive(Builder& b) {
  if (b.failed || b.added == 0) {
    CloseArchive(b);
  } else if (vrFileHostClose(b.archive) != 0) {
    Failed(b, errno);
  }
  b.archive = nullptr;
  return !b.failed;
}

// Opens the archive for update and finds its first free slot.
bool OpenArchive(Builder& b, const char* name) {
  b.failed = false;
  errno = 0;
  b.archive = vrFileHostOpenUpdate(name);
  if (!b.archive) {
    g_WriteError = errno;  // missing, or no room for the copy the changes go to
    return false;
  }
  uint8_t h[VR_BIGFILE_HEADER_SIZE];
  bool ok = vrFileHostRead(h, 1, sizeof h, b.archive) == sizeof h;
  if (ok) {
    vrBigFileHeaderRead(&b.header, h);
    // Anything else is not an archive; writing entries into it would ruin it.
    ok = b.header.magic1 == VR_BIGFILE_MAGIC1 && b.header.magic2 == VR_BIGFILE_MAGIC2 && FindFreeSlot(b);
  }
  if (!ok) CloseArchive(b);
  return ok;
}

bool Write(Builder& b, const void* data, size_t n) { return vrFileHostWrite(data, 1, n, b.archive) == n; }

// Appends the file's data; false when the source could not be read in full
// or the archive could not be written (*writeFailed tells which).
bool AppendData(Builder& b, vrHostFile* src, uint32_t size, bool folderWalk, bool* writeFailed) {
  bool compress = true;
  for (uint32_t left = size; left > 0;) {
    const uint32_t len = left < kBlock ? left : kBlock;
    if (vrFileHostRead(g_In, 1, len, src) != len) return false;
    left -= len;
    if (!b.packed) {
      if (!Write(b, g_In, len)) return !(*writeFailed = true);
      continue;
    }
    const uint8_t* payload = g_In;
    uint32_t payloadSize = len;
    if (compress) {
      lzo_uint out = 0;
      if (lzo1x_1_compress(g_In, len, g_Out, &out, g_Work) != LZO_E_OK) {
        compress = false;
      } else if (out < len) {
        payload = g_Out;
        payloadSize = static_cast<uint32_t>(out);
      } else if (len == kBlock && folderWalk) {
        compress = false;  // incompressible data: store the rest raw
      }
    }
    uint8_t bh[VR_BIGFILE_BLOCK_HEADER_SIZE];
    vrBigFileBlockHeader header = {payloadSize, len};
    vrBigFileBlockHeaderWrite(&header, bh);
    if (!Write(b, bh, sizeof bh) || !Write(b, payload, payloadSize)) return !(*writeFailed = true);
  }
  return true;
}

// Adds one file of the current folder at the free slot.
Step AddOne(Builder& b, const char* name, bool folderWalk) {
  const uint32_t size = vrFileHostSize(name);
  if (vrFileHostSeek(b.archive, 0, 2) != 0) return Failed(b, errno), kStop;
  const long end = vrFileHostTell(b.archive);
  if (end < 0 || end > 0xFFFFFFFFL) return Failed(b, end < 0 ? errno : EFBIG), kStop;  // offsets are 32-bit
  uint32_t key;
  if (!vrBigFileKey(name, &key) || key == 0) return kPassed;
  if (vrFileHasExtension(name, ".data")) return kPassed;  // no archives in archives
  if (!std::strcmp(name, vrFileBaseName(vrFileHostTempName(b.archive)))) return kPassed;  // the archive being written
  vrHostFile* src = vrFileHostOpen(name);
  if (!src) return kPassed;
  ++b.added;
  bool writeFailed = false;
  const bool whole = AppendData(b, src, size, folderWalk, &writeFailed);
  vrFileHostClose(src);
  if (!whole) {
    // The file changed under us or the disk is full: leave it out.
    --b.added;
    if (!writeFailed) return kPassed;
    Failed(b, errno);
    return kStop;
  }
  uint8_t e[VR_BIGFILE_ENTRY_SIZE];
  vrBigFileEntry entry = {key, size, static_cast<uint32_t>(end)};
  vrBigFileEntryWrite(&entry, e);
  if (vrFileHostSeek(b.archive, b.freeSlot, 0) != 0 || !Write(b, e, sizeof e)) {
    --b.added;
    Failed(b, errno);
    return kStop;
  }
  return kAdded;
}

int FolderStep(Builder& b, const char* name, uint8_t attributes) {
  if ((attributes & VR_ATTR_DIRECTORY) || !(attributes & VR_ATTR_ARCHIVE)) return 1;
  Step s = AddOne(b, name, true);
  if (s == kStop) return 0;
  if (s == kAdded && !FindFreeSlot(b)) return 0;  // table full
  return 1;
}

int PackedStep(const char* name, uint8_t attributes) { return FolderStep(g_Packed, name, attributes); }
int StoredStep(const char* name, uint8_t attributes) { return FolderStep(g_Stored, name, attributes); }

// Opens a new archive (".data" added to the name unless it has it) of count
// free entries (clamped to the name-list capacity) in b, its header and
// empty table written; it replaces the file at its close.
bool StartArchive(Builder& b, const char* name, int count, uint32_t version) {
  b.added = 0;
  b.failed = false;
  b.archive = nullptr;
  if (!name) return false;
  char path[1024];
  if (std::strlen(name) >= sizeof path) return false;
  std::strcpy(path, name);
  if (!vrFileHasExtension(path, ".data")) vrFileSetExtension(path, ".data");
  vrBigFileSettings s;
  vrBigFileGetSettings(&s);
  if (count < 0 || static_cast<uint32_t>(count) > s.nameCapacity) count = static_cast<int>(s.nameCapacity);
  errno = 0;
  b.archive = vrFileHostCreate(path);
  if (!b.archive) {
    g_WriteError = errno ? errno : EISDIR;  // a folder is refused without a system error
    return false;
  }
  uint8_t h[VR_BIGFILE_HEADER_SIZE];
  b.header = {VR_BIGFILE_MAGIC1, VR_BIGFILE_MAGIC2, version, static_cast<uint32_t>(count)};
  vrBigFileHeaderWrite(&b.header, h);
  bool ok = Write(b, h, sizeof h);
  const uint8_t zero[VR_BIGFILE_ENTRY_SIZE] = {};
  for (int i = 0; ok && i < count; ++i) ok = Write(b, zero, sizeof zero);
  if (!ok) Failed(b, errno);
  b.freeSlot = VR_BIGFILE_HEADER_SIZE;
  return ok;
}

int Create(Builder& b, const char* name, int count, uint32_t version) {
  g_WriteError = 0;
  if (!StartArchive(b, name, count, version)) {
    CloseArchive(b);
    return 0;
  }
  b.added = 1;  // an empty archive is the whole of what a create writes
  const bool ok = FinishArchive(b);
  b.added = 0;
  return ok;
}

int Build(Builder& b, const char* name, int count, uint32_t version, const char* directory,
          int (*step)(const char*, uint8_t)) {
  g_WriteError = 0;
  char home[1024];
  if (!directory || !vrGetCurrentDir(home)) return -1;
  if (!StartArchive(b, name, count, version) || !vrChangeDir(directory)) {
    CloseArchive(b);
    return -1;
  }
  if (b.header.count > 0) vrListDir("*.*", step);
  vrChangeDir(home);
  const int added = b.added;
  b.added = 1;  // the empty table is written even when no file was added
  const bool ok = FinishArchive(b);
  b.added = added;
  return ok ? added : -1;
}

int AddDir(Builder& b, const char* directory, const char* archive, int (*step)(const char*, uint8_t)) {
  b.added = 0;
  g_WriteError = 0;
  if (!directory || !archive) return 0;
  char home[1024];
  if (!vrGetCurrentDir(home)) return 0;
  // The stored variant enters the folder first: its archive name is
  // relative to the folder.
  if (!b.packed && !vrChangeDir(directory)) return 0;
  if (!OpenArchive(b, archive)) {
    vrChangeDir(home);
    return 0;
  }
  if (b.packed && !vrChangeDir(directory)) {
    CloseArchive(b);
    return 0;
  }
  vrListDir("*.*", step);
  vrChangeDir(home);
  return FinishArchive(b) ? b.added : 0;
}

int AddFile(Builder& b, const char* path, const char* archive) {
  b.added = 0;
  g_WriteError = 0;
  if (!path || !archive || !path[0]) return 0;
  char folder[1024];
  if (std::strlen(path) >= sizeof folder) return 0;
  std::strcpy(folder, path);
  char* sep = std::strrchr(folder, '\\');
  if (!sep) sep = std::strrchr(folder, '/');
  const char* name = path;
  if (sep) {
    name = path + (sep - folder) + 1;
    if (sep == folder) sep[1] = 0;  // "/name": the root folder
    else *sep = 0;
  } else {
    std::strcpy(folder, ".");
  }
  char home[1024];
  if (!vrGetCurrentDir(home)) return 0;
  if (!OpenArchive(b, archive)) return 0;
  if (!vrChangeDir(folder)) {
    CloseArchive(b);
    return 0;
  }
  Step s = AddOne(b, name, false);
  vrChangeDir(home);
  return FinishArchive(b) && s == kAdded;
}
}  // namespace

int vrBigFileCreate(const char* name, int count) { return Create(g_Packed, name, count, VR_BIGFILE_PACKED); }
int vrBigFileCreateStored(const char* name, int count) { return Create(g_Stored, name, count, VR_BIGFILE_STORED); }

int vrBigFileBuild(const char* name, int count, const char* directory) {
  return Build(g_Packed, name, count, VR_BIGFILE_PACKED, directory, PackedStep);
}
int vrBigFileBuildStored(const char* name, int count, const char* directory) {
  return Build(g_Stored, name, count, VR_BIGFILE_STORED, directory, StoredStep);
}

int vrBigFileWriteError() { return g_WriteError; }

int vrBigFileAddDir(const char* directory, const char* archive) {
  return AddDir(g_Packed, directory, archive, PackedStep);
}
int vrBigFileAddDirStored(const char* directory, const char* archive) {
  return AddDir(g_Stored, directory, archive, StoredStep);
}
int vrBigFileAddFile(const char* path, const char* archive) { return AddFile(g_Packed, path, archive); }
int vrBigFileAddFileStored(const char* path, const char* archive) { return AddFile(g_Stored, path, archive); }

int vrBigFileAdd(int mode, const char* source, const char* archive) {
  if (!source || !archive) return 0;
  if (mode == 0) return vrBigFileAddDir(source, archive);
  if (mode == 1) return vrBigFileAddFile(source, archive);
  return 0;
}

int vrBigFileAddStored(int mode, const char* source, const char* archive) {
  if (!source || !archive) return 0;
  if (mode == 0) return vrBigFileAddDirStored(source, archive);
  if (mode == 1) return vrBigFileAddFileStored(source, archive);
  return 0;
}
