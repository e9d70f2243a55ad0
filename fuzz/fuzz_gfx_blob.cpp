// Graphics blobs over arbitrary bytes: the layer records, tile tables and
// attribute grid, read and written at and past their edges.
#include <cstdint>

#include "fuzz/quiet_file_errors.h"
#include "scene/world/gfx_blob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzQuietFileErrors();
  if (size > (1u << 20)) return 0;
  zov_cGfxBlob blob(nullptr, "", nullptr);
  if (!blob.LoadFrom(data, static_cast<uint32_t>(size))) {
    // A refused blob must look empty, with no layers and attributes reading 0.
    if (blob.GetLayerCount() != 0 || blob.GetAttribute(0, 0) != 0) __builtin_trap();
    return 0;
  }
  uint32_t sum = 0;
  // Runs one layer past the last, with negative coordinates and x up to 63007.
  for (uint32_t l = 0; l <= blob.GetLayerCount(); ++l)
    for (int32_t y = -2; y < 4; ++y)
      for (int32_t x = -2; x < 70000; x += 7001) {
        const uint16_t index = blob.GetTileIndex(l, x, y);
        sum += index + blob.GetTableByte(l, index);
      }
  const uint32_t w = blob.GetAttrWidth(), h = blob.GetAttrHeight();
  for (uint32_t cy = 0; cy <= h && cy < 64; ++cy)
    for (uint32_t cx = 0; cx <= w && cx < 64; ++cx) {
      // The last row and column of this walk may lie outside the grid; only cells inside are
      // compared.
      blob.SetAttribute(cx + cy, cx, cy);
      const uint32_t v = blob.GetAttribute(cx, cy);
      // A cell keeps just its low attribute bits: with 4 bits, 18 reads back as 2.
      if (cx < w && cy < h && v != ((cx + cy) & ((1u << blob.GetAttrBits()) - 1))) __builtin_trap();
      sum += v;
    }
  // The far corner, which the 64-cell cap can miss; a zero width or height wraps to 0xFFFFFFFF.
  sum += blob.GetAttribute(w - 1, h - 1);
  (void)sum;
  return 0;
}
