// Render items: bounds, collection and the draw packet.
#include "scene/items/render_item.h"

#include <cstring>

#include "core/util/maths.h"
#include "scene/camera/camera.h"
#include "scene/objects/draw_packet.h"
#include "scene/nodes/draw_lists.h"
#include "core/framework/frame_figures.h"
#include "core/text/engine_string.h"
#include "core/util/link.h"
#include "scene/nodes/updater.h"
#include "scene/objects/box2d.h"
#include "scene/primitives/movable_2d.h"

// Takes a 2D tree from bounds to drawing. OwnBounds passes the device's box through the item's
// matrix, and ComputeBounds merges in the children's subtree bounds from below. Collect then walks
// down, drops branches outside the camera's view and lists the visible items; Draw fills a packet
// with world values for the device. Collect relies on subtree bounds computed beforehand.
zov_cRenderItem::zov_cRenderItem(core_cUpdater* scene, float x, float y, int32_t angle, float scaleX, float scaleY)
    : m_Bounds{0, 0, 0, 0, 0}, m_SubtreeBounds{0, 0, 0, 0, 0}, m_OffsetX(0), m_OffsetY(0), m_UseOffset(0),
      m_LastFrame(0) {
  Init(scene, x, y, angle, scaleX, scaleY, 1.0f, 0);
  Refresh(0);
}

void zov_cRenderItem::SetOffset(float x, float y, bool use) {
  m_OffsetX = x;
  m_OffsetY = y;
  m_UseOffset = use ? 1 : 0;
}

void zov_cRenderItem::OwnBounds() {
  m_Bounds = zov_cRect{0, 0, 0, 0, 0};
  if (!m_Device) return;
  const zov_cBox2D& box = m_Device->GetBounds();
  const float* m = GetTransform();
  const float xs[2] = {box.m_X0, box.m_X1}, ys[2] = {box.m_Y0, box.m_Y1};
  // The bits of i pick the corner: 0 is (X0, Y0), 1 is (X1, Y0), 2 is (X0, Y1), 3 is (X1, Y1). All
  // four are needed, since a rotation or flip can make another corner the extreme.
  for (int i = 0; i < 4; ++i) {
    const float px = xs[i & 1], py = ys[i >> 1];
    const float x = px * m[0] + py * m[2] + m[4], y = px * m[1] + py * m[3] + m[5];
    if (i == 0) {
      m_Bounds = zov_cRect{x, y, x, y, 1};
    } else {
      m_Bounds.x0 = core_FMin(m_Bounds.x0, x);
      m_Bounds.y0 = core_FMin(m_Bounds.y0, y);
      m_Bounds.x1 = core_FMax(m_Bounds.x1, x);
      m_Bounds.y1 = core_FMax(m_Bounds.y1, y);
    }
  }
}

// Runs after the children's update, because it reads their finished m_SubtreeBounds.
void zov_cRenderItem::ComputeBounds() {
  OwnBounds();
  m_SubtreeBounds = m_Bounds;
  for (zov_cTreeNode* c = GetFirstChild(); c; c = c->GetNextSibling())
    zov_RectMerge(&m_SubtreeBounds, static_cast<zov_cRenderItem*>(c)->m_SubtreeBounds);
}

void zov_cRenderItem::Collect(zov_cCamera* camera, zov_c3DArray* lists, uint32_t frame) {
  if (!m_Visible) return;
  if (!m_SubtreeBounds.valid || !camera->IsVisible(m_SubtreeBounds)) return;
  if (m_Device) {
    // The device's box may have changed since the last update (a new frame).
    OwnBounds();
    if (m_Bounds.valid && camera->IsVisible(m_Bounds)) {
      m_LastFrame = frame;
      lists->Add(this, static_cast<int>(camera->GetUserWord()));
      // A bright item goes into this list in addition to the camera's. OwnBounds has just
      // refreshed the world values through GetTransform, so the field can be read directly.
      if (m_WorldBright & 1) lists->Add(this, ZOV_DRAW_LIST_BRIGHT);
    }
  }
  for (zov_cTreeNode* c = GetFirstChild(); c; c = c->GetNextSibling())
    static_cast<zov_cRenderItem*>(c)->Collect(camera, lists, frame);
}

bool zov_cRenderItem::Draw(zov_cDrawPacket* packet) {
  if (!IsDrawable()) return false;
  Bring();
  const int32_t prio = GetWorldPrio();
  packet->m_Item = this;
  packet->m_Priority = prio < 0 ? 0 : prio;
  packet->m_ScaleX = m_WorldScaleX;
  packet->m_ScaleY = m_WorldScaleY;
  packet->m_Angle = m_WorldAngle;
  packet->m_Alpha = m_WorldAlpha;
  packet->m_Bounds = m_Bounds;
  // When no offset is in use, the packet's origin keeps what the caller put there.
  if (m_UseOffset) {
    packet->m_OriginX = m_OffsetX;
    packet->m_OriginY = m_OffsetY;
  }
  packet->m_SubtreeBounds = m_SubtreeBounds;
  return m_Device ? m_Device->Draw(packet) : false;
}

zov_c3DRenderItem::zov_c3DRenderItem(core_cUpdater* scene, float x, float y, int32_t angle, float scaleX,
                                     float scaleY, float coefX, float coefY)
    : zov_cRenderItem(scene, x, y, angle, scaleX, scaleY), m_Coef{coefX, coefY},
      m_Transform{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, m_Flag(0) {}

bool zov_c3DRenderItem::Draw(zov_cDrawPacket* packet) {
  // These fields must be filled first, because the base Draw hands the packet to the device.
  std::memcpy(packet->m_Transform, m_Transform, sizeof(m_Transform));
  packet->m_CoefX = m_Coef[0];
  packet->m_CoefY = m_Coef[1];
  return zov_cRenderItem::Draw(packet);
}
