// The frame-set sprite.
#include "scene/primitives/frame_set_ex.h"

#include "core/params/param.h"
#include "core/util/diagnostics.h"
#include "scene/device/gfx_device.h"
#include "scene/framesets/frame_set_res.h"
#include "scene/objects/draw_packet.h"
#include "scene/resources/res_registry.h"
#include "scene/textures/gl_texture.h"

// Shows one frame of a frame set as a sprite. Init takes the resource and selects frame 0;
// SetFrame keeps the frame's record and passes its size and offsets to SetMetrics, which rebuilds
// the bounds. Draw joins that record with the current metrics, colours and alpha in m_Draw and
// points the packet at it. The record comes from the resource, so Unload clears both together.
zov_cFrameSetEx::zov_cFrameSetEx(const char* name, void* scene, const core_cParam*)
    : zov_c2DMovable(name, scene), m_Frame(0), m_FrameCount(0), m_Width(0), m_Height(0), m_OffsetX(0),
      m_OffsetY(0), m_Resource(nullptr), m_Record(nullptr), m_Reported(0), m_Draw() {}

// Unload nulls m_Resource, so an object already unloaded by its creator does not release the set
// twice.
zov_cFrameSetEx::~zov_cFrameSetEx() { Unload(); }

void zov_cFrameSetEx::Unload() {
  if (m_Resource) m_Resource->Release();
  m_Resource = nullptr;
  m_Record = nullptr;
  m_FrameCount = 0;
}

void zov_cFrameSetEx::Init(const core_cParam& params) {
  LoadResident(params);
  // Gives back the set of an earlier Init before m_Resource is overwritten; otherwise that holder
  // would be lost.
  Unload();
  zov_cGfxDevice* device = zov_cResRegistry::GetDevice();
  if (device) m_Resource = device->GetFrameSetRes(params.GetString("FrameSet", "NULL"), &params);
  m_FrameCount = m_Resource ? m_Resource->GetSpriteCount() : 0;
  // Must follow the count, since SetFrame looks up a record only when m_FrameCount is above 0.
  SetFrame(0);
}

void zov_cFrameSetEx::SetFrame(int32_t n) {
  // The number is stored as asked even when the record falls back: with 52 frames, SetFrame(60)
  // keeps 60 in m_Frame and shows frame 0.
  m_Frame = n;
  m_Record = nullptr;
  if (m_Resource && m_FrameCount > 0)
    m_Record = m_Resource->GetFrame(n >= 0 && n < m_FrameCount ? uint32_t(n) : 0);
  SetMetrics(m_Record ? m_Record->width : 0, m_Record ? m_Record->height : 0, m_Record ? m_Record->hotspotX : 0,
             m_Record ? m_Record->hotspotY : 0);
}

void zov_cFrameSetEx::SetMetrics(uint16_t width, uint16_t height, int32_t offsetX, int32_t offsetY) {
  m_Width = width;
  m_Height = height;
  m_OffsetX = offsetX;
  m_OffsetY = offsetY;
  // A 64 by 32 frame with offsets (10, 8) gets the bounds (-10, -8) to (54, 24).
  SetBounds(float(-m_OffsetX), float(-m_OffsetY), float(m_Width - m_OffsetX), float(m_Height - m_OffsetY));
}

bool zov_cFrameSetEx::Draw(zov_cDrawPacket* packet) {
  if (!packet) return false;
  if (!m_Record) {
    if (!m_Reported)
      core_Assert(0, "(zov_cFrameSetEx) %s: frame set \"%s\" has no frames\n", m_Name.Text(),
                  m_Resource ? m_Resource->GetName().Text() : "NULL");
    m_Reported = 1;
    return false;
  }
  m_Draw.width = static_cast<int16_t>(m_Width);
  m_Draw.height = static_cast<int16_t>(m_Height);
  m_Draw.u0 = m_Record->u0;
  m_Draw.v0 = m_Record->v0;
  m_Draw.u1 = m_Record->u1;
  m_Draw.v1 = m_Record->v1;
  // Four consecutive texture numbers share a page: 8 to 11 all give page 2.
  const uint32_t page = m_Record->texture / 4;
  for (int i = 0; i < 2; ++i) {
    const zov_cGLTexture* t = m_Resource->GetPage(page, i);
    m_Draw.textures[i] = t ? t->GetTextureNumber() : -1;
  }
  // A page without a texture (its picture missing) shows nothing.
  if (m_Draw.textures[m_Draw.singleTexture ? 1 : 0] < 0) return false;
  m_Draw.hotspotX = m_OffsetX;
  m_Draw.hotspotY = m_OffsetY;
  m_Draw.useOwnHotspot = 0;
  m_Draw.modeIndex = 0;
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) m_Draw.colours[i][k] = m_Entries[i][k];
  packet->m_Kind = ZOV_DRAW_SPRITE;
  packet->m_Object = this;
  // The packet points into this sprite, so the sprite must outlive it, and the next Draw
  // overwrites the same record.
  packet->m_Sprite = &m_Draw;
  // Multiplied so that the alpha already in the packet still counts: 0.5 with an m_Alpha of 0.5
  // gives 0.25.
  packet->m_Alpha *= m_Alpha;
  return true;
}
