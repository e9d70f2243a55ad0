// The layer cluster cache ("<name>.lcf"): a tiled layer's map is divided
// into square clusters of SzCluster x SzCluster cells, stored compressed.
// The cache keeps a fixed number of places, each holding one decompressed
// cluster with ready-made renderer meshes (one per texture page it uses).
// A cluster is decompressed and meshed when first locked, stays while
// locked, and keeps its place after release until the place is taken for
// another cluster (places are reused in the order they were released).
//
// The file is a parameter file:
//   root:            SzCluster, NbLayerClusters (places without a maximum)
//   "Clusters":      data, the clusters, each LZSS-packed or stored whole
//   "ClusterOffsets": data, 12 bytes an entry, the last one closing the list:
//                    offset into "Clusters" (32-bit), offset in bytes into
//                    "VRamClusterID" of the cluster's VRAM list (32-bit), two
//                    16-bit words not read
//   "VRamClusterID": data, 16-bit words; a VRAM list is a count followed by
//                    that many VRAM cluster numbers.
// All little-endian. A cluster cell is 16-bit: bits 2-15 the block (tile)
// number (0 and 0x3FFF empty), bit 0 flip X, bit 1 flip Y. Entries keep
// offsets (never pointers) in memory. Every offset, size and count is
// checked at load; a bad file is refused as a whole. SzCluster is 1 to 104:
// a cluster's bytes (SzCluster^2 x 2) and a mesh's vertex count
// (SzCluster^2 x 6) stay 16-bit. Main thread only.
#pragma once
#include <cstdint>

#include "scene/device/draw_device_2d.h"
#include "scene/layers/layer_slot.h"
#include "scene/resources/resource.h"

class core_cParam;
class core_cParamFile;
class zov_c2DLayerGfxEx;

// A cluster entry (12 bytes, as stored).
struct zov_LayerClusterEntry {
  uint32_t m_Offset;      // into the "Clusters" data
  uint32_t m_VramOffset;  // into the "VRamClusterID" data, in bytes
  uint16_t m_Place;       // ZOV_NO_PLACE none
  uint16_t m_References;
};
static_assert(sizeof(zov_LayerClusterEntry) == 12, "a cluster entry is 12 bytes");

struct zov_LayerPlace {
  zov_cLayerClusterSlot m_Slot;
  uint32_t m_Owner;      // cluster number, ZOV_NO_CLUSTER none
  uint32_t m_RunCount;   // mesh records in use
};
enum : uint32_t { ZOV_NO_CLUSTER = 0xFFFFFFFFu };
enum { ZOV_MAX_SZ_CLUSTER = 104, ZOV_MAX_LAYER_CELLS = 1 << 18 };

class zov_cLayerClusters : public zov_cResource {
 public:
  // "MaxLayerClusters" (0) and "LayerGfx" (the layer graphics, a handle).
  zov_cLayerClusters(zov_cResourceMgr* manager, const char* name, const core_cParam* params);
  ~zov_cLayerClusters() override;
  // 1: frees the places, scratch and meshes (each released from the
  // renderer).
  void Unload() override;
  // Reads "<name>.lcf"; false (reported) for a missing or bad file.
  bool Load();
  // The same over a parameter file already read.
  bool LoadFrom(const core_cParamFile& file);

  uint32_t GetClusterCount() const { return m_EntryCount ? m_EntryCount - 1 : 0; }
  const zov_LayerClusterEntry* GetEntry(uint32_t cluster) const;
  // The place holding the cluster; null when it has none.
  const zov_LayerPlace* GetPlace(uint32_t cluster) const;
  // The cluster's VRAM list: its count, the numbers in *list.
  uint32_t GetVramList(uint32_t cluster, const uint16_t** list) const;
  // The mesh records of a place (texture-page runs), their count.
  int GetRuns(const zov_LayerPlace* place, const zov_cClusterRun** runs) const;

  void LockCluster(uint32_t cluster);
  void ReleaseCluster(uint32_t cluster);
  // The cluster's cell (x, y), decompressed into the scratch when it holds
  // no place; null for an empty cell or a cell outside.
  const uint16_t* GetCell(uint32_t cluster, uint32_t x, uint32_t y);

  int32_t GetSzCluster() const { return m_SzCluster; }
  uint32_t GetPlaceCount() const { return m_PlaceCount; }
  zov_c2DLayerGfxEx* GetLayerGfx() const { return m_LayerGfx; }
  // Counts for tests and statistics.
  uint32_t GetDecompressCount() const { return m_Decompressions; }
  uint32_t GetMeshBuildCount() const { return m_MeshBuilds; }

 private:
  void Decompress(uint32_t cluster, uint16_t* cells);
  void BuildMeshes(uint16_t place);
  void FreeMeshes(uint16_t place);
  uint16_t* PlaceCells(uint16_t place) { return m_Cells + size_t(place) * m_CellsPerCluster; }

  uint8_t* m_Clusters;  // the "Clusters" data (a copy)
  uint32_t m_ClustersSize;
  uint16_t* m_VramIds;
  uint32_t m_VramIdCount;
  uint16_t* m_Cells;  // places x SzCluster^2
  uint32_t m_PlaceCount;
  uint32_t m_MaxLayerClusters;
  uint16_t* m_Scratch;
  uint32_t m_ScratchCluster;
  uint8_t* m_Bytes;  // one cluster's bytes while decoding
  int32_t m_SzCluster;
  uint16_t m_ClusterBytes;
  uint32_t m_CellsPerCluster;
  zov_LayerClusterEntry* m_Entries;
  uint32_t m_EntryCount;
  zov_LayerPlace* m_Places;
  zov_FreeList<zov_LayerPlace> m_Free;
  zov_c2DLayerGfxEx* m_LayerGfx;
  zov_cClusterRun* m_Runs;  // pages per place
  uint32_t m_RunsPerPlace;
  uint8_t* m_Vertices;  // SzCluster^2 x 144 bytes per place
  uint32_t m_Decompressions;
  uint32_t m_MeshBuilds;
};

class zov_cLayerClustersMgr : public zov_cResourceMgr {
 public:
  // Get-or-create; a new resource is loaded before it is listed.
  zov_cResource* GetOrCreate(const char* name, const core_cParam* params) override;
};
