// Level files over arbitrary parameter-file bytes: the curves (points from
// node data), asked for y at x and for the curve under a point, and the
// tiled map read from the first node as a ".boo" map node, every cell
// looked at and the neighbours past its edges refused.
#include <cstdint>

#include "core/params/param.h"
#include "core/params/param_file.h"
#include "fuzz/param_file_start.h"
#include "scene/layers/boo_layer_gfx.h"
#include "scene/layers/layer_curves.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzParamFileStart();
  if (size < 1 || size > (1u << 20)) return 0;
  core_cParamFile file;
  if (!file.LoadFromMemory(data + 1, static_cast<uint32_t>(size - 1), 0)) return 0;
  const core_cParamNode* root = file.GetRoot();

  int32_t count = 0;
  zov_cCurve* curves = zov_ReadCurves(root, &count);
  if (count < 0 || (count > 0 && !curves)) __builtin_trap();
  for (int32_t i = 0; i < count; ++i) {
    if (curves[i].m_NbPoints < 0 || (curves[i].m_NbPoints > 0 && !curves[i].m_Points)) __builtin_trap();
    for (int32_t p = 0; p < curves[i].m_NbPoints; ++p) {
      int32_t y = 0, angle = 0;
      zov_CurveY(curves[i], curves[i].m_Points[p].x, &y, &angle);
      zov_CurveY(curves[i], curves[i].m_Points[p].x + 0.5f, &y, &angle);
    }
  }
  for (int k = 0; k < 8; ++k) {
    int32_t y = 0, type = 0, angle = 0;
    const float x = static_cast<float>(static_cast<int8_t>(data[0] + 37 * k)) * 16.0f;
    const int32_t found = zov_FindCurve(curves, count, x, x * 0.5f, &y, &type, &angle);
    if (found < -1 || found >= count) __builtin_trap();
  }
  zov_FreeCurves(curves, count);

  if (!root) return 0;
  core_cParam params;
  params.SetHandle("FromBoo", root->GetFirstChild() ? root->GetFirstChild() : root);
  params.SetField("SzCluster", data[0] & 0x80 ? "1" : data[0] & 0x40 ? "16" : "2");
  zov_cBooLayerGfx map(nullptr, "fuzz", &params);
  const int32_t w = static_cast<int32_t>(map.GetWidthInClusters()), h = static_cast<int32_t>(map.GetHeightInClusters());
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint16_t* cell = map.GetMapCell(x, y);
      if (!cell || (*cell & 0xC000)) __builtin_trap();
    }
  if (map.GetMapCell(-1, 0) || map.GetMapCell(0, -1) || map.GetMapCell(w, 0) || map.GetMapCell(0, h)) __builtin_trap();
  return 0;
}
