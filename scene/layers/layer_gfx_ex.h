// The layer graphics ("<name>.gcf"): a tiled layer's tile pictures, kept in
// memory as VRAM clusters of ClusterWidth x ClusterHeight texels, and a fixed
// number of cluster places on a few large texture pages. A VRAM cluster is
// uploaded into a free place when the layer cluster cache first needs it
// and stays there, counted by references, until its place is taken for
// another cluster (places are reused in the order they were released). With
// no "MaxVRamClusters" every cluster is uploaded once at load time.
//
// The file is a parameter file:
//   root:        ClusterWidth (256), ClusterHeight (64), BufferFormat (8),
//                BufferAlphaFormat (-1: no alpha page), UVOffset (0.5),
//                NbVramClusters (the place count without a maximum)
//   "Gfx":       GfxFile (the graphics file), ImgTileWidth, ImgTileHeight
//   "BlkIndex":  data, 32-bit little-endian entries (the block index)
//   "Palette":   data, 768 bytes, optional
//   "ClustIndex": data, 16 bytes a VRAM cluster: colour offset, alpha offset
//                (0xFFFFFFFF none), two words not read, all 32-bit
//                little-endian.
// The graphics file holds the texels: at a cluster's colour offset its
// ClusterWidth x ClusterHeight rectangle, rows top first, in BufferFormat
// (alpha: at the alpha offset, in BufferAlphaFormat). Offsets stay offsets
// in memory. Every size, count and offset is checked at load; a bad file
// is refused as a whole (Load false, nothing kept). Tiles per cluster and
// clusters across and down a page must be powers of two.
// Main thread only.
#pragma once
#include <cstdint>

#include "scene/layers/layer_slot.h"
#include "scene/resources/resource.h"

class core_cParam;
class core_cParamFile;

// A place on a page: its free-list link, its owner and position.
struct zov_VramPlace {
  zov_cLayerClusterSlot m_Slot;
  uint16_t m_Owner;  // VRAM cluster, ZOV_NO_PLACE none
  uint16_t m_X, m_Y; // texels on its page
};

// A VRAM cluster record: offsets into the graphics file, its place word
// (place << place shift, ZOV_NO_PLACE_WORD none) and its holders.
struct zov_VramCluster {
  uint32_t m_Colour;
  uint32_t m_Alpha;  // ZOV_NO_OFFSET none
  uint32_t m_PlaceWord;
  uint32_t m_References;
};
enum : uint32_t { ZOV_NO_OFFSET = 0xFFFFFFFFu, ZOV_NO_PLACE_WORD = 0xFFFFFFFFu };

struct zov_VramPage {
  zov_cLayerClusterSlot m_Slot;
  int32_t m_Textures[2];  // colour, alpha; -1 absent
};

class zov_c2DLayerGfxEx : public zov_cResource {
 public:
  // "TileHeight" (16), "TileWidth" (16), "TextureHeight" (1024),
  // "TextureWidth" (1024), "MaxVRamClusters" (0); nothing loaded.
  zov_c2DLayerGfxEx(zov_cResourceMgr* manager, const char* name, const core_cParam* params);
  ~zov_c2DLayerGfxEx() override;
  // 1: frees everything and releases the page textures.
  void Unload() override;
  // 2: reads "<name>.gcf" and its graphics file, makes the pages and, with
  // no maximum, uploads every cluster. False for a missing or bad file.
  bool Load();
  // 2: true once loaded.
  bool IsReady() override { return m_Loaded != 0; }
  // The same over a parameter file already read and the graphics file's
  // bytes (copied); makes no texture. False, nothing kept, for a bad file.
  bool LoadFrom(const core_cParamFile& file, const uint8_t* gfx, uint32_t gfxSize);
  // Makes the page textures (after LoadFrom); false when one failed.
  bool MakePages();

  // The page's (colour, alpha) textures; null when the page is not below
  // the page count.
  const int32_t* GetPage(uint32_t page) const;
  // The page of the place of the block's VRAM cluster; -1 (reported) when
  // the block is outside or its cluster holds no place.
  int32_t GetClusterPage(uint32_t block) const;
  // The UV rectangle (u0, v0, u1, v1) of the cell's tile with its flips
  // (bit 0 X, bit 1 Y); null when its block's cluster holds no place.
  const float* GetTileUV(uint16_t cell) const;

  void LockCluster(uint32_t cluster);
  void LockClusters(const uint16_t* list, uint32_t count);
  void UnlockClusters(const uint16_t* list, uint32_t count);

  float GetTileWidth() const { return m_TileWidth; }
  float GetTileHeight() const { return m_TileHeight; }
  uint32_t GetPageCount() const { return m_PageCount; }
  uint32_t GetPlaceCount() const { return m_PlaceCount; }
  uint32_t GetClusterCount() const { return m_ClusterCount; }
  const zov_VramCluster* GetCluster(uint32_t c) const { return c < m_ClusterCount ? &m_Clusters[c] : nullptr; }
  const zov_VramPlace* GetPlace(uint32_t p) const { return p < m_PlaceCount ? &m_Places[p] : nullptr; }
  // The place holding the cluster, ZOV_NO_PLACE when none.
  uint16_t PlaceOf(uint32_t cluster) const;
  const uint32_t* GetBlockIndex() const { return m_BlockIndex; }
  uint32_t GetBlockIndexCount() const { return m_BlockIndexCount; }
  uint32_t GetBlockCount() const { return m_ClusterCount << m_PlaceShift; }
  // Uploads made so far (each place filled with a cluster's texels).
  uint32_t GetUploadCount() const { return m_Uploads; }
  int32_t GetClusterWidth() const { return m_ClusterWidth; }
  int32_t GetClusterHeight() const { return m_ClusterHeight; }

 private:
  bool Parse(const core_cParamFile& file, const uint8_t* gfx, uint32_t gfxSize);
  void Upload(uint16_t place, uint32_t cluster);

  uint8_t m_Loaded;
  uint8_t* m_Gfx;  // the graphics file (null once every cluster is resident)
  uint32_t m_GfxSize;
  uint8_t m_Palette[768];
  uint8_t m_HavePalette;
  zov_VramPlace* m_Places;
  uint32_t m_PlaceCount;
  uint32_t m_MaxVRamClusters;
  uint32_t* m_BlockIndex;
  uint32_t m_BlockIndexCount;
  uint32_t m_PlaceShift;  // log2 of tiles per cluster
  uint32_t m_TileMask;    // tiles per cluster - 1
  int32_t m_ClusterWidth, m_ClusterHeight;
  uint32_t m_Across, m_Down;
  zov_FreeList<zov_VramPlace> m_Free;
  zov_VramCluster* m_Clusters;
  uint32_t m_ClusterCount;
  int32_t m_BufferFormat, m_BufferAlphaFormat;
  float m_UVOffset;
  zov_VramPage* m_Pages;
  uint32_t m_PageCount;
  float* m_UV;  // 16 floats per tile place of a page
  float m_TileWidth, m_TileHeight;
  float m_TextureWidth, m_TextureHeight;
  float m_ImgTileWidth, m_ImgTileHeight;
  uint32_t m_Uploads;
};

class zov_c2DLayerGfxExMgr : public zov_cResourceMgr {
 public:
  // Get-or-create; a new resource is loaded (slot 2) before it is listed.
  zov_cResource* GetOrCreate(const char* name, const core_cParam* params) override;
};
