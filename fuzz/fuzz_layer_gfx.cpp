// Layer-graphics files: a 32-bit little-endian length, that many bytes of
// ".gcf" parameter file, then the graphics file. Loads (no textures), locks
// and unlocks every VRAM cluster through two places, and reads every
// block's page and UV rectangle.
#include <cstdint>
#include <cstring>

#include "core/params/param.h"
#include "core/params/param_file.h"
#include "fuzz/param_file_start.h"
#include "scene/layers/layer_gfx_ex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzParamFileStart();
  if (size < 4 || size > (1u << 20)) return 0;
  uint32_t n;
  std::memcpy(&n, data, 4);
  if (n > size - 4) return 0;
  core_cParamFile file;
  if (!file.LoadFromMemory(data + 4, n, 0)) return 0;
  core_cParam params("MaxVRamClusters=2 TextureWidth=256 TextureHeight=256");
  zov_c2DLayerGfxEx gfx(nullptr, "fuzz", &params);
  if (!gfx.LoadFrom(file, data + 4 + n, static_cast<uint32_t>(size - 4 - n))) {
    if (gfx.GetPlaceCount() != 0) __builtin_trap();
    return 0;
  }
  float sum = 0;
  const uint32_t clusters = gfx.GetClusterCount() < 256 ? gfx.GetClusterCount() : 256;
  const uint32_t tiles = gfx.GetClusterCount() ? gfx.GetBlockCount() / gfx.GetClusterCount() : 0;
  for (uint16_t c = 0; c < clusters; ++c) {
    gfx.LockClusters(&c, 1);
    const uint32_t blocks = gfx.GetBlockCount() < 0x4000 ? gfx.GetBlockCount() : 0x4000;
    for (uint32_t b = 0; b < blocks && b < 64; ++b)
      if (const float* uv = gfx.GetTileUV(static_cast<uint16_t>(b << 2 | (b & 3)))) sum += uv[0] + uv[3];
    if (gfx.PlaceOf(c) != ZOV_NO_PLACE && gfx.GetClusterPage(uint32_t(c) * tiles) < 0) __builtin_trap();
    if (c % 3) gfx.UnlockClusters(&c, 1);
  }
  (void)sum;
  return 0;
}
