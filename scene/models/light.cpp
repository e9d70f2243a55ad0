// Point lights.
#include "scene/models/light.h"

#include <cmath>
#include <cstring>

zov_cLight::zov_cLight(const char* name, void* scene, const core_cParam*)
    : zov_c3DObject(name, scene), m_ViewPosition{0, 0, 0}, m_RangeSquared(0), m_Position{0, 0, 0}, m_Range(0),
      m_Colour{0, 0, 0}, m_LastParent{0, 0, 0}, m_OffsetA{0, 0, 0}, m_OffsetB{0, 0, 0}, m_Word2(0), m_Box() {
  // Starting dirty makes Update answer true until something clears the flag; Update itself does
  // not clear it.
  SetDirty(1);
}

zov_cLight::zov_cLight(void* scene, float x, float y, float z, float range, float r, float g, float b)
    : zov_cLight("", scene, nullptr) {
  Init(scene, x, y, z, range, r, g, b);
}

// The cast is unchecked, so holder must have been a zov_cSceneObject pointer when it was turned
// into void*.
void zov_cLight::Reference(void* holder) { m_Parent = static_cast<zov_cSceneObject*>(holder); }

void zov_cLight::Init(void* scene, float x, float y, float z, float range, float r, float g, float b) {
  SetOwner(scene);
  m_Position[0] = x;
  m_Position[1] = y;
  m_Position[2] = z;
  // The square lets Accumulate reject distant points before taking a root. A range of 0 rejects
  // every point, so the division by m_Range is not reached.
  m_RangeSquared = range * range;
  m_Range = range;
  m_Colour[0] = r;
  m_Colour[1] = g;
  m_Colour[2] = b;
  SetDirty(1);
}

// Accumulate measures from this position, not from m_Position, so it must be set before lighting
// and the vertices must be in the same space. Init leaves it alone.
void zov_cLight::SetLightPosition(const float viewPosition[3]) {
  std::memcpy(m_ViewPosition, viewPosition, sizeof m_ViewPosition);
}

void zov_cLight::SetOffsets(const float a[3], const float b[3]) {
  std::memcpy(m_OffsetA, a, sizeof m_OffsetA);
  std::memcpy(m_OffsetB, b, sizeof m_OffsetB);
}

void zov_cLight::RebuildBox() {
  float lo[3], hi[3];
  for (int i = 0; i < 3; ++i) {
    // a is the lower corner's offset and b the upper one's. Until SetOffsets is called both are
    // zero and the box is a single point.
    lo[i] = m_Position[i] + m_OffsetA[i];
    hi[i] = m_Position[i] + m_OffsetB[i];
  }
  core_BoxSet(&m_Box, lo, hi);
}

bool zov_cLight::Update() {
  const zov_cLight* parent = dynamic_cast<const zov_cLight*>(m_Parent);
  if (m_Parent) {
    const float* at = parent ? parent->m_Position : m_LastParent;
    // m_LastParent is an exact copy of the position last followed, so comparing floats for
    // equality is enough to notice a move.
    if (!IsDirty() && at[0] == m_LastParent[0] && at[1] == m_LastParent[1] && at[2] == m_LastParent[2])
      return false;
    // at may point to m_LastParent itself, and memcpy must not be given overlapping blocks, so the
    // values go through a local copy.
    float moved[3] = {at[0], at[1], at[2]};
    std::memcpy(m_LastParent, moved, sizeof m_LastParent);
    std::memcpy(m_Position, moved, sizeof m_Position);
    RebuildBox();
    SetDirty(1);
    return true;
  }
  // SetOffsets does not set the dirty flag, so the box is rebuilt on each call here. With a
  // parent, new offsets wait for the next move or dirty update.
  RebuildBox();
  return IsDirty();
}

void zov_cLight::Accumulate(const float p[3], const float n[3], float c[3]) const {
  const float d[3] = {m_ViewPosition[0] - p[0], m_ViewPosition[1] - p[1], m_ViewPosition[2] - p[2]};
  const float squared = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  // Written as a negated "less than" so that a NaN distance is rejected as well.
  if (!(squared < m_RangeSquared)) return;
  const float dist = std::sqrt(squared);
  if (dist == 0.0f) return;  // at the light itself: no direction
  // With range 10, distance 5 and a unit normal pointing straight at the light, f is 0.5 x 1 =
  // 0.5.
  const float f = (1.0f - dist / m_Range) * ((n[0] * d[0] + n[1] * d[1] + n[2] * d[2]) / dist);
  for (int i = 0; i < 3; ++i) c[i] += f * m_Colour[i];
}
