// The graphics blob: reading and checking the block, tile and attribute
// look-ups.
#include "scene/world/gfx_blob.h"

#include <cstring>
#include <new>

#include "core/files/file_layer.h"
#include "scene/device/draw_device_2d.h"
#include "scene/layers/layer_slot.h"
#include "scene/resources/res_registry.h"

namespace {
// Keeps one block of tile layers and an attribute grid in memory and answers look-ups straight
// from its bytes. The constructor reads the file into a temporary buffer, LoadFrom copies it, and
// Parse records offsets and sizes or refuses the block. The look-ups rely on what Parse recorded,
// testing just layer numbers, indexes and cell coordinates. SetAttribute changes the copy in
// memory, not the file. Unload, which the destructor also runs, drops the block, the layer records
// and the part resource together.
const uint32_t kHeader = 24;
const uint32_t kMaxLayers = 256;
const uint32_t kMaxBlob = 64u << 20;

// The % operator keeps the sign of v, so a negative remainder is moved up by n: Wrap(-1, 20) gives
// 19. n must not be 0, which Parse ensures by refusing layers without width or height.
int32_t Wrap(int32_t v, int32_t n) {
  const int32_t m = v % n;
  return m < 0 ? m + n : m;
}
}  // namespace

zov_cGfxBlob::zov_cGfxBlob(zov_cResourceMgr* manager, const char* name, const core_cParam* params)
    : zov_cResource(manager, name), m_Data(nullptr), m_Size(0), m_Part(nullptr), m_Layers(nullptr), m_LayerCount(0),
      m_EntrySize(0), m_MaxWidth(0), m_MaxHeight(0), m_Sections(), m_AttrWidth(0), m_AttrHeight(0), m_AttrBits(0),
      m_CellSize(0), m_AttrCells(0), m_AttrBytes(0) {
  if (!name || !name[0]) return;
  vrFile f = vrFileOpen(GetPath().Text());
  if (f) {
    const uint32_t size = vrFileSize(f);
    // An empty file, one above the limit or a short read leaves the blob without data, so IsReady
    // answers false. The part is requested below all the same.
    uint8_t* bytes = size && size <= kMaxBlob ? new (std::nothrow) uint8_t[size] : nullptr;
    const bool read = bytes && vrFileRead(bytes, 1, size, f) == size;
    vrFileClose(f);
    if (read) LoadFrom(bytes, size);
    // LoadFrom made its own copy, so the buffer is freed whether or not the block was accepted.
    delete[] bytes;
  }
  if (zov_cGfxDevice* device = zov_cResRegistry::GetDevice())
    m_Part = device->Get(ZOV_PLACE_GFX_BLOB_PARTS, name, params);
}

zov_cGfxBlob::~zov_cGfxBlob() { Unload(); }

void zov_cGfxBlob::Unload() {
  if (m_Part) m_Part->Release();
  m_Part = nullptr;
  delete[] m_Data;
  m_Data = nullptr;
  delete[] m_Layers;
  m_Layers = nullptr;
  m_Size = m_LayerCount = 0;
  m_AttrWidth = m_AttrHeight = 0;
  m_AttrBits = m_CellSize = 0;
  m_MaxWidth = m_MaxHeight = 0;
}

// The old block goes first, so a refused new one leaves the blob empty instead of restoring the
// previous contents.
bool zov_cGfxBlob::LoadFrom(const uint8_t* bytes, uint32_t size) {
  delete[] m_Data;
  delete[] m_Layers;
  m_Layers = nullptr;
  m_Data = nullptr;
  m_LayerCount = 0;
  if (!bytes || size < kHeader || size > kMaxBlob) return false;
  m_Data = new (std::nothrow) uint8_t[size];
  if (!m_Data) return false;
  std::memcpy(m_Data, bytes, size);
  m_Size = size;
  if (Parse()) return true;
  delete[] m_Data;
  delete[] m_Layers;
  m_Data = nullptr;
  m_Layers = nullptr;
  m_Size = m_LayerCount = 0;
  m_AttrWidth = m_AttrHeight = 0;
  m_MaxWidth = m_MaxHeight = 0;
  return false;
}

// Needs m_Data and m_Size set and at least a full header, which LoadFrom checks. On false, some
// fields may already be filled; LoadFrom then frees the arrays and clears the counts.
bool zov_cGfxBlob::Parse() {
  const uint32_t layers = vrLoad16LE(m_Data);
  m_EntrySize = vrLoad16LE(m_Data + 2);
  for (int i = 0; i < 5; ++i) m_Sections[i] = vrLoad32LE(m_Data + 4 + 4 * i);
  for (uint32_t s : m_Sections)
    if (s > m_Size) return false;
  if (layers > kMaxLayers || m_EntrySize == 0 || m_Sections[0] < kHeader || m_Sections[1] < kHeader) return false;
  // A block without layers is accepted, and the array then still gets one element, so null means
  // only that memory ran out.
  m_Layers = new (std::nothrow) zov_BlobLayer[layers ? layers : 1];
  if (!m_Layers) return false;
  // The layer records, one after the other.
  uint64_t at = m_Sections[0];
  for (uint32_t i = 0; i < layers; ++i) {
    if (at + 4 > m_Size) return false;
    zov_BlobLayer& l = m_Layers[i];
    l.m_Width = vrLoad16LE(m_Data + at);
    l.m_Height = vrLoad16LE(m_Data + at + 2);
    if (l.m_Width == 0 || l.m_Height == 0) return false;
    l.m_Map = static_cast<uint32_t>(at + 4);
    // The sum is 64-bit because a 65535 x 65535 map alone needs 8,589,672,450 bytes, more than 32
    // bits hold. Example: a 20 x 15 layer at 24 has its map at 28, its count at 628 and its table
    // at 630; three entries of 5 bytes end at 645, padded to 646.
    at += 4 + uint64_t(l.m_Width) * l.m_Height * 2;
    if (at + 2 > m_Size) return false;
    l.m_Count = vrLoad16LE(m_Data + at);
    at += 2;
    l.m_Table = l.m_Count ? static_cast<uint32_t>(at) : 0;
    at += uint64_t(l.m_Count) * m_EntrySize;
    if (at % 2) ++at;
    if (at > m_Size) return false;
    if (l.m_Width > m_MaxWidth) m_MaxWidth = l.m_Width;
    if (l.m_Height > m_MaxHeight) m_MaxHeight = l.m_Height;
  }
  // Set only after every record has passed, since GetLayer hands out any record below this count.
  m_LayerCount = layers;
  // The attribute grid.
  const uint32_t g = m_Sections[1];
  if (uint64_t(g) + 6 > m_Size) return false;
  m_AttrWidth = vrLoad16LE(m_Data + g);
  m_AttrHeight = vrLoad16LE(m_Data + g + 2);
  m_AttrBits = m_Data[g + 4];
  m_CellSize = m_Data[g + 5];
  m_AttrCells = g + 6;
  // Rounds the packed bits up to whole bytes: 5 x 3 cells of 3 bits are 45 bits, so 6 bytes.
  m_AttrBytes = static_cast<uint32_t>((uint64_t(m_AttrWidth) * m_AttrHeight * m_AttrBits + 7) / 8);
  if (m_AttrBits < 1 || m_AttrBits > 16 || m_CellSize == 0 || uint64_t(m_AttrCells) + m_AttrBytes > m_Size)
    return false;
  return true;
}

// On a 20 x 15 layer, (-1, 16) wraps to (19, 1), which is index 39 and so byte 78 of the map.
uint16_t zov_cGfxBlob::GetTileIndex(uint32_t layer, int32_t x, int32_t y) const {
  const zov_BlobLayer* l = GetLayer(layer);
  if (!l) return 0;
  const uint32_t i = uint32_t(Wrap(y, l->m_Height)) * l->m_Width + uint32_t(Wrap(x, l->m_Width));
  return vrLoad16LE(m_Data + l->m_Map + 2 * i);
}

uint8_t zov_cGfxBlob::GetTableByte(uint32_t layer, uint32_t index) const {
  const zov_BlobLayer* l = GetLayer(layer);
  if (!l || !l->m_Table || index >= l->m_Count) return 0;
  return m_Data[l->m_Table + index * m_EntrySize];
}

uint32_t zov_cGfxBlob::GetAttribute(uint32_t cx, uint32_t cy) const {
  if (!m_Data || cx >= m_AttrWidth || cy >= m_AttrHeight) return 0;
  const uint32_t bit = (m_AttrWidth * cy + cx) * m_AttrBits;
  // Up to three bytes hold the cell (16 bits at any bit offset); bytes past
  // the packed cells count as 0.
  uint32_t word = 0;
  for (uint32_t k = 0; k < 3; ++k)
    if (bit / 8 + k < m_AttrBytes) word |= uint32_t(m_Data[m_AttrCells + bit / 8 + k]) << (8 * k);
  // With 3-bit cells, cell (2, 0) starts at bit 6 and spans two bytes; shifting by 6 and masking
  // with 7 isolates it.
  return (word >> (bit % 8)) & ((1u << m_AttrBits) - 1);
}

// Writes only the cell's own bits, leaving neighbours in shared bytes alone. Surplus high bits of
// the value are dropped: in a 3-bit cell 13 is stored as 5. For cell (2, 0) the mask is 0x1C0,
// touching the top two bits of byte 0 and the lowest of byte 1.
void zov_cGfxBlob::SetAttribute(uint32_t value, uint32_t cx, uint32_t cy) {
  if (!m_Data || cx >= m_AttrWidth || cy >= m_AttrHeight) return;
  const uint32_t bit = (m_AttrWidth * cy + cx) * m_AttrBits;
  const uint32_t mask = ((1u << m_AttrBits) - 1) << (bit % 8);
  const uint32_t bits = ((value << (bit % 8)) & mask);
  for (uint32_t k = 0; k < 3; ++k) {
    if (bit / 8 + k >= m_AttrBytes) break;
    uint8_t& b = m_Data[m_AttrCells + bit / 8 + k];
    b = static_cast<uint8_t>((b & ~(mask >> (8 * k))) | (bits >> (8 * k)));
  }
}

zov_cResource* zov_cGfxBlobMgr::GetOrCreate(const char* name, const core_cParam* params) {
  return GetOrCreateOf<zov_cGfxBlob>(name, params);
}
