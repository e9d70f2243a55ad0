// The input zone: hit rectangle and pointer notices.
#include "scene/input/input_zone.h"

#include "scene/items/item_2d.h"
#include "scene/task/task_messages.h"

// Turns pointer calls into notices to the parent. The held call tests the pointer against the
// rectangle, moved by the render node's world position, and reports entering or leaving it. The
// press and release calls don't test the position again: they act on the inside state left by the
// last held call.
zov_c2DInput::zov_c2DInput(zov_cCreator* creator, const char* name, const core_cParam* params)
    : zov_c2DNode(creator, name, params), m_Rect{0, 0, 0, 0}, m_Inside(0), m_Armed(0) {}

bool zov_c2DInput::Create(int restart) {
  zov_c2DNode::Create(restart);
  SetHitBox(m_Params.GetInt("TLX", 0), m_Params.GetInt("TLY", 0), m_Params.GetInt("BRX", 0),
            m_Params.GetInt("BRY", 0));
  m_Inside = 0;
  m_Armed = 0;
  return true;
}

void zov_c2DInput::SetHitBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  m_Rect[0] = static_cast<float>(left);
  m_Rect[1] = static_cast<float>(top);
  m_Rect[2] = static_cast<float>(right);
  m_Rect[3] = static_cast<float>(bottom);
}

void zov_c2DInput::SetHitRect(const float* rect) {
  if (!rect) return;
  for (int i = 0; i < 4; ++i) m_Rect[i] = rect[i];
}

int zov_c2DInput::OnPointerPressed(int32_t, int32_t) {
  if (m_Inside) m_Armed = 1;
  return 1;
}

int zov_c2DInput::OnPointerHeld(int32_t x, int32_t y) {
  // The drag goes out before the inside test and continues outside the rectangle, until a release
  // clears the armed state.
  if (m_Armed) SendToParent(ZOV_MSG_DRAG, zov_WordOf(this), zov_WordOfInt(x), zov_WordOfInt(y));
  float ox = 0, oy = 0;
  if (zov_c2DItem* node = GetRenderNode()) {
    ox = node->GetWorldX();
    oy = node->GetWorldY();
  }
  const float left = m_Rect[0] + ox, top = m_Rect[1] + oy, right = m_Rect[2] + ox, bottom = m_Rect[3] + oy;
  // Keeps the low 16 bits as a signed value: 0xFFFF reads as -1, so positions left of the origin
  // compare correctly.
  const float px = static_cast<float>(static_cast<int16_t>(x));
  const float py = static_cast<float>(static_cast<int16_t>(y));
  const bool inside = left <= px && px < right && top <= py && py < bottom;
  if (inside && !m_Inside) {
    SendToParent(ZOV_MSG_ZONE_ENTERED, zov_WordOf(this), 0, 0);
  } else if (!inside && m_Inside) {
    // With the rectangle 0, 0, 100, 50 at the origin, a pointer at (120, -5) gives 2 | 4 = 6.
    int32_t outcode = px < left ? ZOV_ZONE_OUT_LEFT : px >= right ? ZOV_ZONE_OUT_RIGHT : 0;
    outcode |= py < top ? ZOV_ZONE_OUT_ABOVE : py >= bottom ? ZOV_ZONE_OUT_BELOW : 0;
    SendToParent(ZOV_MSG_ZONE_LEFT, zov_WordOf(this), zov_WordOfInt(outcode), 0);
  }
  m_Inside = inside ? 1 : 0;
  return 1;
}

int zov_c2DInput::OnPointerReleased(int32_t, int32_t) {
  if (m_Inside) {
    if (zov_cTask* parent = GetParent()) {
      parent->SendMessage(ZOV_MSG_BEFORE_CLICK, zov_WordOf(this), 0, 0, 1);
      parent->SendMessage(ZOV_MSG_BUTTON, zov_WordOf(this), 0, 0, 1);
    }
  }
  m_Armed = 0;
  return 1;
}
