// The layer cluster cache: loading a ".lcf" file, locking and releasing
// clusters over the place free list, decompression and mesh building.
#include "scene/layers/layer_clusters.h"

#include <cstring>
#include <new>

#include "core/codecs/lzss.h"
#include "core/files/archive_damage.h"
#include "core/params/param.h"
#include "core/params/param_file.h"
#include "core/util/diagnostics.h"
#include "render/mesh/mesh.h"
#include "render/pools/pools.h"
#include "render/texture/texture.h"
#include "scene/layers/layer_gfx_ex.h"

namespace {
// Keeps the compressed clusters in memory beside a fixed number of places that hold decompressed
// cells and their meshes. LoadFrom checks the offsets once, so later calls can index by them
// without further tests. LockCluster counts references and finds a place on the first one;
// ReleaseCluster puts the place at the end of the free list with its contents intact, so a cluster
// locked again soon needs no new work. GetCell also serves clusters without a place, through a
// scratch buffer that holds one cluster.
const uint32_t kVertexBytes = 24;
// Two separate triangles per cell, without shared vertices.
const uint32_t kVerticesPerCell = 6;

const core_cParamNode* FindNode(const core_cParamNode* root, const char* name) {
  return root ? root->Find(name, 1) : nullptr;
}

template <class T>
T* NewZeroed(size_t n) {
  // An empty request still allocates one element, so a null result means only that the allocation
  // failed.
  T* p = new (std::nothrow) T[n ? n : 1]();
  return p;
}
}  // namespace

zov_cLayerClusters::zov_cLayerClusters(zov_cResourceMgr* manager, const char* name, const core_cParam* params)
    : zov_cResource(manager, name), m_Clusters(nullptr), m_ClustersSize(0), m_VramIds(nullptr), m_VramIdCount(0),
      m_Cells(nullptr), m_PlaceCount(0), m_MaxLayerClusters(0), m_Scratch(nullptr), m_ScratchCluster(ZOV_NO_CLUSTER),
      m_Bytes(nullptr), m_SzCluster(0), m_ClusterBytes(0), m_CellsPerCluster(0), m_Entries(nullptr), m_EntryCount(0),
      m_Places(nullptr), m_LayerGfx(nullptr), m_Runs(nullptr), m_RunsPerPlace(0), m_Vertices(nullptr),
      m_Decompressions(0), m_MeshBuilds(0) {
  if (params) {
    // A positive value overrides the cluster count of the file; zero or a negative value leaves
    // the choice to LoadFrom.
    const int max = params->GetInt("MaxLayerClusters", 0);
    m_MaxLayerClusters = max > 0 ? static_cast<uint32_t>(max) : 0;
    m_LayerGfx = static_cast<zov_c2DLayerGfxEx*>(params->GetHandle("LayerGfx"));
  }
}

zov_cLayerClusters::~zov_cLayerClusters() { Unload(); }

void zov_cLayerClusters::Unload() {
  // Meshes are freed first: their handles are in m_Runs, and the loop needs the counts that are
  // zeroed further down.
  if (m_Runs)
    for (uint32_t i = 0; i < m_PlaceCount * m_RunsPerPlace; ++i)
      if (m_Runs[i].mesh >= 0) vadurov_FreeMesh(m_Runs[i].mesh);
  delete[] m_Runs;
  m_Runs = nullptr;
  delete[] m_Vertices;
  m_Vertices = nullptr;
  delete[] m_Cells;
  m_Cells = nullptr;
  delete[] m_Places;
  m_Places = nullptr;
  delete[] m_Scratch;
  m_Scratch = nullptr;
  delete[] m_Bytes;
  m_Bytes = nullptr;
  delete[] m_Entries;
  m_Entries = nullptr;
  delete[] m_Clusters;
  m_Clusters = nullptr;
  delete[] m_VramIds;
  m_VramIds = nullptr;
  m_ClustersSize = m_VramIdCount = m_PlaceCount = m_EntryCount = m_RunsPerPlace = 0;
  m_ScratchCluster = ZOV_NO_CLUSTER;
  // The old list refers to places that have just been deleted, so it is replaced by an empty one.
  m_Free = zov_FreeList<zov_LayerPlace>();
}

bool zov_cLayerClusters::Load() {
  core_cString path(GetPath());
  const char* text = path.Text();
  const size_t n = std::strlen(text);
  // The length test comes first, because text + n - 4 would point before the start of a shorter
  // name.
  if (n < 4 || std::strcmp(text + n - 4, ".lcf") != 0) path += ".lcf";
  core_cParamFile file;
  if (!file.Load(path, 0)) return false;
  if (LoadFrom(file)) return true;
  // A cluster file the layer refuses, held by an archive: the archive is damaged.
  vrArchiveNoteUnreadable(path.Text());
  return false;
}

bool zov_cLayerClusters::LoadFrom(const core_cParamFile& file) {
  // The earlier contents go at once, so they are lost even when the new file is refused.
  Unload();
  const core_cParamNode* root = file.GetRoot();
  const core_cParamNode* clusters = FindNode(root, "Clusters");
  const core_cParamNode* offsets = FindNode(root, "ClusterOffsets");
  const core_cParamNode* vram = FindNode(root, "VRamClusterID");
  // The comma makes the method return false whatever core_Assert answers.
  if (!clusters) return core_Assert(0, "Chunk clusters compressés absent..."), false;
  if (!offsets) return core_Assert(0, "Chunk offsets vers clusters compressés absent..."), false;
  if (!vram) return core_Assert(0, "Chunk offsets vers index VRam Cluster absent..."), false;

  // The root can't be null here: FindNode would have found no clusters and the method would have
  // returned.
  const int sz = root->GetInt("SzCluster", 0);
  // Above 104 a cluster's bytes or a mesh's vertex count would wrap 16 bits.
  if (sz <= 0 || sz > ZOV_MAX_SZ_CLUSTER) return core_Assert(0, "Taille LayerCluster incorrecte..."), false;
  m_SzCluster = sz;
  m_CellsPerCluster = static_cast<uint32_t>(sz * sz);
  // At the limit of 104 a cluster has 10816 cells, 21632 bytes and at most 64896 vertices, all
  // within 16 bits.
  m_ClusterBytes = static_cast<uint16_t>(m_CellsPerCluster * 2);
  if (m_MaxLayerClusters == 0) {
    const int nb = root->GetInt("NbLayerClusters", 0);
    m_PlaceCount = nb > 0 ? static_cast<uint32_t>(nb) : 0;
  } else {
    m_PlaceCount = m_MaxLayerClusters;
  }
  // Place numbers must stay below ZOV_NO_PLACE, which stands for no place. The 64-bit product
  // keeps a large count from wrapping past the cell limit.
  if (m_PlaceCount == 0 || m_PlaceCount >= ZOV_NO_PLACE ||
      uint64_t(m_PlaceCount) * m_CellsPerCluster > ZOV_MAX_LAYER_CELLS) {
    m_PlaceCount = 0;
    return core_Assert(0, "Nombre de LayerCluster incorrect..."), false;
  }

  // The entries: offsets rising through the cluster data, VRAM lists inside
  // theirs, the last entry closing the list.
  const uint32_t entryCount = offsets->GetDataSize() / 12;
  const uint32_t vramCount = vram->GetDataSize() / 2;
  bool good = offsets->GetDataSize() % 12 == 0 && entryCount >= 1 && vram->GetDataSize() % 2 == 0;
  m_Entries = good ? NewZeroed<zov_LayerClusterEntry>(entryCount) : nullptr;
  good = good && m_Entries;
  for (uint32_t i = 0; good && i < entryCount; ++i) {
    // Of the 12 bytes in a record only the first eight are read: the data offset and the VRAM list
    // offset.
    const uint8_t* e = offsets->GetData() + 12 * i;
    zov_LayerClusterEntry& entry = m_Entries[i];
    entry.m_Offset = vrLoad32LE(e);
    entry.m_VramOffset = vrLoad32LE(e + 4);
    entry.m_Place = ZOV_NO_PLACE;
    entry.m_References = 0;
    // Equal offsets are accepted and mean a cluster with no stored bytes. Decompress subtracts
    // neighbouring offsets, so a falling one would give it a huge size.
    good = entry.m_Offset <= clusters->GetDataSize() && (i == 0 || entry.m_Offset >= m_Entries[i - 1].m_Offset);
    if (good && i + 1 < entryCount) {
      // The VRAM list: a count and the numbers, all inside the words.
      const uint32_t at = entry.m_VramOffset;
      // Offsets count bytes, the list counts words: offset 10 is word 5, and a count of 3 there
      // needs words 5 to 8, so at least 9 words.
      good = at % 2 == 0 && at / 2 < vramCount;
      if (good) {
        const uint32_t count = vrLoad16LE(vram->GetData() + at);
        good = uint64_t(at / 2) + 1 + count <= vramCount;
      }
    }
  }
  if (!good) {
    Unload();
    return core_Assert(0, "Chunk offsets vers clusters compressés absent..."), false;
  }
  m_EntryCount = entryCount;

  m_ClustersSize = clusters->GetDataSize();
  m_Clusters = NewZeroed<uint8_t>(m_ClustersSize);
  m_VramIdCount = vramCount;
  m_VramIds = NewZeroed<uint16_t>(vramCount);
  m_Cells = NewZeroed<uint16_t>(size_t(m_PlaceCount) * m_CellsPerCluster);
  m_Scratch = NewZeroed<uint16_t>(m_CellsPerCluster);
  m_Bytes = NewZeroed<uint8_t>(m_ClusterBytes);
  m_Places = NewZeroed<zov_LayerPlace>(m_PlaceCount);
  if (!m_Clusters || !m_VramIds || !m_Cells || !m_Scratch || !m_Bytes || !m_Places) return Unload(), false;
  // The data is copied because the file object is a local of Load and is gone when Load returns.
  if (m_ClustersSize) std::memcpy(m_Clusters, clusters->GetData(), m_ClustersSize);
  for (uint32_t i = 0; i < vramCount; ++i) m_VramIds[i] = vrLoad16LE(vram->GetData() + 2 * i);
  // Zeroed memory would name cluster 0 as the owner, and LockCluster would then treat an unused
  // place as taken from it.
  for (uint32_t i = 0; i < m_PlaceCount; ++i) m_Places[i].m_Owner = ZOV_NO_CLUSTER;
  m_Free.Chain(m_Places, m_PlaceCount);

  // Mesh records: one per texture page of the layer graphics in each place.
  m_RunsPerPlace = m_LayerGfx ? m_LayerGfx->GetPageCount() : 0;
  // Without layer graphics there are no mesh records; locking still decompresses the cells, and
  // BuildMeshes returns at once.
  if (m_RunsPerPlace) {
    m_Runs = NewZeroed<zov_cClusterRun>(size_t(m_PlaceCount) * m_RunsPerPlace);
    // One share per place is enough for its meshes together, since a cell belongs to a single
    // page.
    m_Vertices = NewZeroed<uint8_t>(size_t(m_PlaceCount) * m_CellsPerCluster * kVerticesPerCell * kVertexBytes);
    if (!m_Runs || !m_Vertices) return Unload(), false;
    for (uint32_t i = 0; i < m_PlaceCount * m_RunsPerPlace; ++i) m_Runs[i] = {0, -1, 0};
  }
  return true;
}

const zov_LayerClusterEntry* zov_cLayerClusters::GetEntry(uint32_t cluster) const {
  return cluster < GetClusterCount() ? &m_Entries[cluster] : nullptr;
}

const zov_LayerPlace* zov_cLayerClusters::GetPlace(uint32_t cluster) const {
  const zov_LayerClusterEntry* e = GetEntry(cluster);
  return e && e->m_Place != ZOV_NO_PLACE ? &m_Places[e->m_Place] : nullptr;
}

uint32_t zov_cLayerClusters::GetVramList(uint32_t cluster, const uint16_t** list) const {
  const zov_LayerClusterEntry* e = GetEntry(cluster);
  if (!e) {
    *list = nullptr;
    return 0;
  }
  // Byte offset 10 becomes word 5: the count is there and the numbers start at word 6.
  const uint32_t at = e->m_VramOffset / 2;  // checked at load
  *list = m_VramIds + at + 1;
  return m_VramIds[at];
}

int zov_cLayerClusters::GetRuns(const zov_LayerPlace* place, const zov_cClusterRun** runs) const {
  if (!place || !m_Runs) {
    *runs = nullptr;
    return 0;
  }
  *runs = m_Runs + size_t(place - m_Places) * m_RunsPerPlace;
  return static_cast<int>(place->m_RunCount);
}

void zov_cLayerClusters::Decompress(uint32_t cluster, uint16_t* cells) {
  ++m_Decompressions;
  const uint32_t at = m_Entries[cluster].m_Offset;
  // Reads the following entry too, so the cluster number must have passed the GetClusterCount
  // test, as it has in LockCluster and GetCell.
  const uint32_t stored = m_Entries[cluster + 1].m_Offset - at;  // rising offsets, checked at load
  // Cleared so that a stream that decodes short leaves empty cells and not those of the cluster
  // decompressed before.
  std::memset(m_Bytes, 0, m_ClusterBytes);
  // Data at least as large as a whole cluster is stored raw. With SzCluster 16 a cluster takes 512
  // bytes: 512 stored bytes are copied, 300 are decoded.
  if (stored >= m_ClusterBytes)
    std::memcpy(m_Bytes, m_Clusters + at, m_ClusterBytes);
  else
    vrLzssDecode(m_Clusters + at, static_cast<int32_t>(stored), m_Bytes, m_ClusterBytes);
  for (uint32_t i = 0; i < m_CellsPerCluster; ++i) cells[i] = vrLoad16LE(m_Bytes + 2 * i);
}

void zov_cLayerClusters::FreeMeshes(uint16_t place) {
  if (!m_Runs) return;
  zov_cClusterRun* runs = m_Runs + size_t(place) * m_RunsPerPlace;
  for (uint32_t i = 0; i < m_RunsPerPlace; ++i) {
    // A negative handle marks a record without a mesh. The record is reset afterwards, so the
    // handle can't be freed a second time.
    if (runs[i].mesh >= 0) vadurov_FreeMesh(runs[i].mesh);
    runs[i] = {0, -1, 0};
  }
  m_Places[place].m_RunCount = 0;
}

// With a single place: locking 5 decompresses it, and releasing and locking 5 again only unlinks
// the place. Releasing 5 and locking 7 hands the place over, and entry 5 loses it.
void zov_cLayerClusters::LockCluster(uint32_t c) {
  if (c >= GetClusterCount() || !m_Places) return;
  zov_LayerClusterEntry& entry = m_Entries[c];
  if (entry.m_References == 0xFFFF) return;  // a count that would wrap
  // Only the first reference has to find a place; further ones just count.
  if (entry.m_References++ > 0) return;
  uint16_t place = entry.m_Place;
  if (place != ZOV_NO_PLACE) {
    // Released, not taken since: cells and meshes are still there.
    m_Free.Unlink(m_Places, place);
    return;
  }
  // ReleaseCluster appends at the tail, so the head is a place not used yet or else the one
  // released longest ago.
  place = m_Free.TakeHead(m_Places);
  if (place == ZOV_NO_PLACE) {
    core_Assert(0, "Plus de cluster layer disponible...\n");
    // The reference stays counted without a place: GetCell then reads through the scratch buffer,
    // and ReleaseCluster leaves the free list alone.
    return;
  }
  const uint32_t previous = m_Places[place].m_Owner;
  if (previous != ZOV_NO_CLUSTER) {
    // Without this the previous owner would still point here, and GetCell would return the new
    // cluster's cells as its own.
    m_Entries[previous].m_Place = ZOV_NO_PLACE;
    FreeMeshes(place);
  }
  m_Places[place].m_Owner = c;
  entry.m_Place = place;
  // Must come before BuildMeshes, which reads the decompressed cells of the place.
  Decompress(c, PlaceCells(place));
  BuildMeshes(place);
}

void zov_cLayerClusters::ReleaseCluster(uint32_t c) {
  // A release without a matching lock is ignored, so the count can't wrap below zero.
  if (c >= GetClusterCount() || m_Entries[c].m_References == 0) return;
  if (--m_Entries[c].m_References > 0) return;
  // The entry keeps its place number and the place its owner; that is how LockCluster recognises
  // contents that are still there.
  if (m_Entries[c].m_Place != ZOV_NO_PLACE) m_Free.Append(m_Places, m_Entries[c].m_Place);
}

// The pointer is short-lived: one into the scratch buffer lasts until another cluster without a
// place is read, one into a place until the place is given to another cluster.
const uint16_t* zov_cLayerClusters::GetCell(uint32_t c, uint32_t x, uint32_t y) {
  if (c >= GetClusterCount() || x >= uint32_t(m_SzCluster) || y >= uint32_t(m_SzCluster)) return nullptr;
  const uint16_t* cells;
  if (m_Entries[c].m_Place != ZOV_NO_PLACE) {
    cells = PlaceCells(m_Entries[c].m_Place);
  } else {
    // Repeated reads of the same cluster decompress it only once.
    if (m_ScratchCluster != c) {
      Decompress(c, m_Scratch);
      m_ScratchCluster = c;
    }
    cells = m_Scratch;
  }
  const uint16_t* cell = cells + uint32_t(m_SzCluster) * y + x;
  // The upper 14 bits are a cluster number, where 0 and 0x3FFF mean an empty cell: 0 to 3 and
  // 0xFFFC to 0xFFFF give null. A cell of 22 is cluster 5 with low bits 2.
  return *cell < 4 || (*cell >> 2) == 0x3FFF ? nullptr : cell;
}

// Works in two passes: the first counts the cells of each page, because a mesh needs its vertex
// count when it begins; the second writes one mesh per page in use.
void zov_cLayerClusters::BuildMeshes(uint16_t place) {
  if (!m_Runs || !m_LayerGfx) return;
  ++m_MeshBuilds;
  const uint16_t* cells = PlaceCells(place);
  const uint32_t pages = m_RunsPerPlace;
  // Cells per page (a cell whose cluster has no place or page counts nowhere).
  uint32_t perPage[64] = {};
  uint32_t* counts = pages <= 64 ? perPage : new (std::nothrow) uint32_t[pages]();
  // If the counters can't be allocated, the place keeps its cells but has no runs to draw.
  if (!counts) return;
  for (uint32_t i = 0; i < m_CellsPerCluster; ++i) {
    const uint16_t cell = cells[i];
    if (cell < 4 || (cell >> 2) == 0x3FFF) continue;
    const int32_t page = m_LayerGfx->GetClusterPage(cell >> 2);
    if (page >= 0 && uint32_t(page) < pages) ++counts[page];
  }
  zov_cClusterRun* runs = m_Runs + size_t(place) * m_RunsPerPlace;
  uint8_t* vertices = m_Vertices + size_t(place) * m_CellsPerCluster * kVerticesPerCell * kVertexBytes;
  const float tw = m_LayerGfx->GetTileWidth(), th = m_LayerGfx->GetTileHeight();
  uint32_t used = 0;
  for (uint32_t page = 0; page < pages; ++page) {
    if (counts[page] == 0) continue;
    // Records are filled without gaps: if only pages 2 and 5 are used, they take records 0 and 1
    // and the run count is 2.
    zov_cClusterRun& run = runs[used++];
    run.page = static_cast<int32_t>(page);
    run.vertexCount = static_cast<int32_t>(counts[page] * kVerticesPerCell);
    const int32_t* textures = m_LayerGfx->GetPage(page);
    for (int unit = 0; unit < 2; ++unit)
      if (textures && textures[unit] >= 0) vadurov_BindTexture(unit, textures[unit], 0);
    run.mesh = vadurov_BeginMesh(vertices, run.vertexCount, 1);
    for (uint32_t i = 0; i < m_CellsPerCluster; ++i) {
      const uint16_t cell = cells[i];
      if (cell < 4 || (cell >> 2) == 0x3FFF || m_LayerGfx->GetClusterPage(cell >> 2) != int32_t(page)) continue;
      const float* uv = m_LayerGfx->GetTileUV(cell);
      if (!uv) continue;
      // Cells lie row by row, relative to the cluster's corner: with SzCluster 16, cell 18 is
      // column 2, row 1, so x = 2 * tw and y = th.
      const float x = static_cast<float>(i % uint32_t(m_SzCluster)) * tw;
      const float y = static_cast<float>(i / uint32_t(m_SzCluster)) * th;
      // The two triangles share the diagonal from (x, y) to the opposite corner, so those two
      // corners appear twice.
      const float corners[6][4] = {{x, y, uv[0], uv[1]},           {x + tw, y, uv[2], uv[1]},
                                   {x + tw, y + th, uv[2], uv[3]}, {x, y + th, uv[0], uv[3]},
                                   {x, y, uv[0], uv[1]},           {x + tw, y + th, uv[2], uv[3]}};
      for (const auto& v : corners) {
        vadurov_Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        vadurov_TexCoord2f(0, v[2], v[3]);
        vadurov_Vertex3f(v[0], v[1], 0.0f);
      }
    }
    vadurov_EndMesh();
    if (run.mesh >= 0) vadurov_UploadVertexBuffer(run.mesh, vertices);
    // The next page's vertices follow directly within the place's share.
    vertices += size_t(run.vertexCount) * kVertexBytes;
  }
  m_Places[place].m_RunCount = used;
  vadurov_BindTexture(0, -1, 0);
  if (counts != perPage) delete[] counts;
}

zov_cResource* zov_cLayerClustersMgr::GetOrCreate(const char* name, const core_cParam* params) {
  zov_cResource* resource = Lookup(name);
  if (!resource) {
    zov_cLayerClusters* clusters = new (std::nothrow) zov_cLayerClusters(this, name, params);
    if (!clusters) return nullptr;
    // The result is not tested: after a failed load the resource is still added, and later
    // requests for the name find it without reading the file again.
    clusters->Load();
    resource = clusters;
    Add(resource);
  }
  // A found resource and a new one both gain a reference here; the parameters matter only when it
  // is created.
  AddRef(resource);
  return resource;
}
