// Point lights of a 3D scene ("Light"): a position, a range and a colour,
// optionally following a parent light's position, with a 3D box around the
// position. The scene asks Update each frame and passes the lights that
// changed down its camera node's tree; models add each light's share to
// their vertex colours (Accumulate). Main thread only.
#pragma once
#include <cstdint>

#include "scene/maths/vec3.h"
#include "scene/models/object_3d.h"

class core_cParam;

class zov_cLight : public zov_c3DObject {
 public:
  // The type name's constructor: nothing placed yet, dirty.
  zov_cLight(const char* name, void* scene, const core_cParam* params);
  // The 3D scene's: Init with these values.
  zov_cLight(void* scene, float x, float y, float z, float range, float r, float g, float b);

  // 4: the holder becomes the parent this light follows (a light: its
  // position is followed; no parent: the light stays where it is put).
  void Reference(void* holder) override;

  // SetOwner (scene), position, range and its square, colour, dirty.
  void Init(void* scene, float x, float y, float z, float range, float r, float g, float b);
  // With a parent: false when not dirty and the parent has not moved (its
  // position compared exactly); else the position follows the parent, the
  // box is rebuilt around it, dirty is set, true. Without one: the box
  // rebuilt, the answer is the dirty flag.
  bool Update();
  // Adds this light's share at point p with normal n to colour c (three
  // channels): (1 - dist / range) x (n . d / dist) x colour with d the view
  // position minus p, nothing at or past the range.
  void Accumulate(const float p[3], const float n[3], float c[3]) const;

  // Written by the 3D context: the position in view space.
  void SetLightPosition(const float viewPosition[3]);
  // The two corners of the box around the position.
  void SetOffsets(const float a[3], const float b[3]);
  const float* GetPosition() const { return m_Position; }
  const core_cBox3D& GetBox() const { return m_Box; }
  float GetRange() const { return m_Range; }

 protected:
  void RebuildBox();

  float m_ViewPosition[3];
  float m_RangeSquared;
  float m_Position[3];
  float m_Range;
  float m_Colour[3];
  float m_LastParent[3];
  float m_OffsetA[3];
  float m_OffsetB[3];
  uint32_t m_Word2;
  core_cBox3D m_Box;
};
