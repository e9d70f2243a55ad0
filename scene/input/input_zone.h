// The input zone (type name "2DInput"): a node with a hit rectangle that
// turns the pointer messages coming down the task tree into notices to its
// parent. While the pointer is held it reports entering the rectangle (36,
// the zone) and leaving it (37, the zone, where it went: 1 left, else 2
// right, plus 4 above, else 8 below); a release inside reports 42 and then
// the click 40; after a press inside, held messages also report a drag (41,
// the zone, x, y). A click needs a held frame inside before the release.
// The rectangle is relative to the zone's world position; its right and
// bottom edges are outside. Pointer coordinates are read as signed 16-bit
// values. Main thread only.
#pragma once
#include <cstdint>

#include "scene/task_items/node_2d.h"

enum {
  ZOV_ZONE_OUT_LEFT = 1,
  ZOV_ZONE_OUT_RIGHT = 2,
  ZOV_ZONE_OUT_ABOVE = 4,
  ZOV_ZONE_OUT_BELOW = 8,
};

class zov_c2DInput : public zov_c2DNode {
 public:
  zov_c2DInput(zov_cCreator* creator, const char* name, const core_cParam* params);

  // The node's Create, then the rectangle from "TLX", "TLY", "BRX", "BRY"
  // (integers, default 0); inside and armed cleared. True.
  bool Create(int restart) override;
  // Each answers 1: the message goes no further down.
  int OnPointerPressed(int32_t x, int32_t y) override;
  int OnPointerReleased(int32_t x, int32_t y) override;
  int OnPointerHeld(int32_t x, int32_t y) override;

  void SetHitBox(int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Four floats: left, top, right, bottom. Null is ignored.
  void SetHitRect(const float* rect);
  const float* GetHitRect() const { return m_Rect; }
  bool IsInside() const { return m_Inside != 0; }
  bool IsArmed() const { return m_Armed != 0; }

 private:
  float m_Rect[4];
  uint8_t m_Inside;
  uint8_t m_Armed;
};
