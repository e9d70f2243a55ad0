// The button (type name "Button"): an animated item with an input zone
// child named "Input" (made from the button's "TLX", "TLY", "BRX", "BRY";
// it follows the button's position and scale, not its rotation). The
// zone's notices become the button's operations: press (36), release (37),
// hover enter (38) and leave (39), click (40), drag (41), the notice before
// a click (42) and 46, which moves the hit rectangle (a = four floats).
// Each changes the scale or the animation ("ButType" + "On"/"Off"), plays
// the press or hover sound, and tells the parent with the button as a,
// unless the notify mask silences it. Every push, tick and menu button of
// the game derives from it. A button whose zone could not be made keeps
// working without a hit zone. Main thread only.
#pragma once
#include <cstdint>

#include "core/text/engine_string.h"
#include "scene/task_items/item_2d_ex.h"

class zov_c2DInput;

// Notify mask: bits 0 to 4 silence, bits 5 and 6 enable.
enum {
  ZOV_NOTIFY_NO_PRESS = 1 << 0,
  ZOV_NOTIFY_NO_RELEASE = 1 << 1,
  ZOV_NOTIFY_NO_CLICK = 1 << 2,
  ZOV_NOTIFY_NO_HOVER_ENTER = 1 << 3,
  ZOV_NOTIFY_NO_HOVER_LEAVE = 1 << 4,  // also keeps the highlight on a click
  ZOV_NOTIFY_DRAG = 1 << 5,
  ZOV_NOTIFY_BEFORE_CLICK = 1 << 6,
};
// Behaviour flags.
enum { ZOV_BUTTON_DRAGGABLE = 1 << 1 };

class zov_cButton : public zov_c2DItemEx {
 public:
  zov_cButton(zov_cCreator* creator, const char* name, const core_cParam* params);

  // The animated item's Create; with restart 0 the "Input" zone, "ButType"
  // and "Id". True.
  bool Create(int restart) override;
  // 36 to 42 and 46 go to the operations below (each answered 1); the
  // rest to the animated item.
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override;

  virtual void OnPress();                        // 16
  virtual void OnRelease();                      // 17
  virtual void OnHoverEnter();                   // 18
  virtual void OnHoverLeave();                   // 19
  virtual void OnClick();                        // 20
  virtual void OnDrag(int32_t x, int32_t y);     // 21
  virtual void OnNotify42();                     // 22
  virtual void OnMessage46(zov_MsgWord rect);    // 23: four floats, for the zone's SetHitRect

  // The render node's scale now becomes the normal scale.
  void SetScales(float pressedX, float pressedY, float hoverX, float hoverY);
  // "<ButType>On"/"Off" when there is a base name; on: the hover sound and
  // scale, off: the normal scale.
  void Highlight(bool on);

  void SetBehaviour(uint32_t flags) { m_Behaviour = flags; }
  void SetNotifyMask(uint32_t mask) { m_NotifyMask = mask; }
  // Sample numbers in the low 16 bits; -1 for none.
  void SetSounds(int32_t press, int32_t hover) { m_PressSound = press, m_HoverSound = hover; }
  uint32_t GetBehaviour() const { return m_Behaviour; }
  uint32_t GetNotifyMask() const { return m_NotifyMask; }
  zov_c2DInput* GetInput() const { return m_Input; }
  const core_cString& GetButType() const { return m_ButType; }

 protected:
  void ApplyScale(const float scale[2]);

  uint32_t m_Behaviour;
  uint32_t m_NotifyMask;
  uint8_t m_Byte;
  zov_c2DInput* m_Input;
  uint32_t m_Word;
  core_cString m_ButType;
  float m_NormalScale[2], m_PressedScale[2], m_HoverScale[2];
  int32_t m_PressSound;
  int32_t m_HoverSound;
  core_cString m_Label;  // a text of the game's derived buttons
};
