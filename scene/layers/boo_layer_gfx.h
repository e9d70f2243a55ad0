// The map of a tiled layer: a grid of 16-bit cells, one per cluster of
// SzCluster x SzCluster tiles; a cell holds its layer cluster's number + 1
// in bits 0-13 (0: no cluster) and a transient mark in bits 14-15, used
// only during the layer item's visibility update. It is read from the
// layer description's map node ("FromBoo", a node of the ".boo" file, as a
// handle): its "Width" and "Height" in tiles and the "BlkClust" data (the
// cells, 16-bit little-endian, row by row), which must hold every cell; a
// map that does not is refused (left empty). Main thread only.
#pragma once
#include <cstdint>

#include "scene/resources/resource.h"
#include "scene/resources/resource_managers.h"

class core_cParam;

class zov_cLayerGfx : public zov_cResource {
 public:
  zov_cLayerGfx(zov_cResourceMgr* manager, const char* name) : zov_cResource(manager, name), m_Width(0), m_Height(0), m_Word(0) {}
  void Unload() override {}
  int32_t GetWidth() const { return m_Width; }
  int32_t GetHeight() const { return m_Height; }

 protected:
  int32_t m_Width, m_Height;  // in tiles
  int32_t m_Word;
};

class zov_cBooLayerGfx : public zov_cLayerGfx {
 public:
  // Nothing loaded with "EdMode" set or without "FromBoo"; "SzCluster"
  // (16) gives the cluster size.
  zov_cBooLayerGfx(zov_cResourceMgr* manager, const char* name, const core_cParam* params);
  ~zov_cBooLayerGfx() override;
  void Unload() override;

  // The cell (x, y) in clusters; null outside the map.
  uint16_t* GetMapCell(int32_t x, int32_t y);
  int32_t GetSzCluster() const { return m_SzCluster; }
  uint32_t GetWidthInClusters() const { return m_WidthClusters; }
  uint32_t GetHeightInClusters() const { return m_HeightClusters; }
  int32_t GetId() const { return m_Id; }

 private:
  uint16_t* m_Map;
  int32_t m_SzCluster;
  uint32_t m_HeightClusters, m_WidthClusters;
  int32_t m_Id;
};

class zov_cBooLayerGfxMgr : public zov_cResourceMgrEx {
 public:
  zov_cResource* GetOrCreate(const char* name, const core_cParam* params) override;
};
