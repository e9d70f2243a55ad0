// World and frame-set items.
#include "scene/world/world_items.h"

#include "core/params/param.h"
#include "core/util/diagnostics.h"
#include "scene/device/draw_device_2d.h"
#include "scene/objects/draw_packet.h"
#include "scene/resources/res_registry.h"
#include "scene/world/gfx_blob.h"

// Gives world and frame-set objects their bounds, look-ups and draw packets from resources the
// device hands out. The constructors call Load; a world whose blob is ready then passes the
// attribute grid's size here. Bounds are 16 units per cell, so 40 x 30 cells give 640 x 480, while
// a wrapping world gets one fixed large square. World look-ups go through to the blob and answer 0
// without one. Each class holds one resource pointer, which its Unload releases.
void zov_c2DWorldBase::SetSize(int32_t width, int32_t height, int32_t a, int32_t b, int32_t c, uint8_t wrap) {
  m_Width = width;
  m_Height = height;
  m_Words[0] = a;
  m_Words[1] = b;
  m_Words[2] = c;
  m_Wrap = wrap;
  if (wrap)
    SetBounds(0, 0, float(ZOV_WRAPPED_WORLD), float(ZOV_WRAPPED_WORLD));
  else
    SetBounds(0, 0, float(width) * 16.0f, float(height) * 16.0f);
}

zov_c2DWorld::zov_c2DWorld(const char* name, void* scene, const core_cParam* params) : zov_c2DWorldBase(name, scene) {
  core_cParam none;
  Load(params ? *params : none);
}

zov_c2DWorld::~zov_c2DWorld() { zov_c2DWorld::Unload(); }

void zov_c2DWorld::Unload() {
  // Clearing the pointer after the release lets the destructor run Unload again without a second
  // release.
  if (m_Blob) m_Blob->Release();
  m_Blob = nullptr;
}

bool zov_c2DWorld::Load(const core_cParam& params) {
  core_Assert(0, "To do..");
  m_Loaded = 1;
  m_AttrLayer = ZOV_NO_ATTRIBUTE_LAYER;
  zov_cGfxDevice* device = zov_cResRegistry::GetDevice();
  m_Blob = device ? static_cast<zov_cGfxBlob*>(
                        device->Get(ZOV_PLACE_GFX_BLOBS, params.GetString("Blob", m_Name.Text()), &params))
                  : nullptr;
  // On false the size and bounds stay as they were, but a blob that is not ready remains held
  // until Unload.
  if (!m_Blob || !m_Blob->IsReady()) return false;
  SetSize(m_Blob->GetAttrWidth(), m_Blob->GetAttrHeight(), int32_t(m_Blob->GetLayerCount()), m_Blob->GetMaxWidth(),
          m_Blob->GetMaxHeight(), params.GetInt("Wrap", 0) ? 1 : 0);
  return true;
}

bool zov_c2DWorld::Draw(zov_cDrawPacket* packet) {
  if (!packet) return false;
  packet->m_Kind = ZOV_DRAW_WORLD;
  packet->m_Layer = this;
  packet->m_Object = this;
  return true;
}

int32_t zov_c2DWorld::GetCellSize() { return m_Blob ? m_Blob->GetCellSize() : 0; }

uint32_t zov_c2DWorld::GetAttribute(int32_t x, int32_t y) {
  const int32_t size = GetCellSize();
  if (size <= 0) return 0;
  const int32_t cx = int16_t(x) / size, cy = int16_t(y) / size;
  // The signs of x and y themselves must be tested, because integer division rounds towards zero:
  // -5 / 16 is 0 and would pass as cell 0. With 16-pixel cells, (100, 40) reads cell (6, 2).
  if (x < 0 || y < 0 || cx < 0 || cy < 0) return 0;
  return m_Blob->GetAttribute(uint32_t(cx), uint32_t(cy));
}

// Negative cells are refused before the casts would turn them into huge unsigned numbers; the
// upper limits are checked by the blob.
void zov_c2DWorld::SetAttribute(uint32_t value, int32_t cx, int32_t cy) {
  if (m_Blob && cx >= 0 && cy >= 0) m_Blob->SetAttribute(value, uint32_t(cx), uint32_t(cy));
}

uint16_t zov_c2DWorld::GetTileIndex(uint32_t layer, int32_t x, int32_t y) {
  return m_Blob ? m_Blob->GetTileIndex(layer, x, y) : 0;
}

uint8_t zov_c2DWorld::GetTileByte(int32_t x, int32_t y) {
  if (!m_Blob || m_AttrLayer == ZOV_NO_ATTRIBUTE_LAYER) return 0;
  // Two steps within the same layer: the map gives the tile index at (x, y), counted in tiles and
  // repeating past the edges, and that index picks the table entry whose first byte is returned.
  return m_Blob->GetTableByte(m_AttrLayer, m_Blob->GetTileIndex(m_AttrLayer, x, y));
}

bool zov_cFrameSetBase::Draw(zov_cDrawPacket* packet) {
  if (!packet) return false;
  packet->m_Kind = ZOV_DRAW_SPRITE;
  packet->m_Object = this;
  return true;
}

// A 32 x 48 frame with hotspot (16, 40) gets (-16, -40, 16, 8), which puts the object's origin on
// the hotspot.
void zov_cFrameSetBase::SetFrameBounds(int16_t width, int16_t height, int16_t hx, int16_t hy) {
  SetBounds(float(-hx), float(-hy), float(width - hx), float(height - hy));
}

zov_cFrameSet::zov_cFrameSet(const char* name, void* scene, const core_cParam* params) : zov_cFrameSetBase(name, scene) {
  core_cParam none;
  Load(params ? *params : none);
}

zov_cFrameSet::~zov_cFrameSet() { zov_cFrameSet::Unload(); }

void zov_cFrameSet::Unload() {
  if (m_Resource) m_Resource->Release();
  m_Resource = nullptr;
  m_FrameCount = 0;
}

bool zov_cFrameSet::Load(const core_cParam& params) {
  core_Assert(0, "To do...");
  m_Word = 3;
  zov_cGfxDevice* device = zov_cResRegistry::GetDevice();
  // No device fills the frame-set-item place: the item stays empty.
  m_Resource = device ? device->Get(ZOV_PLACE_FRAME_SET_ITEMS, m_Name.Text(), &params) : nullptr;
  m_FrameCount = 0;
  return m_Resource != nullptr;
}

void zov_cFrameSet::SetFrame(int32_t n) {
  // A number outside the frame count changes nothing, so the previous frame and bounds stay.
  if (n < 0 || uint32_t(n) >= m_FrameCount) return;
  SetFrameIndex(uint16_t(n));
  // m_Frame keeps the hotspot first, while SetFrameBounds takes the size first, hence the swapped
  // order.
  SetFrameBounds(m_Frame[2], m_Frame[3], m_Frame[0], m_Frame[1]);
}
