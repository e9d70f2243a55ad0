// Frame-set descriptions over arbitrary parameter-file bytes: the counts,
// pages and source entries, then every frame record read back.
#include <cstdint>

#include "core/params/param.h"
#include "core/params/param_file.h"
#include "fuzz/param_file_start.h"
#include "scene/framesets/frame_set_res.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzParamFileStart();
  if (size > (1u << 20)) return 0;
  core_cParamFile file;
  if (!file.LoadFromMemory(data, static_cast<uint32_t>(size), 0)) return 0;
  // No device here: the pages have no textures, the frames no UVs.
  core_cParam params("Create=1");
  zov_cFrameSetRes set(nullptr, "fuzz", &params);
  bool loaded = set.LoadFrom(file);
  uint32_t sum = 0;
  for (uint32_t i = 0; i < set.GetSpriteCount(); ++i) {
    const zov_FrameRecord* f = set.GetFrame(i);
    if (!f || f->texture / 4 >= set.GetPageCount()) __builtin_trap();
    sum += f->width + f->height;
  }
  if (!loaded && set.GetFrames()) __builtin_trap();
  (void)sum;
  return 0;
}
