// Render items: the 2D items a scene draws. A render item has a drawing
// device (the sprite, frame set or primitive that draws it), its own bounds
// (the device's box through the item's matrix) and the bounds of its
// subtree, a drawing offset, and the frame of its last collection. Each
// frame the scene collects its tree against the camera into the draw lists
// (a subtree outside the camera's visible rectangle is skipped whole) and
// draws each listed item through Draw. A render item's children are render
// items. Main thread only.
#pragma once
#include <cstdint>

#include "scene/items/item_2d.h"

class zov_cRenderItem : public zov_c2DItem {
 public:
  // Init (scene, x, y, angle, scale x, scale y, alpha 1.0, bright 0), no
  // device, offset (0, 0) unused, then Refresh (0).
  zov_cRenderItem(core_cUpdater* scene, float x, float y, int32_t angle, float scaleX, float scaleY);

  // 2: nothing (false) when the drawable bit is clear; else fills the packet
  // (world priority, 0 when negative; world scale, angle and alpha; own
  // bounds; the offset when used; subtree bounds) and hands it to the
  // device's Draw: its answer (false without a device).
  bool Draw(zov_cDrawPacket* packet) override;
  void ComputeBounds() override;  // 11
  // 12: a visible node whose subtree bounds meet the camera's visible
  // rectangle is looked at: with a device and own bounds in the rectangle it
  // goes into the camera's list (and list 3 when bright); then its children.
  void Collect(zov_cCamera* camera, zov_c3DArray* lists, uint32_t frame) override;

  void SetOffset(float x, float y, bool use);
  const zov_cRect& GetBounds() const { return m_Bounds; }
  const zov_cRect& GetSubtreeBounds() const { return m_SubtreeBounds; }
  uint32_t GetLastFrame() const { return m_LastFrame; }

 protected:
  // Bounds depend on the children: recomputed after them.
  void AfterChildren() override { ComputeBounds(); }
  void OwnBounds();

  zov_cRect m_Bounds;
  zov_cRect m_SubtreeBounds;
  float m_OffsetX, m_OffsetY;
  uint32_t m_UseOffset;
  uint32_t m_LastFrame;
};

// The render item with two coefficients (a 2D node's "UseCoeff"): they
// answer GetCoefficients, and Draw copies its transform record into the
// packet before the render item's own Draw.
class zov_c3DRenderItem : public zov_cRenderItem {
 public:
  zov_c3DRenderItem(core_cUpdater* scene, float x, float y, int32_t angle, float scaleX, float scaleY, float coefX,
                    float coefY);
  float* GetCoefficients() override { return m_Coef; }
  bool Draw(zov_cDrawPacket* packet) override;
  float* GetTransformRecord() { return m_Transform; }

 protected:
  float m_Coef[2];
  float m_Transform[16];  // identity until set
  uint32_t m_Flag;
};
