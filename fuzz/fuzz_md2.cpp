// MD2 models over arbitrary bytes: every index the decoded mesh holds lies
// within its counts.
#include <cstdint>

#include "fuzz/quiet_file_errors.h"
#include "scene/models/md2_model.h"

// Parses up to 4 MiB as a model and traps on a refused one that still reports frames or positions.
// An accepted model has its triangle indices checked first, then the positions and normals of its
// frames read in full.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzQuietFileErrors();
  if (size > (1u << 22)) return 0;
  zov_cMD2Model model(nullptr, "", nullptr);
  if (!model.ParseMD2(data, size)) {
    if (model.GetFrameCount() || model.GetPositions()) __builtin_trap();
    return 0;
  }
  const uint16_t* tri = model.GetTriangles();
  // Six indices a triangle: three into the vertices, then three into the texture coordinates.
  for (uint32_t i = 0; i < model.GetTriangleCount(); ++i, tri += 6) {
    for (int k = 0; k < 3; ++k) {
      if (tri[k] >= model.GetVertexCount() || tri[3 + k] >= model.GetTexCoordCount()) __builtin_trap();
    }
  }
  float sum = 0;
  for (uint32_t f = 0; f < model.GetFrameCount(); ++f) {
    const float* p = model.GetFramePositions(f);
    const float* n = model.GetFrameNormals(f);
    for (uint32_t v = 0; v < model.GetVertexCount() * 3; ++v) sum += p[v] + n[v];
  }
  (void)sum;
  return 0;
}
