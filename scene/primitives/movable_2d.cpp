// The drawable base.
#include "scene/primitives/movable_2d.h"

#include "scene/objects/draw_packet.h"

// Gives drawables their starting state and a fallback Draw that shifts the packet's bounds but
// answers false, so a subclass that is to be drawn overrides it.
zov_c2DMovable::zov_c2DMovable() : zov_c2DMovable("", nullptr) {}

zov_c2DMovable::zov_c2DMovable(const char* name, void* scene)
    : zov_cSceneObject(name, scene), m_Bounds(0, 0, 0, 0), m_Alpha(1.0f), m_Flag(0) {
  // The box's default constructor sets nothing, so the flag is cleared by hand to mark its corners
  // as not filled.
  m_Box.m_Filled = 0;
  for (auto& e : m_Entries) e[0] = e[1] = e[2] = 1.0f;
}

zov_c2DMovable::zov_c2DMovable(const char* name, void* scene, const core_cParam*) : zov_c2DMovable(name, scene) {}

bool zov_c2DMovable::Draw(zov_cDrawPacket* packet) {
  if (!packet) return false;
  zov_cRect& r = packet->m_Bounds;
  r.x0 -= packet->m_OriginX;
  r.x1 -= packet->m_OriginX;
  r.y0 -= packet->m_OriginY;
  r.y1 -= packet->m_OriginY;
  packet->m_Kind = ZOV_DRAW_MOVABLE;
  return false;
}

void zov_c2DMovable::SetEntry(int n, float a, float b, float c) {
  // Out-of-range numbers are dropped here, which keeps the writes inside m_Entries.
  if (n < 0 || n >= 4) return;
  m_Entries[n][0] = a;
  m_Entries[n][1] = b;
  m_Entries[n][2] = c;
}

void zov_c2DMovable::SetFlag(uint32_t value) { m_Flag = value & 1; }
