// The tiled layer and the layer item: loading the three resources, the
// visibility update and the device's view of the layer.
#include "scene/layers/layer_item.h"

#include <cstdio>

#include "core/util/diagnostics.h"
#include "core/util/maths.h"
#include "scene/camera/camera.h"
#include "scene/objects/draw_packet.h"
#include "scene/items/item_2d.h"
#include "scene/layers/boo_layer_gfx.h"
#include "scene/layers/layer_clusters.h"
#include "scene/layers/layer_gfx_ex.h"
#include "scene/resources/res_registry.h"
#include "scene/scenes/scene_2d.h"

namespace {
// Loads a tiled layer's graphics, clusters and map, and keeps the clusters inside the view locked
// as the view moves. Draw turns the camera rectangle into layer pixels for UpdateVisible, which
// compares it with the previous rectangle by marking map cells, then calls Leave and Enter cell by
// cell. The device reads cluster runs and page textures back through the view methods. Load
// fetches graphics, clusters and map in that order, because each step adds parameters that are
// passed on with the next request. Unload must give back the locks while all three are still held.
uint32_t g_MapCounter = 0;

// Marks in bits 14-15 of a map cell during an update: +1 entering, -1
// (3) leaving.
const uint16_t kMarkMask = 0xC000;
const uint16_t kEntering = 1, kLeaving = 3;

struct CellRange {
  int32_t c0, r0, c1, r1;  // inclusive; empty when c1 < c0
};

// The right and bottom edges are exclusive, hence the -1: with 128-pixel clusters, x0 = 10 and x1
// = 256 give columns 0 to 255 / 128 = 1. Callers pass rectangles clamped to zero or more, so the
// truncating casts round down.
CellRange RangeOf(const zov_LayerRect& r, float cw, float ch) {
  const int32_t icw = static_cast<int32_t>(cw), ich = static_cast<int32_t>(ch);
  // An empty rectangle, or a cluster size of zero (no graphics or no clusters), gives a range that
  // loops skip and Inside rejects. The size test also keeps the divisions below from dividing by
  // zero.
  if (!r.valid || icw <= 0 || ich <= 0 || !(r.x1 > r.x0) || !(r.y1 > r.y0)) return {0, 0, -1, -1};
  return {static_cast<int32_t>(r.x0) / icw, static_cast<int32_t>(r.y0) / ich,
          (static_cast<int32_t>(r.x1) - 1) / icw, (static_cast<int32_t>(r.y1) - 1) / ich};
}

bool Inside(const CellRange& r, int32_t c, int32_t row) {
  return c >= r.c0 && c <= r.c1 && row >= r.r0 && row <= r.r1;
}
}  // namespace

uint32_t zov_LayerMapCounter() { return g_MapCounter; }

zov_cTiledLayer::zov_cTiledLayer(const char* name, void* scene)
    : zov_c2DMovable(name, scene), m_LayerGfx(nullptr), m_Map(nullptr) {}

zov_cTiledLayer::~zov_cTiledLayer() { zov_cTiledLayer::Unload(); }

// Runs twice when a layer item is destroyed, once through the item's own Unload and once from this
// class's destructor. Clearing the pointers makes the second run do nothing.
void zov_cTiledLayer::Unload() {
  if (m_LayerGfx) m_LayerGfx->Release();
  if (m_Map) m_Map->Release();
  m_LayerGfx = nullptr;
  m_Map = nullptr;
}

// The pointers are cleared without a Release, so a layer that already holds resources has to be
// unloaded first.
bool zov_cTiledLayer::Load(const core_cParam& params) {
  m_Params = params;
  m_LayerGfx = nullptr;
  m_Map = nullptr;
  return true;
}

zov_c2DLayerItem::zov_c2DLayerItem(const char* name, void* scene, const core_cParam* params)
    : zov_cTiledLayer(name, scene), m_Clusters(nullptr), m_ClusterWidth(0), m_ClusterHeight(0), m_Visible(),
      m_Previous(), m_SzCluster(0), m_WidthClusters(0), m_HeightClusters(0), m_Locks(0), m_Releases(0), m_Handled(0),
      m_HandledMax(0) {
  core_cParam none;
  // Null parameters become an empty set, so lookups fall back to their defaults. The result is
  // dropped here; a failed load shows later as Draw returning false.
  Load(params ? *params : none);
}

zov_c2DLayerItem::~zov_c2DLayerItem() { zov_c2DLayerItem::Unload(); }

void zov_c2DLayerItem::ReleaseAllVisible() {
  // What the last update locked is given back before the resources go.
  if (!m_Previous.valid) return;
  // Rebuilds the range that the last update locked. This balances only while the cluster size and
  // the map cells' cluster numbers are the same as they were then.
  const CellRange r = RangeOf(m_Previous, m_ClusterWidth, m_ClusterHeight);
  for (int32_t row = r.r0; row <= r.r1; ++row)
    for (int32_t c = r.c0; c <= r.c1; ++c) {
      const int32_t cluster = ClusterOf(c, row);
      if (cluster >= 0) Leave(static_cast<uint32_t>(cluster));
    }
  m_Previous.valid = 0;
}

void zov_c2DLayerItem::Unload() {
  // ClusterOf and Leave go through the map and the clusters. Once those pointers are cleared,
  // ClusterOf answers -1 and the locks would never be given back.
  ReleaseAllVisible();
  if (m_Clusters) m_Clusters->Release();
  m_Clusters = nullptr;
  zov_cTiledLayer::Unload();
}

bool zov_c2DLayerItem::Load(const core_cParam& params) {
  zov_cTiledLayer::Load(params);
  zov_c2DDrawDevice* device = zov_cResRegistry::GetDevice();
  if (!device) return false;
  m_LayerGfx = static_cast<zov_c2DLayerGfxEx*>(device->Get(ZOV_PLACE_LAYER_GFX, m_Params.GetString("GfxFile", "NULL"), &m_Params));
  char mapName[32];
  // A fresh number for each load gives each layer its own map name. UpdateVisible writes its marks
  // into the map's cells, so two layers must not share one map.
  std::snprintf(mapName, sizeof mapName, "Map%08u", g_MapCounter++);
  const char* clusterFile = m_Params.GetString("ClusterFile", "");
  if (!clusterFile[0]) {
    core_Assert(0, "Fichier %s non spécifié: ancien format de map...", "ClusterFile");
  } else {
    // Has to be set before the cluster request below, which is handed these parameters.
    m_Params.SetHandle("LayerGfx", m_LayerGfx);
    m_Clusters = static_cast<zov_cLayerClusters*>(device->Get(ZOV_PLACE_LAYER_CLUSTERS, clusterFile, &m_Params));
    m_SzCluster = m_Clusters ? m_Clusters->GetSzCluster() : 0;
    // Cluster size in pixels: 16-pixel tiles with 8 tiles a side give 128.
    m_ClusterWidth = GetTileWidth() * static_cast<float>(m_SzCluster);
    m_ClusterHeight = GetTileHeight() * static_cast<float>(m_SzCluster);
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_SzCluster);
    m_Params.SetField("SzCluster", text);
  }
  m_Params.SetHandle("BlockList", m_LayerGfx ? m_LayerGfx->GetBlockIndex() : nullptr);
  m_Map = static_cast<zov_cBooLayerGfx*>(device->Get(ZOV_PLACE_BOO_LAYER_GFX, mapName, &m_Params));
  m_WidthClusters = m_HeightClusters = 0;
  if (m_Map && m_SzCluster > 0) {
    // Rounds up so that a partly filled last cluster counts: 100 tiles at 8 per cluster give (100
    // + 7) / 8 = 13. The limits below keep the count within the cells the map really has.
    m_WidthClusters = static_cast<uint16_t>((uint32_t(m_Map->GetWidth()) + uint32_t(m_SzCluster) - 1) / uint32_t(m_SzCluster));
    m_HeightClusters = static_cast<uint16_t>((uint32_t(m_Map->GetHeight()) + uint32_t(m_SzCluster) - 1) / uint32_t(m_SzCluster));
    if (m_WidthClusters > m_Map->GetWidthInClusters()) m_WidthClusters = static_cast<uint16_t>(m_Map->GetWidthInClusters());
    if (m_HeightClusters > m_Map->GetHeightInClusters()) m_HeightClusters = static_cast<uint16_t>(m_Map->GetHeightInClusters());
  }
  // Nothing is locked yet for the new resources, so the next update must take the first-time path
  // rather than compare with an old rectangle.
  m_Previous.valid = 0;
  m_Visible.valid = 0;
  SetBounds();
  return m_Clusters != nullptr;
}

void zov_c2DLayerItem::SetBounds() {
  // Measured in tiles, not whole clusters: 100 tiles of 16 pixels give 1600, although 13 clusters
  // of 128 would span 1664.
  const float w = m_Map ? static_cast<float>(m_Map->GetWidth()) * GetTileWidth() : 0.0f;
  const float h = m_Map ? static_cast<float>(m_Map->GetHeight()) * GetTileHeight() : 0.0f;
  zov_c2DMovable::SetBounds(0.0f, 0.0f, w, h);
}

float zov_c2DLayerItem::GetTileWidth() const { return m_LayerGfx ? m_LayerGfx->GetTileWidth() : 0.0f; }
float zov_c2DLayerItem::GetTileHeight() const { return m_LayerGfx ? m_LayerGfx->GetTileHeight() : 0.0f; }

void zov_c2DLayerItem::GetVisibleRect(float* x0, float* y0, float* x1, float* y1) const {
  *x0 = m_Visible.x0;
  *y0 = m_Visible.y0;
  *x1 = m_Visible.valid ? m_Visible.x1 : m_Visible.x0;
  *y1 = m_Visible.valid ? m_Visible.y1 : m_Visible.y0;
}

int32_t zov_c2DLayerItem::ClusterOf(int32_t column, int32_t row) const {
  // The unsigned casts turn a negative column or row into a huge number, so one comparison rejects
  // both ends.
  if (!m_Map || !m_Clusters || uint32_t(column) >= m_WidthClusters || uint32_t(row) >= m_HeightClusters) return -1;
  const uint16_t* cell = m_Map->GetMapCell(column, row);
  if (!cell) return -1;
  // The mask drops the update marks, so the lookup also works in the middle of UpdateVisible:
  // 0x4005 gives n = 5, cluster 4. Zero means an empty cell.
  const uint32_t n = *cell & 0x3FFF;
  return n == 0 || n - 1 >= m_Clusters->GetClusterCount() ? -1 : static_cast<int32_t>(n - 1);
}

const void* zov_c2DLayerItem::GetClusterPlace(int32_t column, int32_t row) const {
  const int32_t c = ClusterOf(column, row);
  return c < 0 ? nullptr : m_Clusters->GetPlace(static_cast<uint32_t>(c));
}

int zov_c2DLayerItem::GetCluster(int column, int row, const zov_cClusterRun** runs) const {
  *runs = nullptr;
  const int32_t c = ClusterOf(column, row);
  if (c < 0) return 0;
  return m_Clusters->GetRuns(m_Clusters->GetPlace(static_cast<uint32_t>(c)), runs);
}

void zov_c2DLayerItem::GetPagePair(int page, int32_t out[2]) const {
  const int32_t* pair = m_LayerGfx && page >= 0 ? m_LayerGfx->GetPage(static_cast<uint32_t>(page)) : nullptr;
  out[0] = pair ? pair[0] : -1;
  out[1] = pair ? pair[1] : -1;
}

// Called once per map cell, so a cluster shown in several cells is locked several times and needs
// as many calls to Leave. The VRAM clusters go first because GetTileUV has no rectangle for a
// cluster without a place.
void zov_c2DLayerItem::Enter(uint32_t cluster) {
  const uint16_t* list;
  const uint32_t count = m_Clusters->GetVramList(cluster, &list);
  if (m_LayerGfx) m_LayerGfx->LockClusters(list, count);
  m_Clusters->LockCluster(cluster);
  ++m_Locks;
}

void zov_c2DLayerItem::Leave(uint32_t cluster) {
  const uint16_t* list;
  const uint32_t count = m_Clusters->GetVramList(cluster, &list);
  if (m_LayerGfx) m_LayerGfx->UnlockClusters(list, count);
  m_Clusters->ReleaseCluster(cluster);
  ++m_Releases;
}

void zov_c2DLayerItem::UpdateVisible(float x0, float y0, float x1, float y1) {
  const float w = static_cast<float>(m_WidthClusters) * m_ClusterWidth;
  const float h = static_cast<float>(m_HeightClusters) * m_ClusterHeight;
  zov_LayerRect next;
  // Clamping keeps cell numbers from going negative. A view wholly beside the map collapses to
  // zero width or height, which RangeOf reports as empty.
  next.x0 = core_FMin(core_FMax(x0, 0.0f), w);
  next.y0 = core_FMin(core_FMax(y0, 0.0f), h);
  next.x1 = core_FMin(core_FMax(x1, 0.0f), w);
  next.y1 = core_FMin(core_FMax(y1, 0.0f), h);
  next.valid = 1;
  const CellRange now = RangeOf(next, m_ClusterWidth, m_ClusterHeight);
  if (!m_Previous.valid) {
    for (int32_t row = now.r0; row <= now.r1; ++row)
      for (int32_t c = now.c0; c <= now.c1; ++c) {
        const int32_t cluster = ClusterOf(c, row);
        if (cluster >= 0) Enter(static_cast<uint32_t>(cluster));
      }
  } else {
    const CellRange before = RangeOf(m_Previous, m_ClusterWidth, m_ClusterHeight);
    CellRange all = now;
    // An empty range is left out of the union, since its corners of 0 and -1 would stretch the
    // union back to cell 0.
    if (before.c1 >= before.c0) {
      if (all.c1 < all.c0) {
        all = before;
      } else {
        all.c0 = before.c0 < all.c0 ? before.c0 : all.c0;
        all.r0 = before.r0 < all.r0 ? before.r0 : all.r0;
        all.c1 = before.c1 > all.c1 ? before.c1 : all.c1;
        all.r1 = before.r1 > all.r1 ? before.r1 : all.r1;
      }
    }
    m_Handled = 0;
    for (int32_t row = all.r0; row <= all.r1; ++row)
      for (int32_t c = all.c0; c <= all.c1; ++c) {
        uint16_t* cell = m_Map ? m_Map->GetMapCell(c, row) : nullptr;
        if (!cell) continue;
        uint16_t mark = 0;
        // A cell only in the old range ends as 3, one only in the new range as 1, and one in both
        // as (3 + 1) & 3 = 0. Moving from columns 0-3 to 1-4 thus releases column 0, locks column
        // 4 and leaves 1-3 alone.
        if (Inside(before, c, row)) mark = static_cast<uint16_t>((mark - 1) & 3);
        if (Inside(now, c, row)) mark = static_cast<uint16_t>((mark + 1) & 3);
        *cell = static_cast<uint16_t>((*cell & ~kMarkMask) | mark << 14);
      }
    // Clusters leaving are released before those entering are locked, so a
    // view that jumps needs no more places than the new view holds.
    for (int pass = 0; pass < 2; ++pass)
      for (int32_t row = all.r0; row <= all.r1; ++row)
        for (int32_t c = all.c0; c <= all.c1; ++c) {
          uint16_t* cell = m_Map ? m_Map->GetMapCell(c, row) : nullptr;
          if (!cell) continue;
          const uint16_t mark = static_cast<uint16_t>(*cell >> 14);
          // Cleared only in the second pass, because both passes read the marks, and before the
          // cluster test, so cells without a cluster are cleaned too.
          if (pass == 1) *cell &= static_cast<uint16_t>(~kMarkMask);
          const int32_t cluster = ClusterOf(c, row);
          if (cluster < 0) continue;
          if (pass == 1) ++m_Handled;
          if (pass == 0 && mark == kLeaving)
            Leave(static_cast<uint32_t>(cluster));
          else if (pass == 1 && mark == kEntering)
            Enter(static_cast<uint32_t>(cluster));
        }
    if (m_Handled > m_HandledMax) m_HandledMax = m_Handled;
  }
  m_Visible = next;
  // Records which cells hold locks; the next update and ReleaseAllVisible both work from it.
  m_Previous = next;
}

bool zov_c2DLayerItem::Draw(zov_cDrawPacket* packet) {
  if (!packet) return false;
  zov_cCamera* camera = zov_GetRenderCamera();
  if (camera && m_Clusters && packet->m_Item) {
    const zov_cRect& vis = camera->GetVisibleRect();
    zov_c2DItem* item = packet->m_Item;
    // A scale of zero is replaced by 1 because the rectangle is divided by it below.
    const float sx = item->GetWorldScaleX() != 0.0f ? item->GetWorldScaleX() : 1.0f;
    const float sy = item->GetWorldScaleY() != 0.0f ? item->GetWorldScaleY() : 1.0f;
    const float ox = item->GetWorldX(), oy = item->GetWorldY();
    // Undoes the item's position, then its scale: a view edge at 300 with the item at 100 and
    // scale 2 is layer pixel 100.
    UpdateVisible((vis.x0 - ox) / sx, (vis.y0 - oy) / sy, (vis.x1 - ox) / sx, (vis.y1 - oy) / sy);
  }
  packet->m_Kind = ZOV_KIND_TILED_LAYER;
  packet->m_Object = this;
  packet->m_Layer = static_cast<zov_cTiledLayerView*>(this);
  return m_Clusters != nullptr;
}
