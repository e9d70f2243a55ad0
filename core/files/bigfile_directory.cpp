/*
 * Loads named entries out of one BigFile through a directory held as module state, which has to be
 * set before any lookup. A load turns the name into an index, and the read by index opens the
 * file, checks the entry against the file's size, then copies or decodes its data. A read that has
 * opened the file closes it again on success and on failure alike.
 */
#include "core/files/bigfile_directory.h"

#include <cstdio>
#include <cstring>

#include "core/memory/allocator.h"
#include "core/util/diagnostics.h"
#include "core/files/framework_files.h"
#include "core/codecs/lzss.h"
#include "core/util/little_endian.h"
#include "platform/posix/host_output.h"

namespace {
struct BigFileDirectory {
  int32_t count = 0;
  char name[CORE_FILE_PATH_MAX] = {};
  const doDivivivizBigFileEntry* entries = nullptr;
};
BigFileDirectory g_Directory;

// An LZSS stream yields at most 144 bytes per 17 bytes read (a flag byte and
// eight 18-byte matches); a larger unpacked size cannot be right.
bool PlausibleUnpacked(const doDivivivizBigFileEntry& e) {
  // The division drops an incomplete group and the added 144 makes up for it: 20 packed bytes
  // allow 1 * 144 + 144 = 288.
  return e.unpackedSize <= static_cast<uint64_t>(e.packedSize) / 17 * 144 + 144;
}

// Ends a read that failed after the file was opened. own is the block the read allocated itself,
// or null when the caller gave the buffer, so a caller's buffer is not freed.
void* Fail(const char* why, const char* entry, void* own) {
  core_Trace("%s %s in BigFile %s\n", why, entry, g_Directory.name);
  if (own) core_MemFree(own);
  core_FileClose(0);
  return nullptr;
}
}  // namespace

void doDivivivizBigFileEntryRead(doDivivivizBigFileEntry* entry, const uint8_t* bytes) {
  entry->offset = bytes[0] | bytes[1] << 8 | bytes[2] << 16;
  entry->packed = bytes[3];
  entry->unpackedSize = vrLoad32LE(bytes + 4);
  entry->packedSize = vrLoad32LE(bytes + 8);
  std::memcpy(entry->name, bytes + 12, BIGFILE_NAME_LENGTH);
  // The stored name may fill all 40 bytes, so the terminator goes into the extra 41st.
  entry->name[BIGFILE_NAME_LENGTH] = 0;
}

void doDivivivizBigFileEntryWrite(const doDivivivizBigFileEntry* entry, uint8_t* bytes) {
  bytes[0] = static_cast<uint8_t>(entry->offset);
  bytes[1] = static_cast<uint8_t>(entry->offset >> 8);
  bytes[2] = static_cast<uint8_t>(entry->offset >> 16);
  bytes[3] = entry->packed;
  vrStore32LE(bytes + 4, entry->unpackedSize);
  vrStore32LE(bytes + 8, entry->packedSize);
  // Clearing first leaves zeros behind a short name; a 40-character name fills the field with no
  // terminator.
  std::memset(bytes + 12, 0, BIGFILE_NAME_LENGTH);
  std::memcpy(bytes + 12, entry->name, strnlen(entry->name, BIGFILE_NAME_LENGTH));
}

void doDivivivizBigFileSetDirectory(const char* bigFileName, const doDivivivizBigFileEntry* entries, int32_t count) {
  BigFileDirectory& d = g_Directory;
  std::snprintf(d.name, sizeof d.name, "%s", bigFileName ? bigFileName : "");
  // Array and count are emptied together, so a count above 0 guarantees a non-null array and later
  // code tests only the count.
  d.entries = count > 0 ? entries : nullptr;
  d.count = d.entries ? count : 0;
}

int32_t doDivivivizBigFileFind(const char* name) {
  const BigFileDirectory& d = g_Directory;
  if (name) {
    // Case matters, and a name longer than 40 characters matches an entry that shares its first
    // 40.
    for (int32_t i = 0; i < d.count; ++i)
      if (std::strncmp(d.entries[i].name, name, BIGFILE_NAME_LENGTH) == 0) return i;
  }
  const char* shown = name ? name : "";
  core_Trace("File %s not found in %s\n", shown, d.name);
  char text[600];
  std::snprintf(text, sizeof text, "Le fichier %s n'a pu être chargé...", shown);
  host_MessageBox("Bigfile error", text);
  return -1;
}

void* doDivivivizBigFileRead(int32_t index, void* buffer) {
  const BigFileDirectory& d = g_Directory;
  if (index < 0 || index >= d.count) return nullptr;
  const doDivivivizBigFileEntry& e = d.entries[index];
  if (!core_FileOpen(d.name, 0)) {
    core_Trace("Unable to load BigFile %s...", d.name);
    return nullptr;
  }
  const bool packed = e.packed == BIGFILE_PACKED;
  const uint64_t stored = packed ? e.packedSize : e.unpackedSize;
  // The sum is taken in 64 bits because offset plus a 32-bit size could wrap and pass the check.
  if (static_cast<uint64_t>(e.offset) + stored > vrFileSize(core_FileGetHandle()) ||
      (packed && !PlausibleUnpacked(e)))
    return Fail("Bad entry", e.name, nullptr);
  if (core_FileSeek(0, e.offset) != 0) return Fail("Cannot seek to", e.name, nullptr);

  if (!packed) {
    // An empty entry still asks for one byte, so the request is never for zero bytes.
    void* own = buffer ? nullptr : core_MemAllocFromBottom(e.unpackedSize ? e.unpackedSize : 1);
    void* out = buffer ? buffer : own;
    if (core_FileRead(0, out, e.unpackedSize) != e.unpackedSize) return Fail("Cannot read", e.name, own);
    core_FileClose(0);
    return out;
  }
  void* own = buffer ? nullptr : core_MemAllocFromBottom(e.unpackedSize + 32);
  void* out = buffer ? buffer : own;
  void* temp = core_MemAllocFromBottom(e.packedSize ? e.packedSize : 1);
  const bool read = core_FileRead(0, temp, e.packedSize) == e.packedSize;
  const bool decoded =
      read && vrLzssDecode(temp, static_cast<int32_t>(e.packedSize), out, e.unpackedSize) == e.unpackedSize;
  // The packed copy is released on both outcomes, before Fail can free the output block.
  core_MemFree(temp);
  if (!decoded) return Fail(read ? "Cannot decode" : "Cannot read", e.name, own);
  core_FileClose(0);
  return out;
}

void* doDivivivizBigFileLoad(const char* name, void* buffer) {
  const int32_t index = doDivivivizBigFileFind(name);
  return index < 0 ? nullptr : doDivivivizBigFileRead(index, buffer);
}
