// Layer-cluster files over arbitrary parameter-file bytes: the entries, VRAM
// lists and every cluster decoded through the places and the scratch, with
// locks and releases that evict.
#include <cstdint>

#include "core/params/param.h"
#include "core/params/param_file.h"
#include "fuzz/param_file_start.h"
#include "scene/layers/layer_clusters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzParamFileStart();
  if (size > (1u << 20)) return 0;
  core_cParamFile file;
  if (!file.LoadFromMemory(data, static_cast<uint32_t>(size), 0)) return 0;
  // No layer graphics: no meshes, so no renderer is needed.
  core_cParam params("MaxLayerClusters=3");
  zov_cLayerClusters clusters(nullptr, "fuzz", &params);
  if (!clusters.LoadFrom(file)) {
    if (clusters.GetClusterCount() != 0) __builtin_trap();
    return 0;
  }
  const uint32_t n = clusters.GetClusterCount() < 64 ? clusters.GetClusterCount() : 64;
  const uint32_t side = static_cast<uint32_t>(clusters.GetSzCluster());
  uint32_t sum = 0;
  for (uint32_t c = 0; c < n; ++c) {
    const uint16_t* list;
    const uint32_t count = clusters.GetVramList(c, &list);
    for (uint32_t i = 0; i < count; ++i) sum += list[i];
    clusters.LockCluster(c);
    for (uint32_t i = 0; i < side * side; ++i)
      if (const uint16_t* cell = clusters.GetCell(c, i % side, i / side)) sum += *cell;
    if (c % 2) clusters.ReleaseCluster(c);
  }
  for (uint32_t c = 0; c < n; ++c) clusters.ReleaseCluster(c);
  (void)sum;
  return 0;
}
