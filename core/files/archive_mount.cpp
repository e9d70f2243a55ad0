// Archive system start-up and mounting.
#include <lzo/lzo1x.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "core/codecs/crc.h"
#include "core/files/file_byte_order.h"
#include "core/files/file_layer_state.h"

namespace {
// Static storage: the layer's buffers are too large for a stack and must
// exist before any allocator does.
vrFileLayerState g_State;

constexpr uint32_t kRecordBytes = 48;  // per archive, in the memory figure
static_assert(sizeof(vrBigFileEntry) == VR_BIGFILE_ENTRY_SIZE, "entry tables are arrays of 12-byte entries");

uint64_t MemoryNeeded(const vrBigFileSettings& s) {
  uint64_t n = static_cast<uint64_t>(s.nameCapacity) * s.nameSlotLength + static_cast<uint64_t>(s.nameCapacity) * 13;
  for (uint32_t i = 0; i < s.archiveCount; ++i) n += static_cast<uint64_t>(s.entryCapacity[i]) * VR_BIGFILE_ENTRY_SIZE;
  return n + static_cast<uint64_t>(s.archiveCount) * kRecordBytes;
}

void CutArchiveCount(vrBigFileSettings* s) {
  if (s->archiveCount > VR_FILE_MAX_ARCHIVES) s->archiveCount = VR_FILE_MAX_ARCHIVES;
}

// Finds the eight magic bytes from the start of the stream; -1 when absent.
long FindHeader(vrHostFile* f) {
  uint8_t chunk[4096 + 7];
  size_t carry = 0;
  long base = 0;  // file position of chunk[0]
  for (;;) {
    size_t got = vrFileHostRead(chunk + carry, 1, sizeof chunk - carry, f);
    size_t have = carry + got;
    if (have < sizeof vrBigFileMagicBytes) return -1;
    for (size_t i = 0; i + sizeof vrBigFileMagicBytes <= have; ++i)
      if (!std::memcmp(chunk + i, vrBigFileMagicBytes, sizeof vrBigFileMagicBytes)) return base + static_cast<long>(i);
    if (got == 0) return -1;
    carry = sizeof vrBigFileMagicBytes - 1;
    std::memmove(chunk, chunk + have - carry, carry);
    base += static_cast<long>(have - carry);
  }
}

bool HeaderAcceptable(const vrBigFileHeader& h, uint32_t capacity) {
  return h.magic1 == VR_BIGFILE_MAGIC1 && h.magic2 == VR_BIGFILE_MAGIC2 &&
         (h.version == VR_BIGFILE_STORED || h.version == VR_BIGFILE_PACKED) && h.count <= capacity;
}
// The most an LZO1X-1 payload of one block may take.
constexpr uint64_t kMaxPackedBlock = VR_BIGFILE_BLOCK + VR_BIGFILE_BLOCK / 16 + 64 + 3;
// Entries a checked directory may hold: far more than any archive has.
constexpr uint32_t kMaxCheckedEntries = 1u << 20;

bool Fail(char* why, size_t size, const char* text) {
  if (why && size) std::snprintf(why, size, "%s", text);
  return false;
}

// The block check's buffers: one packed payload and what it unpacks to.
// Static: no allocator is needed, and one block check runs at a time.
uint8_t g_CheckPayload[kMaxPackedBlock];
uint8_t g_CheckBlock[VR_BIGFILE_BLOCK];

// A packed block's payload (at the stream's position) unpacks cleanly to
// exactly its unpacked size: LZO's own stream check, the one damage the
// format lets a reader find without a checksum. A block stored raw has no
// such check.
bool BlockUnpacks(vrHostFile* f, const vrBigFileBlockHeader& b) {
  if (b.packedSize == b.unpackedSize) return true;
  return vrFileHostRead(g_CheckPayload, 1, b.packedSize, f) == b.packedSize &&
         vrBigFileBlockUnpack(&b, g_CheckPayload, g_CheckBlock);
}

// One entry's bytes, from start + offset, within the archive's length, and
// (packed, when asked) every block unpacking whole.
bool EntryFits(vrHostFile* f, const vrBigFileHeader& h, const vrBigFileEntry& e, long start, uint64_t length,
               bool unpack) {
  if (h.version == VR_BIGFILE_STORED) return static_cast<uint64_t>(e.offset) + e.size <= length;
  uint64_t pos = e.offset, left = e.size;
  while (left > 0) {
    uint8_t bytes[VR_BIGFILE_BLOCK_HEADER_SIZE];
    if (pos + sizeof bytes > length || vrFileHostSeek(f, start + static_cast<long>(pos), 0) != 0 ||
        vrFileHostRead(bytes, 1, sizeof bytes, f) != sizeof bytes)
      return false;
    vrBigFileBlockHeader b;
    vrBigFileBlockHeaderRead(&b, bytes);
    if (b.unpackedSize == 0 || b.unpackedSize > VR_BIGFILE_BLOCK || b.unpackedSize > left || b.packedSize == 0 ||
        b.packedSize > kMaxPackedBlock)
      return false;
    pos += sizeof bytes + b.packedSize;
    if (pos > length || (unpack && !BlockUnpacks(f, b))) return false;
    left -= b.unpackedSize;
  }
  return true;
}

// The whole-file check; with unpack, every packed block is unpacked too.
// With damage, every entry is checked and the damaged ones listed.
int CheckArchiveFile(const char* name, char* why, size_t whySize, bool unpack, vrBigFileDamage* damage) {
  if (why && whySize) why[0] = 0;
  if (damage) *damage = vrBigFileDamage{};
  if (unpack && lzo_init() != LZO_E_OK) return Fail(why, whySize, "no unpacker");
  vrHostFile* f = name ? vrFileHostOpen(name) : nullptr;
  if (!f) return Fail(why, whySize, "missing or unreadable");
  long end = -1;
  bool ok = vrFileHostSeek(f, 0, 2) == 0 && (end = vrFileHostTell(f)) >= 0 && vrFileHostSeek(f, 0, 0) == 0;
  if (ok && end == 0) ok = Fail(why, whySize, "empty");
  const long start = ok ? FindHeader(f) : -1;
  if (ok && start < 0) ok = Fail(why, whySize, "no archive header");
  uint8_t bytes[VR_BIGFILE_HEADER_SIZE];
  vrBigFileHeader h{};
  if (ok && (vrFileHostSeek(f, start, 0) != 0 || vrFileHostRead(bytes, 1, sizeof bytes, f) != sizeof bytes))
    ok = Fail(why, whySize, "truncated header");
  if (ok) {
    vrBigFileHeaderRead(&h, bytes);
    if (!HeaderAcceptable(h, kMaxCheckedEntries)) ok = Fail(why, whySize, "damaged header");
  }
  const uint64_t length = ok ? static_cast<uint64_t>(end - start) : 0;
  if (ok && VR_BIGFILE_HEADER_SIZE + static_cast<uint64_t>(h.count) * VR_BIGFILE_ENTRY_SIZE > length)
    ok = Fail(why, whySize, "truncated directory");
  bool dataOk = true;
  for (uint32_t i = 0; ok && i < h.count && (dataOk || damage); ++i) {
    uint8_t e[VR_BIGFILE_ENTRY_SIZE];
    vrBigFileEntry entry;
    const long at = start + static_cast<long>(VR_BIGFILE_HEADER_SIZE + static_cast<uint64_t>(i) * VR_BIGFILE_ENTRY_SIZE);
    if (vrFileHostSeek(f, at, 0) != 0 || vrFileHostRead(e, 1, sizeof e, f) != sizeof e) {
      ok = Fail(why, whySize, "truncated directory");
      break;
    }
    vrBigFileEntryRead(&entry, e);
    if (entry.key == 0 || EntryFits(f, h, entry, start, length, unpack)) continue;
    dataOk = Fail(why, whySize, "truncated or damaged data");
    if (damage && damage->count < VR_BIGFILE_DAMAGE_KEYS) damage->keys[damage->count] = entry.key;
    if (damage) ++damage->count;
  }
  vrFileHostClose(f);
  if (!ok && damage) damage->count = 0;  // the directory itself failed
  return ok && dataOk ? 1 : 0;
}
}  // namespace

int vrBigFileCheckFile(const char* name, char* why, size_t whySize, vrBigFileDamage* damage) {
  return CheckArchiveFile(name, why, whySize, false, damage);
}

int vrBigFileCheckBlocks(const char* name, char* why, size_t whySize, vrBigFileDamage* damage) {
  return CheckArchiveFile(name, why, whySize, true, damage);
}

vrFileLayerState& vrFileLayerGetState() { return g_State; }

int vrBigFileCheckSettings(vrBigFileSettings* s) {
  if (!s) return 0;
  CutArchiveCount(s);
  uint64_t n = MemoryNeeded(*s);
  if (n > 0xFFFFFFFFu) return 0;
  s->memorySize = static_cast<uint32_t>(n);
  return 1;
}

int vrBigFileInit(vrBigFileSettings* s) {
  if (!s || !s->memory || !s->memorySize) return 0;
  CutArchiveCount(s);
  if (MemoryNeeded(*s) > s->memorySize) return 0;  // the block would overflow
  if (lzo_init() != LZO_E_OK) return 0;
  vrFileLayerState& st = g_State;
  // A second start-up must not leak the streams of archives still mounted.
  if (st.initialised) vrBigFileUnmountAll();
  st.readCallback = nullptr;
  st.settings = *s;
  // Entry tables first so that they are word-aligned; the record area of
  // the memory figure leaves room for the alignment step.
  uintptr_t p = reinterpret_cast<uintptr_t>(s->memory);
  p = (p + 3) & ~static_cast<uintptr_t>(3);
  for (int i = 0; i < VR_FILE_MAX_ARCHIVES; ++i) {
    vrMountedArchive& a = st.archives[i];
    a = vrMountedArchive();
    a.currentEntry = -1;
    if (static_cast<uint32_t>(i) < s->archiveCount) {
      a.table = reinterpret_cast<vrBigFileEntry*>(p);
      a.header.count = s->entryCapacity[i];
      p += static_cast<uintptr_t>(s->entryCapacity[i]) * VR_BIGFILE_ENTRY_SIZE;
    }
  }
  char* names = reinterpret_cast<char*>(p);
  uint8_t* records = reinterpret_cast<uint8_t*>(names + static_cast<size_t>(s->nameCapacity) * s->nameSlotLength);
  vrListDirSetStorage(names, records, s->nameCapacity, s->nameSlotLength);
  st.byteOrder = vrHostByteOrder();
  st.depth = 0;
  st.levels[0].position = 0xFFFFFFFFu;
  st.levels[0].more = 1;
  st.mountedCount = 0;
  st.retry = 0;
  st.initialised = 1;
  vrCrc32InitTable();
  return 1;
}

void vrBigFileGetSettings(vrBigFileSettings* out) {
  if (out) *out = g_State.settings;
}

int vrBigFileMount(const char* name) {
  vrFileLayerState& st = g_State;
  if (!name || !st.initialised || st.mountedCount >= static_cast<int>(st.settings.archiveCount)) return 0;
  vrMountedArchive& a = st.archives[st.mountedCount];
  vrHostFile* f = vrFileHostOpen(name);
  if (!f) return 0;
  long start = FindHeader(f);
  uint8_t bytes[VR_BIGFILE_HEADER_SIZE];
  vrBigFileHeader h;
  long end = -1;
  bool ok = start >= 0 && vrFileHostSeek(f, 0, 2) == 0 && (end = vrFileHostTell(f)) >= start &&
            vrFileHostSeek(f, start, 0) == 0 && vrFileHostRead(bytes, 1, sizeof bytes, f) == sizeof bytes;
  if (ok) {
    vrBigFileHeaderRead(&h, bytes);
    ok = HeaderAcceptable(h, st.settings.entryCapacity[st.mountedCount]);
  }
  for (uint32_t i = 0; ok && i < h.count; ++i) {
    uint8_t e[VR_BIGFILE_ENTRY_SIZE];
    ok = vrFileHostRead(e, 1, sizeof e, f) == sizeof e;
    if (ok) vrBigFileEntryRead(&a.table[i], e);
  }
  if (!ok || start > 0xFFFFFFFFL) {
    vrFileHostClose(f);
    return 0;
  }
  a.header = h;
  a.start = static_cast<uint32_t>(start);
  a.isStatic = 0;
  a.currentEntry = -1;
  a.stream = f;
  a.data = nullptr;
  a.length = static_cast<uint64_t>(end - start);
  a.mounted = 1;
  ++st.mountedCount;
  return 1;
}

int vrBigFileMountStatic(const void* data, uint32_t size) {
  vrFileLayerState& st = g_State;
  if (!data || !st.initialised || st.mountedCount >= static_cast<int>(st.settings.archiveCount)) return 0;
  if (size < VR_BIGFILE_HEADER_SIZE) return 0;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  vrBigFileHeader h;
  vrBigFileHeaderRead(&h, bytes);
  if (!HeaderAcceptable(h, st.settings.entryCapacity[st.mountedCount])) return 0;
  if (VR_BIGFILE_HEADER_SIZE + static_cast<uint64_t>(h.count) * VR_BIGFILE_ENTRY_SIZE > size) return 0;
  vrMountedArchive& a = st.archives[st.mountedCount];
  for (uint32_t i = 0; i < h.count; ++i)
    vrBigFileEntryRead(&a.table[i], bytes + VR_BIGFILE_HEADER_SIZE + i * VR_BIGFILE_ENTRY_SIZE);
  a.header = h;
  a.start = 0;
  a.isStatic = 1;
  a.currentEntry = -1;
  a.stream = nullptr;
  a.data = bytes;
  a.length = size;
  a.mounted = 1;
  ++st.mountedCount;
  return 1;
}

void vrBigFileUnmountAll() {
  vrFileLayerState& st = g_State;
  for (int i = 0; i < st.mountedCount; ++i) {
    vrMountedArchive& a = st.archives[i];
    if (!a.isStatic && a.stream) vrFileHostClose(a.stream);
    a.stream = nullptr;
    a.mounted = 0;
    a.currentEntry = -1;
    a.header.count = st.settings.entryCapacity[i];
  }
  st.mountedCount = 0;
  st.depth = 0;
}

void vrBigFileUnmountLast() {
  vrFileLayerState& st = g_State;
  if (st.mountedCount == 0) return;
  vrMountedArchive& a = st.archives[--st.mountedCount];
  a.mounted = 0;
  a.stream = nullptr;
  a.currentEntry = -1;
  a.header.count = st.settings.entryCapacity[st.mountedCount];
}

bool vrFileLayerFind(uint32_t key, int* record, int* entry) {
  // Key 0 marks a free slot and is never a match.
  if (key == 0) return false;
  vrFileLayerState& st = g_State;
  for (int r = 0; r < st.mountedCount; ++r) {
    const vrMountedArchive& a = st.archives[r];
    for (uint32_t i = 0; i < a.header.count; ++i)
      if (a.table[i].key == key) {
        *record = r;
        *entry = static_cast<int>(i);
        return true;
      }
  }
  return false;
}

uint32_t vrFileSizeByName(const char* name) {
  uint32_t key;
  if (!vrBigFileKey(name, &key)) return 0;
  int r, e;
  if (vrFileLayerFind(key, &r, &e)) return g_State.archives[r].table[e].size;
  return vrFileHostSize(name);
}

int vrFileExists(const char* name) {
  uint32_t key;
  if (!vrBigFileKey(name, &key)) return 0;
  int r, e;
  if (vrFileLayerFind(key, &r, &e)) return 1;
  return vrFileHostExists(name);
}

void vrFileSetReadCallback(vrFileReadCallback callback) { g_State.readCallback = callback; }
void vrFileSetByteSwap(int on) { g_State.byteSwap = on; }
void vrFileSetRetryFlag(int on) { g_State.retry = on; }
int vrFileGetRetryFlag() { return g_State.retry; }
