// Opening, reading, seeking and closing files at the current nesting level.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/files/file_byte_order.h"
#include "core/files/archive_damage.h"
#include "core/files/file_layer_state.h"
#include "core/files/file_path.h"

namespace {
vrFileLayerState& S() { return vrFileLayerGetState(); }

// The innermost level, when handle is the file open there.
vrFileLevel* Current(vrFile handle) {
  vrFileLayerState& st = S();
  if (!handle || st.depth <= 0) return nullptr;
  vrFileLevel& l = st.levels[st.depth];
  return l.handle == handle ? &l : nullptr;
}

// Enters a new level; false when the nesting is full.
vrFileLevel* Enter(const char* name, uint32_t size, int record, int entry) {
  vrFileLayerState& st = S();
  if (st.depth >= VR_FILE_MAX_DEPTH) return nullptr;
  ++st.depth;
  if (st.depth >= 2) std::memcpy(st.saved[st.depth - 2], st.block, sizeof st.block);
  vrFileLevel& l = st.levels[st.depth];
  std::strcpy(l.name, name);
  // Tokens are odd numbers, never an address and never reused.
  st.opens += 2;
  l.handle = reinterpret_cast<vrFile>(st.opens | 1);
  l.stream = nullptr;
  l.size = size;
  l.position = 0;
  l.more = 1;
  l.blockPos = 0;
  l.blockLen = 0;
  l.source = 0;
  l.record = record;
  l.entry = entry;
  l.savedArchivePos = 0;
  return &l;
}

void Leave() {
  vrFileLayerState& st = S();
  vrFileLevel& l = st.levels[st.depth];
  l.more = 0;
  l.position = 0xFFFFFFFFu;
  l.handle = nullptr;
  --st.depth;
  if (st.depth >= 1) std::memcpy(st.block, st.saved[st.depth - 1], sizeof st.block);
}

// An entry's data must lie inside its archive (for packed entries, at least
// its start; each block is checked as it is read).
bool EntryInside(const vrMountedArchive& a, const vrBigFileEntry& e) {
  if (e.offset > a.length) return false;
  return a.header.version != VR_BIGFILE_STORED || e.size <= a.length - e.offset;
}

vrFile OpenInArchive(const char* name, int r, int i) {
  vrFileLayerState& st = S();
  vrMountedArchive& a = st.archives[r];
  const vrBigFileEntry& e = a.table[i];
  if (!EntryInside(a, e)) return nullptr;
  long saved = 0;
  if (!a.isStatic) {
    saved = vrFileHostTell(a.stream);
    if (saved < 0 || vrFileHostSeek(a.stream, static_cast<long>(a.start) + static_cast<long>(e.offset), 0) != 0)
      return nullptr;
  }
  vrFileLevel* l = Enter(name, e.size, r, i);
  if (!l) {
    if (!a.isStatic) vrFileHostSeek(a.stream, saved, 0);
    return nullptr;
  }
  l->savedArchivePos = saved;
  a.currentEntry = i;
  if (a.isStatic) {
    std::printf("\nOpening:%s", vrFileBaseName(name));
    std::fflush(stdout);
  }
  return l->handle;
}

void Notify(uint32_t bytes) {
  if (S().readCallback) S().readCallback(bytes);
}

// Fills the block buffer with the next block of an archive entry.
bool RefillFromArchive(vrFileLevel& l) {
  vrFileLayerState& st = S();
  vrMountedArchive& a = st.archives[l.record];
  if (!a.mounted) return false;
  const vrBigFileEntry& e = a.table[l.entry];
  // Bytes of the archive from the entry's current read point to its end.
  const uint64_t left = a.length - e.offset - std::min<uint64_t>(l.source, a.length - e.offset);
  if (a.header.version == VR_BIGFILE_STORED) {
    uint32_t want = std::min<uint32_t>(VR_BIGFILE_BLOCK, e.size - l.source);
    if (want == 0) return false;
    if (a.isStatic) {
      std::memcpy(st.block, a.data + e.offset + l.source, want);
    } else if (vrFileHostRead(st.block, 1, want, a.stream) != want) {
      return false;
    }
    l.source += want;
    l.blockLen = want;
    Notify(VR_BIGFILE_BLOCK);
    return true;
  }
  // Packed: block header, then payload; both must be whole.
  uint8_t hb[VR_BIGFILE_BLOCK_HEADER_SIZE];
  if (left < sizeof hb) return false;
  if (a.isStatic) {
    std::memcpy(hb, a.data + e.offset + l.source, sizeof hb);
  } else if (vrFileHostRead(hb, 1, sizeof hb, a.stream) != sizeof hb) {
    return false;
  }
  vrBigFileBlockHeader bh;
  vrBigFileBlockHeaderRead(&bh, hb);
  if (bh.packedSize == 0 || bh.unpackedSize == 0 || bh.packedSize > VR_BIGFILE_BLOCK ||
      bh.unpackedSize > VR_BIGFILE_BLOCK || bh.packedSize > left - sizeof hb)
    return false;
  const uint8_t* payload;
  if (a.isStatic) {
    payload = a.data + e.offset + l.source + sizeof hb;
  } else {
    if (vrFileHostRead(st.packed, 1, bh.packedSize, a.stream) != bh.packedSize) return false;
    payload = st.packed;
  }
  l.source += static_cast<uint32_t>(sizeof hb) + bh.packedSize;
  if (!vrBigFileBlockUnpack(&bh, payload, st.block)) return false;
  l.blockLen = bh.unpackedSize;
  Notify(bh.unpackedSize);
  return true;
}

// Fills the block buffer with the next block of the level's source. An
// archive entry whose block cannot be read or unpacked is noted: the
// archive is damaged.
bool Refill(vrFileLevel& l) {
  vrFileLayerState& st = S();
  l.blockPos = 0;
  l.blockLen = 0;
  if (l.record < 0) {
    size_t got = vrFileHostRead(st.block, 1, VR_BIGFILE_BLOCK, l.stream);
    if (got == 0) return false;
    l.blockLen = static_cast<uint32_t>(got);
    Notify(VR_BIGFILE_BLOCK);
    return true;
  }
  if (RefillFromArchive(l)) return true;
  vrArchiveNoteUnreadable(l.name);
  return false;
}

// Copies n bytes through the block buffer; false when a refill failed.
bool Deliver(vrFileLevel& l, uint8_t* out, uint32_t n, uint32_t* copied) {
  vrFileLayerState& st = S();
  *copied = 0;
  while (n > 0) {
    if (l.blockPos >= l.blockLen && !Refill(l)) return false;
    uint32_t k = std::min(n, l.blockLen - l.blockPos);
    std::memcpy(out, st.block + l.blockPos, k);
    l.blockPos += k;
    out += k;
    n -= k;
    *copied += k;
  }
  return true;
}

// Reads and discards n bytes; 0 on success, 1 when a read failed.
int Skip(vrFile handle, uint32_t n) {
  uint8_t scratch[4096];
  while (n > 0) {
    uint32_t k = std::min<uint32_t>(n, sizeof scratch);
    if (vrFileRead(scratch, 1, k, handle) != k) return 1;
    n -= k;
  }
  return 0;
}

// Closes the file and opens it again by its name, at the same level.
bool Reopen(vrFile* handle) {
  char name[VR_FILE_NAME_MAX + 1];
  std::strcpy(name, S().levels[S().depth].name);
  vrFileClose(*handle);
  *handle = vrFileOpen(name);
  return *handle != nullptr;
}
}  // namespace

vrFile vrFileOpen(const char* name) {
  if (!name || !name[0]) return nullptr;
  size_t n = std::strlen(name);
  if (name[n - 1] == '/' || name[n - 1] == '\\' || n > VR_FILE_NAME_MAX) return nullptr;
  uint32_t key;
  if (!vrBigFileKey(name, &key)) return nullptr;
  if (S().depth >= VR_FILE_MAX_DEPTH) return nullptr;
  int r, i;
  if (vrFileLayerFind(key, &r, &i)) return OpenInArchive(name, r, i);
  vrHostFile* f = vrFileHostOpen(name);
  if (!f) return nullptr;
  vrFileLevel* l = Enter(name, vrFileHostSize(name), -1, -1);
  if (!l) {
    vrFileHostClose(f);
    return nullptr;
  }
  l->stream = f;
  return l->handle;
}

uint32_t vrFileRead(void* buffer, uint32_t size, uint32_t count, vrFile handle) {
  vrFileLevel* l = Current(handle);
  if (!l || !buffer) return 0;
  const uint64_t total = static_cast<uint64_t>(size) * count;
  if (total == 0 || total > 0xFFFFFFFFu) return 0;
  const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(total, l->size - l->position));
  uint32_t copied;
  bool ok = Deliver(*l, static_cast<uint8_t*>(buffer), n, &copied);
  l->position += copied;
  if (!ok) return 0;
  if (total > n) {
    l->more = 0;
    return 0;
  }
  vrFileLayerState& st = S();
  if (st.byteSwap && st.byteOrder == 4321) {
    uint8_t* b = static_cast<uint8_t*>(buffer);
    uint32_t width = size == 1 ? count : size;
    if (width == 2 || width == 4 || width == 8) std::reverse(b, b + width);
  }
  return static_cast<uint32_t>(total);
}

int vrFileGetc(vrFile handle) {
  uint8_t c;
  return vrFileRead(&c, 1, 1, handle) == 1 ? c : -1;
}

int vrFileEof(vrFile handle) {
  vrFileLevel* l = Current(handle);
  return l ? l->more : 0;
}

uint32_t vrFileTell(vrFile handle) {
  vrFileLevel* l = Current(handle);
  return l ? l->position : 0;
}

uint32_t vrFileSize(vrFile handle) {
  vrFileLevel* l = Current(handle);
  return l ? l->size : 0;
}

int vrFileSeek(vrFile* handle, uint32_t offset, int origin) {
  if (!handle) return 1;
  vrFileLevel* l = Current(*handle);
  if (!l) return 1;
  switch (origin) {
    case 0:
      if (offset > l->size) return 1;
      if (S().mountedCount == 0) {
        if (offset >= l->position && offset - l->position < VR_BIGFILE_BLOCK + 1) return Skip(*handle, offset - l->position);
        // Host blocks start at multiples of the block size.
        uint32_t base = offset & ~static_cast<uint32_t>(VR_BIGFILE_BLOCK - 1);
        if (vrFileHostSeek(l->stream, static_cast<long>(base), 0) != 0) return 1;
        l->position = base;
        l->blockPos = l->blockLen = 0;
        return Skip(*handle, offset - base);
      }
      if (!Reopen(handle)) return 1;
      return Skip(*handle, offset);
    case 1:
      return Skip(*handle, offset);
    case 2: {
      if (offset > l->size) return 1;
      const uint32_t target = l->size - offset;
      if (!Reopen(handle)) return 1;
      return Skip(*handle, target);
    }
    default:
      return 1;
  }
}

int vrFileClose(vrFile handle) {
  if (!handle) return 0;
  vrFileLevel* l = Current(handle);
  // Files close in the reverse order of opening; anything else would tear
  // down another file's level.
  if (!l) return -1;
  vrFileLayerState& st = S();
  if (l->record < 0) {
    vrFileHostClose(l->stream);
  } else {
    vrMountedArchive& a = st.archives[l->record];
    if (a.mounted && !a.isStatic) vrFileHostSeek(a.stream, l->savedArchivePos, 0);
  }
  Leave();
  return 0;
}

uint32_t vrFileAppend(const char* destination, const char* source) {
  if (!destination || !source) return 0;
  vrHostFile* out = vrFileHostOpenUpdate(destination);
  if (!out) return 0;
  vrHostFile* in = vrFileHostOpen(source);
  if (!in) {
    vrFileHostClose(out);
    return 0;
  }
  uint32_t total = 0;
  bool ok = vrFileHostSeek(out, 0, 2) == 0;
  if (ok) {
    uint8_t chunk[8192];
    size_t n;
    while (ok && (n = vrFileHostRead(chunk, 1, sizeof chunk, in)) > 0) {
      ok = vrFileHostWrite(chunk, 1, n, out) == n;
      total += static_cast<uint32_t>(n);
    }
  }
  vrFileHostClose(in);
  // The destination changes only when the whole source reached it.
  if (!ok) {
    vrFileHostDiscard(out);
    return 0;
  }
  return vrFileHostClose(out) == 0 ? total : 0;
}
