// The map resource of tiled layers.
#include "scene/layers/boo_layer_gfx.h"

#include <cstdlib>
#include <new>

#include "core/params/param.h"
#include "core/params/param_tree.h"
#include "scene/layers/layer_slot.h"

namespace {
// A map stays within 16-bit cluster counts both ways.
const uint32_t kMaxClusters = 0xFFFF;

// Reads a number stored as text. A missing key or text without a number gives 0, which the
// constructor refuses for a width or height.
int32_t TextInt(const core_cParamNode* node, const char* key) {
  return static_cast<int32_t>(std::strtol(node->GetString(key, "0"), nullptr, 10));
}
}  // namespace

zov_cBooLayerGfx::zov_cBooLayerGfx(zov_cResourceMgr* manager, const char* name, const core_cParam* params)
    : zov_cLayerGfx(manager, name), m_Map(nullptr), m_SzCluster(16), m_HeightClusters(0), m_WidthClusters(0), m_Id(0) {
  // Each early return leaves the map null and the cluster counts 0, so GetMapCell answers null
  // everywhere.
  if (!params || params->GetInt("EdMode", 0) != 0) return;
  const core_cParamNode* node = static_cast<const core_cParamNode*>(params->GetHandle("FromBoo"));
  if (!node) return;
  m_Id = TextInt(node, "Id");
  const int32_t width = TextInt(node, "Width"), height = TextInt(node, "Height");
  m_SzCluster = params->GetInt("SzCluster", 16);
  const core_cParamNode* cells = node->Find("BlkClust", 1);
  if (width <= 0 || height <= 0 || m_SzCluster <= 0 || !cells) return;
  // Rounds up so that a partly filled cluster counts: 100 tiles in clusters of 16 give 115 / 16 =
  // 7.
  const uint32_t wc = (uint32_t(width) + uint32_t(m_SzCluster) - 1) / uint32_t(m_SzCluster);
  const uint32_t hc = (uint32_t(height) + uint32_t(m_SzCluster) - 1) / uint32_t(m_SzCluster);
  // The product is taken in 64 bits, at two bytes a cell, so a large map can't wrap and pass the
  // size check.
  if (wc > kMaxClusters || hc > kMaxClusters || uint64_t(wc) * hc * 2 > cells->GetDataSize()) return;
  m_Map = new (std::nothrow) uint16_t[size_t(wc) * hc];
  if (!m_Map) return;
  // Clears bits 14 and 15, so the map starts without transient marks.
  for (size_t i = 0; i < size_t(wc) * hc; ++i) m_Map[i] = vrLoad16LE(cells->GetData() + 2 * i) & 0x3FFF;
  m_Width = width;
  m_Height = height;
  m_WidthClusters = wc;
  m_HeightClusters = hc;
}

zov_cBooLayerGfx::~zov_cBooLayerGfx() { Unload(); }

void zov_cBooLayerGfx::Unload() {
  delete[] m_Map;
  m_Map = nullptr;
  m_WidthClusters = m_HeightClusters = 0;
}

uint16_t* zov_cBooLayerGfx::GetMapCell(int32_t x, int32_t y) {
  // The unsigned casts turn negative coordinates into huge ones, so one comparison covers both
  // ends.
  if (!m_Map || uint32_t(x) >= m_WidthClusters || uint32_t(y) >= m_HeightClusters) return nullptr;
  return m_Map + size_t(y) * m_WidthClusters + uint32_t(x);
}

zov_cResource* zov_cBooLayerGfxMgr::GetOrCreate(const char* name, const core_cParam* params) {
  return GetOrCreateOf<zov_cBooLayerGfx>(name, params);
}
