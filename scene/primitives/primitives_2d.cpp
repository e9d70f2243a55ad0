// The 2D primitives.
#include "scene/primitives/primitives_2d.h"

#include <cstring>

#include "core/params/param.h"
#include "scene/device/draw_device_2d.h"
#include "scene/framesets/frame_set_res.h"
#include "scene/objects/draw_packet.h"
#include "scene/resources/res_registry.h"

namespace {

// Supplies the simple 2D drawables, whose Draw methods use Mark to write a draw kind and the
// object's pointer into the packet instead of copying geometry. Mark answers false for a null
// packet, so its result serves both as Draw's answer and as a guard before further writes. The two
// classes that use a frame set fetch it in Load through GetFrameSet, hold it until Unload, and
// call Unload from their destructors too.
bool Mark(zov_cDrawPacket* packet, int kind, zov_cSceneObject* object) {
  if (!packet) return false;
  packet->m_Kind = kind;
  packet->m_Object = object;
  return true;
}

// Answers null when there is no device, and both Load methods then carry on as for a set that gave
// no resource.
zov_cFrameSetRes* GetFrameSet(const char* name, const core_cParam& params) {
  zov_cGfxDevice* device = zov_cResRegistry::GetDevice();
  return device ? device->GetFrameSetRes(name, &params) : nullptr;
}

}  // namespace

zov_cGrid::zov_cGrid(const char* name, void* scene, const core_cParam*)
    : zov_c2DMovable(name, scene), m_Width(640.0f), m_Height(480.0f), m_Word(0) {}

bool zov_cGrid::Draw(zov_cDrawPacket* packet) { return Mark(packet, ZOV_DRAW_GRID, this); }

// Uses the size as it is at the call: a new grid has empty bounds until then, and with its default
// size gets (0, 0) to (640, 480).
void zov_cGrid::SetGridBounds() { SetBounds(0, 0, m_Width, m_Height); }

zov_c2DCircle::zov_c2DCircle(const char* name, void* scene, const core_cParam*)
    : zov_c2DMovable(name, scene), m_Word(0), m_Radius(1.0f), m_Segments(64) {}

bool zov_c2DCircle::Draw(zov_cDrawPacket* packet) { return Mark(packet, ZOV_DRAW_CIRCLE, this); }

zov_c2DCurve::zov_c2DCurve(const char* name, void* scene, const core_cParam*)
    : zov_c2DMovable(name, scene), m_Word(0), m_Points(nullptr), m_Count(0) {}

bool zov_c2DCurve::Draw(zov_cDrawPacket* packet) {
  // A curve without points answers false before Mark runs, so the packet is left as it was.
  if (!m_Points || !m_Count) return false;
  return Mark(packet, ZOV_DRAW_CURVE, this);
}

zov_cFrameSetDisplayList::zov_cFrameSetDisplayList(const char* name, void* scene, const core_cParam*)
    : zov_c2DMovable(name, scene), m_Word(0), m_FrameCount(0), m_Current(0), m_Resource(nullptr) {}

zov_cFrameSetDisplayList::~zov_cFrameSetDisplayList() { Unload(); }

void zov_cFrameSetDisplayList::Unload() {
  if (m_Resource) m_Resource->Release();
  m_Resource = nullptr;
  m_FrameCount = 0;
}

bool zov_cFrameSetDisplayList::Draw(zov_cDrawPacket* packet) {
  // The guard has to come first, because the alpha line below writes through the packet.
  if (!Mark(packet, ZOV_DRAW_FRAME_SET_LIST, this)) return false;
  packet->m_Alpha *= m_Alpha;
  return true;
}

void zov_cFrameSetDisplayList::Load(const core_cParam& params, int32_t) {
  // The old set is released before m_Resource is replaced, so loading again does not lose a
  // holder.
  Unload();
  m_Current = 0;
  m_Resource = GetFrameSet(params.GetString("FrameSet", "NULL"), params);
  // Bounds come from frame 0 alone: a 20 by 10 frame with hotspot (4, 3) gives (-4, -3) to (16,
  // 7). Without that frame the earlier bounds stay.
  if (const zov_FrameRecord* f = m_Resource ? m_Resource->GetFrame(0) : nullptr) {
    SetBounds(float(-f->hotspotX), float(-f->hotspotY), float(f->width - f->hotspotX),
              float(f->height - f->hotspotY));
    m_Word = 0;
  }
  m_FrameCount = m_Resource ? m_Resource->GetSpriteCount() : 0;
}

zov_c2DOnde::zov_c2DOnde(const char* name, void* scene, const core_cParam*) : zov_c2DMovable(name, scene) {
  Reset();
}

bool zov_c2DOnde::Draw(zov_cDrawPacket* packet) { return Mark(packet, ZOV_DRAW_WAVES, this); }

// The constructor uses this as well, so it brings the waves, count and bounds back to their
// starting state, but leaves the alpha and colour triples alone.
void zov_c2DOnde::Reset() {
  for (zov_Wave& w : m_Waves) w = zov_Wave{{0.0f, 0.0f, 1.0f, 0.3f, 0.3f, 0.3f, 0.0f}};
  m_Count = 0;
  ResetBounds();
}

zov_cTriangle::zov_cTriangle(const char* name, void* scene, const core_cParam*)
    : zov_c2DMovable(name, scene), m_Resource(nullptr), m_TextureWord(0), m_Triangles(), m_Count(0), m_NormedUV(0),
      m_Second(0) {
  for (zov_TexTriangle& t : m_Triangles)
    for (auto& c : t.colour) c[0] = c[1] = c[2] = c[3] = 1.0f;
}

zov_cTriangle::~zov_cTriangle() { Unload(); }

void zov_cTriangle::Unload() {
  if (m_Resource) m_Resource->Release();
  m_Resource = nullptr;
}

bool zov_cTriangle::Draw(zov_cDrawPacket* packet) { return Mark(packet, ZOV_DRAW_TRIANGLES, this); }

void zov_cTriangle::Load(const core_cParam& params, int32_t) {
  m_Count = 0;
  // Starts with an inverted box, each minimum far above its maximum, so that taking the min and
  // max with a first point would replace all four values.
  m_Bounds = zov_cBox2D(1.0e6f, 1.0e7f, -1.0e6f, -1.0e6f);
  Unload();
  const char* name = params.GetString("FrameSet", "NULL");
  // The default name also stands for no frame set. Returning here leaves m_Resource null, and
  // m_TextureWord, m_NormedUV and m_Second keep the values they had.
  if (std::strcmp(name, "NULL") == 0) return;
  m_Resource = GetFrameSet(name, params);
  const zov_FrameRecord* f = m_Resource ? m_Resource->GetFrame(0) : nullptr;
  m_TextureWord = f ? f->texture : 0;
  // Only 1 turns the flag on: a missing parameter gives 1, while 0 or 2 gives 0.
  m_NormedUV = params.GetInt("NormedUV", 1) == 1 ? 1 : 0;
  m_Second = 0;
}

zov_cLine::zov_cLine(const char* name, void* scene, const core_cParam*)
    : zov_c2DMovable(name, scene), m_Points(nullptr), m_PointCount(0), m_Colour{0, 0, 0, 0}, m_Width(1.0f) {}

// Answers true for a line without points too, where the curve answers false.
bool zov_cLine::Draw(zov_cDrawPacket* packet) { return Mark(packet, ZOV_DRAW_LINE, this); }

// These bytes are separate from the base's float colour triples, so SetEntry does not change them.
void zov_cLine::SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  m_Colour[0] = r;
  m_Colour[1] = g;
  m_Colour[2] = b;
  m_Colour[3] = a;
}
