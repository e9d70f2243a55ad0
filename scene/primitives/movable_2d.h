// The drawable scene objects' base: a box in local units (the bounds a
// render item places in the world), a second box its subclasses may fill,
// an alpha factor, four colour triples and a flag. A render item hands it
// its draw packet; Draw writes the object's draw kind and itself into the
// packet and answers whether the packet is to be drawn. Main thread only.
#pragma once
#include <cstdint>

#include "scene/objects/box2d.h"
#include "scene/objects/scene_object.h"

struct zov_cDrawPacket;

// Draw kinds written into packets by the scene objects.
enum zov_eDrawKind {
  ZOV_DRAW_MODEL = 3,
  ZOV_DRAW_SPRITE = 5,
  ZOV_DRAW_MOVABLE = 7,
  ZOV_DRAW_LINE = 9,
  ZOV_DRAW_CURVE = 11,
  ZOV_DRAW_CIRCLE = 12,
  ZOV_DRAW_GRID = 13,
  ZOV_DRAW_TRIANGLES = 14,
  ZOV_DRAW_WAVES = 15,
  ZOV_DRAW_FRAME_SET_LIST = 17,
};

class zov_c2DMovable : public zov_cSceneObject {
 public:
  zov_c2DMovable();
  zov_c2DMovable(const char* name, void* scene);
  // The type name's constructor (the parameters are not read).
  zov_c2DMovable(const char* name, void* scene, const core_cParam* params);

  // Virtual operations after the scene object's nine.
  // 9: moves the packet's box by minus its origin, kind 7; false (the
  // packet is not passed on).
  virtual bool Draw(zov_cDrawPacket* packet);
  // 10: colour triple n (0 to 3); others ignored.
  virtual void SetEntry(int n, float a, float b, float c);
  // 11: bit 0 of value.
  virtual void SetFlag(uint32_t value);

  const zov_cBox2D& GetBounds() const { return m_Bounds; }
  void SetBounds(float x0, float y0, float x1, float y1) { m_Bounds = zov_cBox2D(x0, y0, x1, y1); }
  // The bounds (0, 0) to (0, 0), corners filled.
  void ResetBounds() { SetBounds(0, 0, 0, 0); }
  float GetAlpha() const { return m_Alpha; }
  void SetAlpha(float alpha) { m_Alpha = alpha; }
  const float* GetEntry(int n) const { return n >= 0 && n < 4 ? m_Entries[n] : nullptr; }
  uint8_t GetFlag() const { return m_Flag; }

 protected:
  zov_cBox2D m_Box;  // filled by the subclasses that use it
  zov_cBox2D m_Bounds;
  float m_Alpha;
  float m_Entries[4][3];
  uint8_t m_Flag;
};
