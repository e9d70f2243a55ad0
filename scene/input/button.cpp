// The button: its zone, scales, animations, sounds and notices.
#include "scene/input/button.h"

#include <cstdio>
#include <string>

#include "core/params/param.h"
#include "scene/input/input_zone.h"
#include "scene/items/item_2d.h"
#include "scene/sound/sound_samples.h"
#include "scene/task/task_messages.h"

// Turns zone and pointer messages into a button's reactions: scale changes, sounds, animations and
// notices to its parent. Create makes the child zone, OnMessage routes codes to handlers, and
// m_NotifyMask decides which of them act or report. With the mask at its starting 0, presses,
// releases, hovers and clicks are reported, while drags and the before-click notice are not, since
// those two bits enable rather than suppress. The notices carry the button itself as their first
// word.
zov_cButton::zov_cButton(zov_cCreator* creator, const char* name, const core_cParam* params)
    : zov_c2DItemEx(creator, name, params), m_Behaviour(0), m_NotifyMask(0), m_Byte(0), m_Input(nullptr),
      m_Word(0), m_NormalScale{1.0f, 1.0f}, m_PressedScale{1.0f, 1.0f}, m_HoverScale{1.0f, 1.0f},
      m_PressSound(-1), m_HoverSound(-1) {}

bool zov_cButton::Create(int restart) {
  zov_c2DItemEx::Create(restart);
  // The zone is made only when restart is 0; other calls keep the existing child.
  if (restart == 0) {
    core_cParam zone;
    for (const char* key : {"TLX", "TLY", "BRX", "BRY"}) {
      char value[16];
      std::snprintf(value, sizeof value, "%d", m_Params.GetInt(key, 0));
      zone.SetField(key, value);
    }
    // The cast gives null when the child is missing or of another type, so later uses of m_Input
    // test it.
    m_Input = dynamic_cast<zov_c2DInput*>(CreateChild("Input", "2DInput", 1, &zone, 0, 0));
    if (m_Input && m_Input->GetRenderNode()) m_Input->GetRenderNode()->SetInherit(true, false, true, true);
    m_ButType = m_Params.GetString("ButType", "");
    SetId(m_Params.GetInt("Id", -1));
  }
  return true;
}

int zov_cButton::OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) {
  switch (code) {
    case ZOV_MSG_ZONE_ENTERED:
      OnPress();
      return 1;
    case ZOV_MSG_ZONE_LEFT:
      OnRelease();
      return 1;
    case ZOV_MSG_BUTTON_HOVER:
      OnHoverEnter();
      return 1;
    case ZOV_MSG_BUTTON_LEFT:
      OnHoverLeave();
      return 1;
    case ZOV_MSG_BUTTON:
      OnClick();
      return 1;
    case ZOV_MSG_DRAG:
      OnDrag(zov_IntOf(b), zov_IntOf(c));
      return 1;
    case ZOV_MSG_BEFORE_CLICK:
      OnNotify42();
      return 1;
    case ZOV_MSG_HIT_RECT:
      OnMessage46(a);
      return 1;
    default:
      return zov_c2DItemEx::OnMessage(code, a, b, c);
  }
}

void zov_cButton::ApplyScale(const float scale[2]) {
  if (m_RenderNode) m_RenderNode->SetScale(scale[0], scale[1]);
}

void zov_cButton::OnPress() {
  // The bit stops the sound and the scale change as well as the notice.
  if (m_NotifyMask & ZOV_NOTIFY_NO_PRESS) return;
  if (m_PressSound != -1) core_SoundPlay(m_PressSound & 0xFFFF, 0, 128, 255, 0);
  ApplyScale(m_PressedScale);
  SendToParent(ZOV_MSG_ZONE_ENTERED, zov_WordOf(this), 0, 0);
}

void zov_cButton::OnRelease() {
  if (m_NotifyMask & ZOV_NOTIFY_NO_RELEASE) return;
  ApplyScale(m_NormalScale);
  SendToParent(ZOV_MSG_ZONE_LEFT, zov_WordOf(this), 0, 0);
}

void zov_cButton::OnHoverEnter() {
  if (m_NotifyMask & ZOV_NOTIFY_NO_HOVER_ENTER) return;
  Highlight(true);
  SendToParent(ZOV_MSG_BUTTON_HOVER, zov_WordOf(this), 0, 0);
}

void zov_cButton::OnHoverLeave() {
  if (m_NotifyMask & ZOV_NOTIFY_NO_HOVER_LEAVE) return;
  Highlight(false);
  SendToParent(ZOV_MSG_BUTTON_LEFT, zov_WordOf(this), 0, 0);
}

void zov_cButton::OnClick() {
  // A click ends the highlight without sending ZOV_MSG_BUTTON_LEFT. The hover-leave bit keeps the
  // highlight on but does not hold back the click notice.
  if (!(m_NotifyMask & ZOV_NOTIFY_NO_HOVER_LEAVE)) Highlight(false);
  if (!(m_NotifyMask & ZOV_NOTIFY_NO_CLICK)) SendToParent(ZOV_MSG_BUTTON, zov_WordOf(this), 0, 0);
}

void zov_cButton::OnDrag(int32_t x, int32_t y) {
  // Moving and reporting are independent of each other; the notice carries zeros and not the
  // position.
  if ((m_Behaviour & ZOV_BUTTON_DRAGGABLE) && m_RenderNode)
    m_RenderNode->SetPos(static_cast<float>(x), static_cast<float>(y));
  if (m_NotifyMask & ZOV_NOTIFY_DRAG) SendToParent(ZOV_MSG_DRAG, zov_WordOf(this), 0, 0);
}

void zov_cButton::OnNotify42() {
  if (m_NotifyMask & ZOV_NOTIFY_BEFORE_CLICK) SendToParent(ZOV_MSG_BEFORE_CLICK, zov_WordOf(this), 0, 0);
}

void zov_cButton::OnMessage46(zov_MsgWord rect) {
  // Without a zone there is no rectangle to move.
  if (m_Input) m_Input->SetHitRect(zov_ObjectOf<const float>(rect));
}

void zov_cButton::SetScales(float pressedX, float pressedY, float hoverX, float hoverY) {
  if (m_RenderNode) {
    // The current scale becomes the normal one, so call this while the button is at rest: during a
    // press it would store the pressed scale.
    m_NormalScale[0] = m_RenderNode->GetScaleX();
    m_NormalScale[1] = m_RenderNode->GetScaleY();
  }
  m_PressedScale[0] = pressedX;
  m_PressedScale[1] = pressedY;
  m_HoverScale[0] = hoverX;
  m_HoverScale[1] = hoverY;
}

void zov_cButton::Highlight(bool on) {
  // A type of "Play" plays "PlayOn" and "PlayOff"; an empty type plays no animation.
  if (m_ButType.Length() > 0) {
    const std::string name = std::string(m_ButType.Text()) + (on ? "On" : "Off");
    PlayAnimation(name.c_str());
  }
  if (on) {
    if (m_HoverSound != -1) core_SoundPlay(m_HoverSound & 0xFFFF, 0, 128, 255, 0);
    ApplyScale(m_HoverScale);
  } else {
    ApplyScale(m_NormalScale);
  }
}
