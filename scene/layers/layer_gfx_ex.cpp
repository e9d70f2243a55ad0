// The layer graphics: loading a ".gcf" file, the place table and pages, the
// UV table, and the lock, unlock and upload of VRAM clusters.
#include "scene/layers/layer_gfx_ex.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/files/archive_damage.h"
#include "core/files/file_layer.h"
#include "core/params/param.h"
#include "core/params/param_file.h"
#include "core/util/diagnostics.h"
#include "render/texture/texture.h"
#include "render/texture/texture_pixels.h"
#include "scene/textures/gl_texture.h"

namespace {
// Pages and places stay small enough for 16-bit place numbers and a UV table
// of at most a million tile places.
const uint32_t kMaxPlaces = 0xFFFE;
// Each tile place takes 16 floats, so the UV table stays within 64 MB.
const uint32_t kMaxTilePlaces = 1u << 20;
const int32_t kMaxTexture = 16384;

const core_cParamNode* FindNode(const core_cParamNode* root, const char* name) {
  return root ? root->Find(name, 1) : nullptr;
}

// Rounds up for other values; exact for the power of two it is given here.
uint32_t Log2(uint32_t v) {
  uint32_t s = 0;
  while ((1u << s) < v) ++s;
  return s;
}
}  // namespace

// Takes the sizes from the parameters only; no file is read until Load. Parse works out its
// geometry from these sizes.
zov_c2DLayerGfxEx::zov_c2DLayerGfxEx(zov_cResourceMgr* manager, const char* name, const core_cParam* params)
    : zov_cResource(manager, name), m_Loaded(0), m_Gfx(nullptr), m_GfxSize(0), m_Palette(), m_HavePalette(0),
      m_Places(nullptr), m_PlaceCount(0), m_MaxVRamClusters(0), m_BlockIndex(nullptr), m_BlockIndexCount(0),
      m_PlaceShift(0), m_TileMask(0), m_ClusterWidth(256), m_ClusterHeight(64), m_Across(0), m_Down(0),
      m_Clusters(nullptr), m_ClusterCount(0), m_BufferFormat(8), m_BufferAlphaFormat(-1), m_UVOffset(0.5f),
      m_Pages(nullptr), m_PageCount(0), m_UV(nullptr), m_TileWidth(16), m_TileHeight(16), m_TextureWidth(1024),
      m_TextureHeight(1024), m_ImgTileWidth(0), m_ImgTileHeight(0), m_Uploads(0) {
  core_cParam empty;
  const core_cParam& p = params ? *params : empty;
  m_TileHeight = static_cast<float>(p.GetInt("TileHeight", 16));
  m_TileWidth = static_cast<float>(p.GetInt("TileWidth", 16));
  m_TextureHeight = static_cast<float>(p.GetInt("TextureHeight", 1024));
  m_TextureWidth = static_cast<float>(p.GetInt("TextureWidth", 1024));
  // Zero, or a negative value brought to zero, selects the resident mode: the file gives the
  // number of places and Load uploads the clusters once.
  const int max = p.GetInt("MaxVRamClusters", 0);
  m_MaxVRamClusters = max > 0 ? static_cast<uint32_t>(max) : 0;
}

zov_c2DLayerGfxEx::~zov_c2DLayerGfxEx() { Unload(); }

// Also clears what a failed Parse or MakePages left half built, so each pointer may be null and
// each count must match its array. Pointers and counts are reset, which lets it run again, as the
// destructor does after an explicit call.
void zov_c2DLayerGfxEx::Unload() {
  delete[] m_UV;
  m_UV = nullptr;
  delete[] m_Places;
  m_Places = nullptr;
  delete[] m_Gfx;
  m_Gfx = nullptr;
  m_GfxSize = 0;
  // The textures must go before m_Pages and m_PageCount are cleared, as the handles are held only
  // there. A negative handle marks a texture not created.
  for (uint32_t i = 0; i < m_PageCount; ++i)
    for (int32_t t : m_Pages[i].m_Textures)
      if (t >= 0) vadurov_ReleaseTexture(t);
  delete[] m_Pages;
  m_Pages = nullptr;
  delete[] m_Clusters;
  m_Clusters = nullptr;
  delete[] m_BlockIndex;
  m_BlockIndex = nullptr;
  m_PageCount = m_PlaceCount = m_ClusterCount = m_BlockIndexCount = 0;
  // The list refers to entries of the array just deleted, so it starts afresh with the next one.
  m_Free = zov_FreeList<zov_VramPlace>();
  m_Loaded = 0;
}

// Reads the description, then the texel file it names, builds the tables through LoadFrom and last
// creates the textures. A failure from LoadFrom on ends in Unload, leaving the object empty.
bool zov_c2DLayerGfxEx::Load() {
  core_cString path(GetPath());
  const char* text = path.Text();
  const size_t n = std::strlen(text);
  // The length test comes first, since a name under four characters has no text at n - 4.
  if (n < 4 || std::strcmp(text + n - 4, ".gcf") != 0) path += ".gcf";
  core_cParamFile file;
  if (!file.Load(path, 0)) return false;
  const core_cParamNode* gfxNode = FindNode(file.GetRoot(), "Gfx");
  const char* gfxName = gfxNode ? gfxNode->GetString("GfxFile", "NULL") : "NULL";
  if (std::strcmp(gfxName, "NULL") == 0) {
    vrArchiveNoteUnreadable(path.Text());  // a description naming no texels
    return false;
  }
  vrFile f = vrFileOpen(gfxName);
  if (!f) return false;
  const uint32_t size = vrFileSize(f);
  uint8_t* bytes = size ? new (std::nothrow) uint8_t[size] : nullptr;
  const bool read = bytes && vrFileRead(bytes, 1, size, f) == size;
  // Closed before the read result is looked at, so a short read does not leak the handle.
  const bool closed = vrFileClose(f) == 0;
  bool ok = read && closed;
  if (ok && !LoadFrom(file, bytes, size)) {
    // A description (or its texels) the layer refuses, held by an archive:
    // the archive is damaged.
    vrArchiveNoteUnreadable(path.Text());
    ok = false;
  }
  // Parse has made its own copy in m_Gfx, so the buffer goes on success and failure alike.
  delete[] bytes;
  if (ok) ok = MakePages();
  if (!ok) {
    Unload();
    return false;
  }
  if (m_MaxVRamClusters == 0) {
    // Every cluster resident: uploaded once, the texels no longer needed.
    for (uint32_t c = 0; c < m_PlaceCount && c < m_ClusterCount; ++c) LockCluster(c);
    // The locks above are not undone here, so with balanced callers their count never falls to
    // zero and the places are not taken again. That matters because Upload does nothing once m_Gfx
    // is null.
    delete[] m_Gfx;
    m_Gfx = nullptr;
    m_GfxSize = 0;
  }
  return true;
}

// Builds the tables but no textures. The object ends either fully parsed or empty, since Parse
// itself returns at the first bad value without cleaning up.
bool zov_c2DLayerGfxEx::LoadFrom(const core_cParamFile& file, const uint8_t* gfx, uint32_t gfxSize) {
  Unload();
  if (Parse(file, gfx, gfxSize)) return true;
  Unload();
  return false;
}

bool zov_c2DLayerGfxEx::Parse(const core_cParamFile& file, const uint8_t* gfx, uint32_t gfxSize) {
  const core_cParamNode* root = file.GetRoot();
  const core_cParamNode* gfxNode = FindNode(root, "Gfx");
  const core_cParamNode* blk = FindNode(root, "BlkIndex");
  const core_cParamNode* index = FindNode(root, "ClustIndex");
  const core_cParamNode* palette = FindNode(root, "Palette");
  // "BlkIndex" and "Palette" are optional; the other nodes and the texels are not.
  if (!root || !gfxNode || !index || !gfx || gfxSize == 0) return false;
  m_UVOffset = root->GetFloat("UVOffset", 0.5f);
  m_ImgTileWidth = gfxNode->GetFloat("ImgTileWidth", 0.0f);
  m_ImgTileHeight = gfxNode->GetFloat("ImgTileHeight", 0.0f);
  m_BufferFormat = root->GetInt("BufferFormat", 8);
  m_BufferAlphaFormat = root->GetInt("BufferAlphaFormat", -1);
  m_ClusterWidth = root->GetInt("ClusterWidth", 256);
  m_ClusterHeight = root->GetInt("ClusterHeight", 64);

  // Geometry: tiles inside clusters, clusters inside pages, all in powers of
  // two so that place words and masks hold.
  const int32_t tw = static_cast<int32_t>(m_TileWidth), th = static_cast<int32_t>(m_TileHeight);
  const int32_t texW = static_cast<int32_t>(m_TextureWidth), texH = static_cast<int32_t>(m_TextureHeight);
  // Tiles must fill a cluster exactly. Writing the UV offset test as a negated range also refuses
  // NaN, which would pass two separate "out of range" tests.
  if (tw < 1 || th < 1 || m_ClusterWidth < tw || m_ClusterHeight < th || m_ClusterWidth % tw ||
      m_ClusterHeight % th || texW > kMaxTexture || texH > kMaxTexture || m_ClusterWidth > texW ||
      m_ClusterHeight > texH || !(m_UVOffset >= 0.0f && m_UVOffset < 0.5f * (tw < th ? tw : th) + 0.5f))
    return false;
  // With 16 x 16 tiles, 256 x 64 clusters and a 1024 x 1024 page: 16 x 4 = 64 tiles a cluster, 4
  // clusters across and 16 down, so 64 places a page, a shift of 6 and a mask of 63.
  const uint32_t tilesPerCluster = static_cast<uint32_t>((m_ClusterWidth / tw) * (m_ClusterHeight / th));
  m_Across = static_cast<uint32_t>(texW / m_ClusterWidth);
  m_Down = static_cast<uint32_t>(texH / m_ClusterHeight);
  if (!zov_IsPowerOfTwo(tilesPerCluster) || !zov_IsPowerOfTwo(m_Across) || !zov_IsPowerOfTwo(m_Down) ||
      uint64_t(m_Across) * m_Down * tilesPerCluster > kMaxTilePlaces)
    return false;
  m_PlaceShift = Log2(tilesPerCluster);
  m_TileMask = tilesPerCluster - 1;

  // Formats the renderer can take a rectangle in.
  const size_t colourBytes = vadurov_RectSourceBytes(m_BufferFormat, m_ClusterWidth, m_ClusterHeight);
  const size_t alphaBytes =
      m_BufferAlphaFormat == -1 ? 0 : vadurov_RectSourceBytes(m_BufferAlphaFormat, m_ClusterWidth, m_ClusterHeight);
  if (colourBytes == 0 || (m_BufferAlphaFormat != -1 && alphaBytes == 0)) return false;

  // Places.
  const int nb = root->GetInt("NbVramClusters", 0);
  // A maximum from the parameters overrides the file's own count.
  m_PlaceCount = m_MaxVRamClusters ? m_MaxVRamClusters : (nb > 0 ? static_cast<uint32_t>(nb) : 0);
  if (m_PlaceCount == 0 || m_PlaceCount > kMaxPlaces) return false;

  // VRAM cluster records, each rectangle inside the graphics file.
  if (index->GetDataSize() % 16 != 0 || index->GetDataSize() / 16 > kMaxPlaces) return false;
  m_ClusterCount = index->GetDataSize() / 16;
  // With 64 tiles a cluster the limit is 256 clusters, 256 x 64 being 0x4000 blocks.
  if (uint64_t(m_ClusterCount) << m_PlaceShift > 0x4000) {
    // Block numbers are 14 bits in a cluster cell: more would be unreachable.
    m_ClusterCount = 0;
    return false;
  }
  m_Clusters = new (std::nothrow) zov_VramCluster[m_ClusterCount ? m_ClusterCount : 1];
  if (!m_Clusters) return false;
  for (uint32_t c = 0; c < m_ClusterCount; ++c) {
    const uint8_t* r = index->GetData() + 16 * c;
    zov_VramCluster& k = m_Clusters[c];
    k.m_Colour = vrLoad32LE(r);
    k.m_Alpha = vrLoad32LE(r + 4);
    k.m_PlaceWord = ZOV_NO_PLACE_WORD;
    k.m_References = 0;
    // The sum is 64-bit so that an offset near the top of the 32-bit range cannot wrap and pass.
    // Upload relies on this check and does not repeat it.
    if (uint64_t(k.m_Colour) + colourBytes > gfxSize) return false;
    if (m_BufferAlphaFormat != -1 && k.m_Alpha != ZOV_NO_OFFSET && uint64_t(k.m_Alpha) + alphaBytes > gfxSize)
      return false;
  }

  if (blk) {
    if (blk->GetDataSize() % 4 != 0) return false;
    m_BlockIndexCount = blk->GetDataSize() / 4;
    m_BlockIndex = new (std::nothrow) uint32_t[m_BlockIndexCount ? m_BlockIndexCount : 1];
    if (!m_BlockIndex) return false;
    for (uint32_t i = 0; i < m_BlockIndexCount; ++i) m_BlockIndex[i] = vrLoad32LE(blk->GetData() + 4 * i);
  }
  if (palette) {
    // A longer palette is accepted and only its first bytes are used.
    if (palette->GetDataSize() < sizeof m_Palette) return false;
    std::memcpy(m_Palette, palette->GetData(), sizeof m_Palette);
    m_HavePalette = 1;
  }

  m_Gfx = new (std::nothrow) uint8_t[gfxSize];
  if (!m_Gfx) return false;
  std::memcpy(m_Gfx, gfx, gfxSize);
  m_GfxSize = gfxSize;

  // The UV table: per tile place of a page, four flip variants.
  const uint32_t pagePlaces = m_Across * m_Down;
  const uint32_t tilesAcross = static_cast<uint32_t>(m_ClusterWidth / tw);
  m_UV = new (std::nothrow) float[size_t(pagePlaces) * tilesPerCluster * 16];
  if (!m_UV) return false;
  const float o = m_UVOffset;
  for (uint32_t pp = 0; pp < pagePlaces; ++pp) {
    for (uint32_t t = 0; t < tilesPerCluster; ++t) {
      // Column and row of the place in the page, plus those of the tile in the cluster. With the
      // sizes above, place 5 and tile 18 give x = 256 + 32 = 288 and y = 64 + 16 = 80.
      const float x = static_cast<float>((pp % m_Across) * m_ClusterWidth + (t % tilesAcross) * tw);
      const float y = static_cast<float>((pp / m_Across) * m_ClusterHeight + (t / tilesAcross) * th);
      // Drawing the edges in by the offset keeps sampling off the neighbouring tiles: at x = 288
      // with 0.5, u runs from 288.5 to 303.5 over 1024.
      const float u0 = (x + o) / m_TextureWidth, u1 = (x + m_TileWidth - o) / m_TextureWidth;
      const float v0 = (y + o) / m_TextureHeight, v1 = (y + m_TileHeight - o) / m_TextureHeight;
      // Two opposite corners for each variant, in the order plain, flip X, flip Y, both. GetTileUV
      // indexes them by the cell's two low bits, so the order must not change.
      const float variants[16] = {u0, v0, u1, v1, u1, v0, u0, v1, u0, v1, u1, v0, u1, v1, u0, v0};
      std::memcpy(m_UV + (size_t(pp) * tilesPerCluster + t) * 16, variants, sizeof variants);
    }
  }

  m_Places = new (std::nothrow) zov_VramPlace[m_PlaceCount];
  if (!m_Places) return false;
  for (uint32_t i = 0; i < m_PlaceCount; ++i) {
    m_Places[i].m_Owner = ZOV_NO_PLACE;
    // The masks work because the page is a power of two each way. With 4 across and 16 down, place
    // 70 is place 6 of page 1: x = 2 x 256 = 512, y = 1 x 64 = 64.
    m_Places[i].m_X = static_cast<uint16_t>((i & (m_Across - 1)) * static_cast<uint32_t>(m_ClusterWidth));
    m_Places[i].m_Y = static_cast<uint16_t>(((i & (pagePlaces - 1)) / m_Across) * static_cast<uint32_t>(m_ClusterHeight));
  }
  m_Free.Chain(m_Places, m_PlaceCount);

  // Rounded up, so a partly used last page counts: 70 places at 64 a page need 2.
  m_PageCount = (m_PlaceCount + pagePlaces - 1) / pagePlaces;
  m_Pages = new (std::nothrow) zov_VramPage[m_PageCount];
  // The count must return to zero, or Unload would walk a null array.
  if (!m_Pages) return m_PageCount = 0, false;
  for (uint32_t p = 0; p < m_PageCount; ++p) {
    // With -1 in both handles Unload has nothing to release, and Upload skips the page until
    // MakePages has run.
    m_Pages[p].m_Slot = {ZOV_NO_PLACE, ZOV_NO_PLACE};
    m_Pages[p].m_Textures[0] = m_Pages[p].m_Textures[1] = -1;
  }
  m_Loaded = 1;
  return true;
}

bool zov_c2DLayerGfxEx::MakePages() {
  if (!m_Loaded) return false;
  // Two numbers are reserved for each page even without alpha textures. From 10, page 1 is
  // "Tex012" for colour and "Tex013" for alpha.
  const uint32_t first = zov_cGLTexture::TakeBlankNames(2 * m_PageCount);
  const int w = static_cast<int>(m_TextureWidth), h = static_cast<int>(m_TextureHeight);
  for (uint32_t p = 0; p < m_PageCount; ++p) {
    char name[32];
    std::snprintf(name, sizeof name, "Tex%03u", first + 2 * p);
    m_Pages[p].m_Textures[0] = vadurov_CreateTexture(nullptr, w, h, m_BufferFormat, name, 1, 1, 0, 0, 0, 1,
                                                     m_HavePalette ? m_Palette : nullptr, 1);
    if (m_BufferAlphaFormat != -1) {
      std::snprintf(name, sizeof name, "Tex%03u", first + 2 * p + 1);
      m_Pages[p].m_Textures[1] = vadurov_CreateTexture(nullptr, w, h, m_BufferAlphaFormat, name, 0, 0, 0, 0,
                                                       vadurov_MakeTextureFlags(1, 0, 0, 0, 0, 0), 1, nullptr, 1);
    }
    // Textures already made stay in their pages; Load calls Unload on this failure, which releases
    // them.
    if (m_Pages[p].m_Textures[0] < 0 || (m_BufferAlphaFormat != -1 && m_Pages[p].m_Textures[1] < 0)) {
      core_Assert(0, "(zov_c2DLayerGfxEx) Buffer de texture sature!\n");
      return false;
    }
  }
  return true;
}

// Returns a pair of handles, colour then alpha; the alpha one is -1 when there is no alpha format.
const int32_t* zov_c2DLayerGfxEx::GetPage(uint32_t page) const {
  return page < m_PageCount ? m_Pages[page].m_Textures : nullptr;
}

// The place word counts in tiles, so shifting it gives the place. The place must also name this
// cluster as its owner, so a stale word cannot point at another cluster's texels.
uint16_t zov_c2DLayerGfxEx::PlaceOf(uint32_t cluster) const {
  if (cluster >= m_ClusterCount || m_Clusters[cluster].m_PlaceWord == ZOV_NO_PLACE_WORD) return ZOV_NO_PLACE;
  const uint32_t place = m_Clusters[cluster].m_PlaceWord >> m_PlaceShift;
  return place < m_PlaceCount && m_Places[place].m_Owner == cluster ? static_cast<uint16_t>(place) : static_cast<uint16_t>(ZOV_NO_PLACE);
}

// A block number holds the cluster above the shift and the tile below it: with a shift of 6, block
// 200 is tile 8 of cluster 3.
int32_t zov_c2DLayerGfxEx::GetClusterPage(uint32_t block) const {
  const uint16_t place = PlaceOf(block >> m_PlaceShift);
  if (place == ZOV_NO_PLACE) {
    core_Assert(0, "Cluster GFX non valide...");
    return -1;
  }
  return static_cast<int32_t>(place / (m_Across * m_Down));
}

// Gives four floats inside the table, valid until Unload, or null when the cluster holds no place.
// The page is not part of the answer; GetClusterPage tells it.
const float* zov_c2DLayerGfxEx::GetTileUV(uint16_t cell) const {
  const uint32_t block = cell >> 2;
  const uint32_t cluster = block >> m_PlaceShift;
  if (PlaceOf(cluster) == ZOV_NO_PLACE || !m_UV) return nullptr;
  const uint32_t tilePlaceMask = ((m_Across * m_Down) << m_PlaceShift) - 1;
  // The mask drops the page number. With 64 places of 64 tiles a page, place 70 has the word 4480,
  // which masks to 384; tile 8 then makes entry 392.
  const uint32_t entry = (m_Clusters[cluster].m_PlaceWord & tilePlaceMask) + (block & m_TileMask);
  return m_UV + size_t(entry) * 16 + 4 * (((cell & 2) ? 2 : 0) + (cell & 1));
}

void zov_c2DLayerGfxEx::LockCluster(uint32_t c) {
  if (c >= m_ClusterCount || !m_Places) return;
  zov_VramCluster& k = m_Clusters[c];
  // Only the first lock needs a place; further ones just count, and each needs its own unlock.
  if (k.m_References++ > 0) return;
  uint16_t place = PlaceOf(c);
  if (place != ZOV_NO_PLACE) {
    // Released but not taken since: its texels are still on the page.
    m_Free.Unlink(m_Places, place);
    return;
  }
  // The place may still hold a released cluster's texels; that cluster loses them only now.
  place = m_Free.TakeHead(m_Places);
  if (place == ZOV_NO_PLACE) {
    std::printf("Plus de cluster VRam dispo...\n");
    core_Assert(0, "Plus de cluster VRam dispo...\n");
    return;
  }
  const uint16_t previous = m_Places[place].m_Owner;
  // The old owner must forget the place, so that its next lock uploads it again.
  if (previous != ZOV_NO_PLACE && previous < m_ClusterCount) m_Clusters[previous].m_PlaceWord = ZOV_NO_PLACE_WORD;
  m_Places[place].m_Owner = static_cast<uint16_t>(c);
  // Stored as the number of the place's first tile, so that GetTileUV only has to add the tile
  // within the cluster.
  k.m_PlaceWord = static_cast<uint32_t>(place) << m_PlaceShift;
  Upload(place, c);
}

// Copies the cluster's colour and alpha rectangles from m_Gfx to the same position in the page's
// two textures.
void zov_c2DLayerGfxEx::Upload(uint16_t place, uint32_t c) {
  if (!m_Gfx || !m_Pages) return;
  const zov_VramPage& page = m_Pages[place / (m_Across * m_Down)];
  const zov_VramPlace& p = m_Places[place];
  const zov_VramCluster& k = m_Clusters[c];
  const uint8_t* palette = m_HavePalette ? m_Palette : nullptr;
  bool uploaded = false;
  for (int i = 0; i < 2; ++i) {
    const int32_t texture = page.m_Textures[i];
    const uint32_t offset = i == 0 ? k.m_Colour : k.m_Alpha;
    const int32_t format = i == 0 ? m_BufferFormat : m_BufferAlphaFormat;
    // A page without an alpha texture, or a cluster without alpha texels, skips that pass.
    if (texture < 0 || offset == ZOV_NO_OFFSET) continue;
    if (format == 7 || format == 2)
      vadurov_UpdateTexture2(texture, p.m_X, p.m_Y, m_ClusterWidth, m_ClusterHeight, m_Gfx + offset, format, 1, 1, 0,
                             0, 0, palette);
    else
      vadurov_UpdateTexture(texture, p.m_X, p.m_Y, m_ClusterWidth, m_ClusterHeight, m_Gfx + offset, format, 1, 1, 0,
                            0, 0, nullptr);
    uploaded = true;
  }
  // Counts clusters, not textures: colour and alpha together add one.
  if (uploaded) ++m_Uploads;
}

void zov_c2DLayerGfxEx::LockClusters(const uint16_t* list, uint32_t count) {
  for (uint32_t i = 0; list && i < count; ++i) LockCluster(list[i]);
}

// Undoes LockClusters when given the same list; a cluster listed twice was counted twice and is
// released twice.
void zov_c2DLayerGfxEx::UnlockClusters(const uint16_t* list, uint32_t count) {
  for (uint32_t i = 0; list && i < count; ++i) {
    const uint32_t c = list[i];
    // An unlock without a lock is ignored, as the unsigned count would otherwise wrap.
    if (c >= m_ClusterCount || m_Clusters[c].m_References == 0) continue;
    if (--m_Clusters[c].m_References > 0) continue;
    const uint16_t place = PlaceOf(c);
    // The place goes back to the free list but keeps its owner and the cluster its place word, so
    // a lock before it is taken again costs no upload. A cluster that got no place has nothing to
    // give back.
    if (place != ZOV_NO_PLACE) m_Free.Append(m_Places, place);
  }
}

// The parameters count only when the resource is created; a later call with the same name gets the
// existing one, whatever it passes. Each successful call adds a reference.
zov_cResource* zov_c2DLayerGfxExMgr::GetOrCreate(const char* name, const core_cParam* params) {
  zov_cResource* resource = Lookup(name);
  if (!resource) {
    zov_c2DLayerGfxEx* gfx = new (std::nothrow) zov_c2DLayerGfxEx(this, name, params);
    if (!gfx) return nullptr;
    // The result is not used: a resource whose file failed is still listed, with no clusters, so
    // its locks do nothing and later calls find it without reading the file again.
    gfx->Load();
    resource = gfx;
    Add(resource);
  }
  AddRef(resource);
  return resource;
}
