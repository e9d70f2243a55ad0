// 2D items: setters, world values and the cached matrix.
#include "scene/items/item_2d.h"

#include "core/util/maths.h"
#include "core/framework/frame_figures.h"
#include "core/text/engine_string.h"
#include "core/util/link.h"
#include "scene/items/render_item.h"
#include "scene/nodes/updater.h"
#include "scene/primitives/movable_2d.h"

// Keeps a node's local values apart from the world values derived from them and from the parent.
// Setters store a local value and refresh the node; UpdateWorld later recomputes the world values,
// also on demand through Bring when a getter is read. Ancestors must be current first, because
// UpdateWorld reads the parent's finished world values. The matrix is a second cache, marked dirty
// by UpdateWorld and rebuilt only when GetTransform is called.
zov_c2DItem::zov_c2DItem()
    : m_X(0), m_Y(0), m_ScaleX(1), m_ScaleY(1), m_FlipX(1), m_FlipY(1), m_Angle(0), m_Alpha(1), m_Bright(0),
      m_InheritPosScale(1), m_InheritAngle(1), m_InheritAlpha(1), m_InheritBright(1), m_WorldX(0), m_WorldY(0),
      m_WorldScaleX(1), m_WorldScaleY(1), m_WorldFlipX(1), m_WorldFlipY(1), m_WorldAngle(0), m_WorldAlpha(1),
      m_WorldBright(0), m_Matrix{1, 0, 0, 1, 0, 0}, m_Device(nullptr) {}

zov_c2DItem::~zov_c2DItem() {
  if (m_Device) m_Device->Release();
}

// Writes the fields directly and makes no Refresh call of its own; the render item's constructor
// does that right after.
void zov_c2DItem::Init(core_cUpdater* owner, float x, float y, int32_t angle, float scaleX, float scaleY, float alpha,
                       uint32_t bright) {
  zov_cTreeNode::Init(owner);
  m_X = x;
  m_Y = y;
  // Wraps into one turn of 4096 steps: 4100 becomes 4 and -1024 becomes 3072.
  m_Angle = angle & 0xFFF;
  m_ScaleX = scaleX;
  m_ScaleY = scaleY;
  m_Alpha = alpha;
  m_Bright = bright & 1;
  m_FlipX = m_FlipY = 1.0f;
  m_InheritPosScale = m_InheritAngle = m_InheritAlpha = m_InheritBright = 1;
}

void zov_c2DItem::SetPosX(float x) {
  m_X = x;
  Refresh(0);
}
void zov_c2DItem::SetPosY(float y) {
  m_Y = y;
  Refresh(0);
}
void zov_c2DItem::SetPos(float x, float y) {
  m_X = x;
  m_Y = y;
  Refresh(0);
}
void zov_c2DItem::Move(float dx, float dy) {
  m_X += dx;
  m_Y += dy;
  Refresh(0);
}
void zov_c2DItem::SetScale(float x, float y) {
  m_ScaleX = x;
  m_ScaleY = y;
  Refresh(0);
}
void zov_c2DItem::SetFlipX(bool on) {
  m_FlipX = on ? -1.0f : 1.0f;
  Refresh(0);
}
void zov_c2DItem::SetFlipY(bool on) {
  m_FlipY = on ? -1.0f : 1.0f;
  Refresh(0);
}
void zov_c2DItem::SetRotation(int32_t angle) {
  m_Angle = angle & 0xFFF;
  Refresh(0);
}
void zov_c2DItem::SetAlpha(float alpha) {
  m_Alpha = alpha;
  Refresh(0);
}
void zov_c2DItem::SetBright(uint32_t value) {
  m_Bright = value & 1;
  Refresh(0);
}
void zov_c2DItem::SetPrio(int32_t prio) {
  // The priority sits above the drawable bit, which is kept: priority 3 on a drawable node gives
  // 7.
  m_Flags = (static_cast<uint32_t>(prio) << 1) | (m_Flags & ZOV_ID_DRAWABLE);
  Refresh(0);
}
void zov_c2DItem::SetInherit(bool posScale, bool angle, bool alpha, bool bright) {
  m_InheritPosScale = posScale;
  m_InheritAngle = angle;
  m_InheritAlpha = alpha;
  m_InheritBright = bright;
  Refresh(0);
}

void zov_c2DItem::SetDevice(zov_c2DMovable* device) {
  if (device == m_Device) return;
  // A null device only drops the old one. The same device returned above, so the references stay
  // balanced.
  if (device) device->Reference(this);
  if (m_Device) m_Device->Release();
  m_Device = device;
  Refresh(0);
}

void zov_c2DItem::UpdateWorld() {
  // Every node of a 2D tree is a 2D item.
  zov_c2DItem* p = static_cast<zov_c2DItem*>(GetParent());
  if (!p) {
    // A root ignores the inheritance switches. The world scale carries the flip as its sign.
    m_WorldScaleX = m_ScaleX * m_FlipX;
    m_WorldScaleY = m_ScaleY * m_FlipY;
    m_WorldFlipX = m_FlipX;
    m_WorldFlipY = m_FlipY;
    m_WorldX = m_X;
    m_WorldY = m_Y;
    m_WorldAngle = m_Angle;
    SetWorldPrio(GetLocalPrio());
    m_WorldAlpha = m_Alpha;
    m_WorldBright = m_Bright;
    m_MatrixDirty = 1;
    return;
  }
  float x = m_X, y = m_Y;
  if (m_InheritPosScale) {
    m_WorldScaleX = m_ScaleX * m_FlipX * p->m_WorldScaleX;
    m_WorldScaleY = m_ScaleY * m_FlipY * p->m_WorldScaleY;
    m_WorldFlipX = m_FlipX * p->m_WorldFlipX;
    m_WorldFlipY = m_FlipY * p->m_WorldFlipY;
    x *= p->m_WorldScaleX;
    y *= p->m_WorldScaleY;
  } else {
    // With the switch off, only the parent's scale and flips are left out; its rotation and
    // position still apply below.
    m_WorldScaleX = m_ScaleX * m_FlipX;
    m_WorldScaleY = m_ScaleY * m_FlipY;
    m_WorldFlipX = m_FlipX;
    m_WorldFlipY = m_FlipY;
  }
  // The flips' sign turns the rotation the other way.
  const int32_t sign = static_cast<int32_t>(m_WorldFlipY * m_WorldFlipX * 65536.0f) >> 16;
  // With one flip in effect the sign is -1: a local angle of 100 under a parent at 50 gives -50,
  // wrapped to 4046.
  m_WorldAngle = (sign * m_Angle + (m_InheritAngle ? p->m_WorldAngle : 0)) & 0xFFF;
  if (p->m_WorldAngle != 0) {
    // Turns the offset around the parent's origin: at 1024 steps, a quarter turn, (10, 0) becomes
    // (0, 10).
    const float c = core_Cos(p->m_WorldAngle), s = core_Sin(p->m_WorldAngle);
    const float rx = x * c - y * s, ry = x * s + y * c;
    x = rx;
    y = ry;
  }
  m_WorldX = x + p->m_WorldX;
  m_WorldY = y + p->m_WorldY;
  SetWorldPrio(GetLocalPrio() + p->GetWorldPrio());
  m_WorldAlpha = m_InheritAlpha ? m_Alpha * p->m_WorldAlpha : m_Alpha;
  m_WorldBright = m_InheritBright ? (m_Bright | p->m_WorldBright) : m_Bright;
  m_MatrixDirty = 1;
}

// Recurses to the root first; a true answer makes the child that asked recompute as well.
bool zov_c2DItem::Bring() {
  zov_c2DItem* p = static_cast<zov_c2DItem*>(GetParent());
  // A parent that changed, or whose subtree waits for recomputation, makes
  // this node's values stale too.
  const bool parentStale = p && (p->Bring() || p->m_SubtreeDirty);
  if (!m_Dirty && !parentStale) return false;
  UpdateWorld();
  // m_SubtreeDirty is left as it is, so children read later can still see that they are stale.
  m_Dirty = 0;
  return true;
}

float zov_c2DItem::GetWorldX() {
  Bring();
  return m_WorldX;
}
float zov_c2DItem::GetWorldY() {
  Bring();
  return m_WorldY;
}
float zov_c2DItem::GetWorldScaleX() {
  Bring();
  return m_WorldScaleX;
}
float zov_c2DItem::GetWorldScaleY() {
  Bring();
  return m_WorldScaleY;
}
int32_t zov_c2DItem::GetWorldAngle() {
  Bring();
  return m_WorldAngle;
}
float zov_c2DItem::GetWorldAlpha() {
  Bring();
  return m_WorldAlpha;
}
int32_t zov_c2DItem::GetWorldPrioNow() {
  Bring();
  return GetWorldPrio();
}
bool zov_c2DItem::IsBright() {
  Bring();
  return (m_WorldBright & 1) != 0;
}

const float* zov_c2DItem::GetTransform() {
  Bring();
  if (m_MatrixDirty) {
    const float c = core_Cos(m_WorldAngle), s = core_Sin(m_WorldAngle);
    // A point is scaled, then rotated, then moved: x' = x * m[0] + y * m[2] + m[4], as OwnBounds
    // applies it.
    m_Matrix[0] = c * m_WorldScaleX;
    m_Matrix[1] = s * m_WorldScaleX;
    m_Matrix[2] = -s * m_WorldScaleY;
    m_Matrix[3] = c * m_WorldScaleY;
    m_Matrix[4] = m_WorldX;
    m_Matrix[5] = m_WorldY;
    m_MatrixDirty = 0;
  }
  return m_Matrix;
}
