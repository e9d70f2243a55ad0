// Kept copies of texture pixels in the spare area: bump allocation, and the
// squeeze of released copies before each new record is taken. Copies are
// 32-bit offsets into the area, VADUROV_NO_KEPT_PIXELS for none.
#include <cstring>

#include "picture/picture.h"
#include "render/render_internal.h"
#include "render/texture/texture_internal.h"

namespace {
// Keeps the copies packed from offset 0 up to spareUsed: a new copy goes at the end, and a removal
// closes its gap and lowers the offsets above it. Releasing a record leaves its bytes in place
// until compaction finds the record free. A copy's length is not stored but worked out from the
// record's bits and dimensions, so these must not change its size while a copy is held. A pointer
// from vadurov_KeptPixels holds only until the next removal, since the bytes may move.
uint32_t CopySize(const vadurov_TextureRecord* rec) {
  return vadurov_TextureBytes(rec->desc.bits, rec->desc.width, rec->desc.height, rec->desc.depth);
}

bool HasCopy(const vadurov_TextureRecord* rec) { return rec->desc.keptPixels != VADUROV_NO_KEPT_PIXELS; }
bool Free(const vadurov_TextureRecord* rec) { return !(rec->desc.flags & VADUROV_TEX_IN_USE); }

// Removes [from, from + length) of the area, moving what lies above it down,
// and lowers every copy above it.
void RemoveBytes(uint32_t from, uint32_t length) {
  vadurovTextureState& s = g_vadurovTextures;
  uint8_t* area = g_vadurov.tables.spare;
  const uint32_t end = from + length;
  // Source and target can overlap, hence memmove; a range ending at the fill has nothing above it
  // to move.
  if (end < s.spareUsed) std::memmove(area + from, area + end, s.spareUsed - end);
  s.spareUsed -= length;
  g_vadurov.caps.compactionCounter = s.spareUsed;
  for (uint32_t n = 0; n < g_vadurov.textureCount; ++n) {
    vadurov_TextureRecord* rec = vadurov_TextureRecordRW(int(n));
    // With copies at 0, 100 and 300 and 200 bytes removed from 100, the one at 300 drops to 100.
    // Callers clear the offsets of the removed records first, so that these are not shifted as
    // well.
    if (HasCopy(rec) && rec->desc.keptPixels > from) rec->desc.keptPixels -= length;
  }
}
}  // namespace

uint32_t vadurov_SpareUsed() { return g_vadurovTextures.spareUsed; }

uint8_t* vadurov_KeptPixels(const vadurov_TextureRecord* rec) {
  if (!rec || !HasCopy(rec) || !g_vadurov.tables.spare) return nullptr;
  return g_vadurov.tables.spare + rec->desc.keptPixels;
}

// The length comes from the record, not the picture, so the record's bits and dimensions must be
// set first and the picture must hold that many bytes. The offset is only returned; storing it in
// the record is left to the caller.
uint32_t vadurov_KeepPixels(vadurov_TextureRecord* rec, const picImage* picture) {
  vadurovTextureState& s = g_vadurovTextures;
  if (!rec || !picture || !picture->pixels || !g_vadurov.tables.spare) return VADUROV_NO_KEPT_PIXELS;
  const uint32_t size = CopySize(rec);
  // The 64-bit sum cannot wrap. A copy that would fill the area exactly is refused: with 600 of
  // 1000 bytes used, 399 more fit but 400 do not.
  if (uint64_t(s.spareUsed) + size >= g_vadurov.tables.spareSize) return VADUROV_NO_KEPT_PIXELS;
  const uint32_t at = s.spareUsed;
  std::memcpy(g_vadurov.tables.spare + at, picture->pixels, size);
  s.spareUsed += size;
  g_vadurov.caps.compactionCounter = s.spareUsed;
  return at;
}

void vadurov_CompactKeptPixels() {
  if (!g_vadurov.tables.spare || !g_vadurov.tables.spareSize || !g_vadurov.tables.textures) return;
  int n = int(g_vadurov.textureCount) - 1;
  while (n >= 0) {
    vadurov_TextureRecord* top = vadurov_TextureRecordRW(n);
    if (!Free(top) || !HasCopy(top)) {
      --n;
      continue;
    }
    // The run: released records below whose copies end where the one above
    // begins.
    int bottom = n;
    // Joins neighbours so that one move removes them all. Released records 4, 5 and 6 with 100
    // bytes each at 100, 200 and 300 give bottom 4, from 100 and length 300.
    while (bottom > 0) {
      vadurov_TextureRecord* below = vadurov_TextureRecordRW(bottom - 1);
      const vadurov_TextureRecord* above = vadurov_TextureRecordRW(bottom);
      if (!Free(below) || !HasCopy(below) || below->desc.keptPixels + CopySize(below) != above->desc.keptPixels)
        break;
      --bottom;
    }
    const uint32_t from = vadurov_TextureRecordRW(bottom)->desc.keptPixels;
    // Must be worked out before the loop below wipes the offset of the top record.
    const uint32_t length = top->desc.keptPixels + CopySize(top) - from;
    for (int k = bottom; k <= n; ++k) {
      vadurov_TextureRecord* rec = vadurov_TextureRecordRW(k);
      rec->desc.keptPixels = VADUROV_NO_KEPT_PIXELS;
      uint32_t bytes = CopySize(rec);
      // Takes off no more than is left, so the unsigned total stops at 0 instead of wrapping.
      g_vadurov.caps.textureBytes -= bytes < g_vadurov.caps.textureBytes ? bytes : g_vadurov.caps.textureBytes;
      if (g_vadurov.caps.texturesInUse) --g_vadurov.caps.texturesInUse;
    }
    RemoveBytes(from, length);
    n = bottom - 1;
  }
}

void vadurov_DropKeptPixels(vadurov_TextureRecord* rec) {
  // Depth copies are left alone, and a second drop does nothing because the offset is already
  // cleared. Unlike compaction, this leaves the texture statistics as they are.
  if (!rec || !HasCopy(rec) || (rec->desc.flags & VADUROV_TEX_DEPTH_COPY) || !g_vadurov.tables.spare) return;
  const uint32_t from = rec->desc.keptPixels;
  rec->desc.keptPixels = VADUROV_NO_KEPT_PIXELS;
  RemoveBytes(from, CopySize(rec));
}
