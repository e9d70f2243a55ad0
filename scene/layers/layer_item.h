// Tiled layers: a scrolling background of tiles whose map (zov_cBooLayerGfx)
// names a layer cluster (zov_cLayerClusters) per map cell, whose tiles sit
// on the layer graphics' pages (zov_c2DLayerGfxEx). zov_c2DLayerItem, made
// by the type name "2DLayerEx", loads the three from its parameters and,
// each time it is drawn, locks the clusters that come into view and
// releases those that leave it, then hands the device a kind-18 packet:
// the device walks the visible cells through zov_cTiledLayerView.
// Main thread only.
#pragma once
#include <cstdint>

#include "core/params/param.h"
#include "scene/device/draw_device_2d.h"
#include "scene/primitives/movable_2d.h"

class zov_c2DLayerGfxEx;
class zov_cBooLayerGfx;
class zov_cLayerClusters;

class zov_cTiledLayer : public zov_c2DMovable, public zov_cTiledLayerView {
 public:
  zov_cTiledLayer(const char* name, void* scene);
  ~zov_cTiledLayer() override;
  // 1: releases the layer graphics and the map.
  void Unload() override;
  virtual void SetBounds() = 0;                      // 12
  // 13: keeps the parameters, clears the two resources.
  virtual bool Load(const core_cParam& params);

  zov_c2DLayerGfxEx* GetLayerGfx() const { return m_LayerGfx; }
  zov_cBooLayerGfx* GetMap() const { return m_Map; }

 protected:
  zov_c2DLayerGfxEx* m_LayerGfx;
  zov_cBooLayerGfx* m_Map;
  core_cParam m_Params;
};

// A visible rectangle in layer pixels.
struct zov_LayerRect {
  float x0, y0, x1, y1;
  uint8_t valid;
};

class zov_c2DLayerItem : public zov_cTiledLayer {
 public:
  // Loads from the parameters (Load).
  zov_c2DLayerItem(const char* name, void* scene, const core_cParam* params);
  ~zov_c2DLayerItem() override;
  void Unload() override;
  // 9: with a render camera, the visible rectangle from the camera and the
  // item's world place, the visibility update, then a kind-18 packet.
  bool Draw(zov_cDrawPacket* packet) override;
  void SetBounds() override;
  bool Load(const core_cParam& params) override;

  // The visibility update for a new rectangle in layer pixels (clamped to
  // the map): clusters entering are locked (VRAM clusters first), those
  // leaving released.
  void UpdateVisible(float x0, float y0, float x1, float y1);
  // The layer clusters' entry for a map cell; the place that holds it.
  const void* GetClusterPlace(int32_t column, int32_t row) const;

  // zov_cTiledLayerView
  float GetTileWidth() const override;
  float GetTileHeight() const override;
  float GetClusterSize() const override { return static_cast<float>(m_SzCluster); }
  void GetVisibleRect(float* x0, float* y0, float* x1, float* y1) const override;
  int GetCluster(int column, int row, const zov_cClusterRun** runs) const override;
  void GetPagePair(int page, int32_t out[2]) const override;
  int32_t GetModeIndex() const override { return 0; }
  int IsSingleTexture() const override { return 0; }

  zov_cLayerClusters* GetLayerClusters() const { return m_Clusters; }
  // Cells locked and released by visibility updates so far.
  uint32_t GetLockCount() const { return m_Locks; }
  uint32_t GetReleaseCount() const { return m_Releases; }
  uint32_t GetHandledMax() const { return m_HandledMax; }
  uint32_t GetWidthInClusters() const { return m_WidthClusters; }
  uint32_t GetHeightInClusters() const { return m_HeightClusters; }

 private:
  // Map cell's cluster number (cell - 1), or -1 for none or a number past
  // the layer clusters.
  int32_t ClusterOf(int32_t column, int32_t row) const;
  void Enter(uint32_t cluster);
  void Leave(uint32_t cluster);
  void ReleaseAllVisible();

  zov_cLayerClusters* m_Clusters;
  float m_ClusterWidth, m_ClusterHeight;  // pixels
  zov_LayerRect m_Visible, m_Previous;
  int32_t m_SzCluster;
  uint16_t m_WidthClusters, m_HeightClusters;
  uint32_t m_Locks, m_Releases, m_Handled, m_HandledMax;
};

// The process-wide map-name counter ("Map%08d"): the next number.
uint32_t zov_LayerMapCounter();
