// The on-screen keyboard's items: the shared keyboard "GameKeyboard"
// (VivarGameKeyboard, a black backdrop and the 32 keys of kVivarKeyboard)
// and each key (VivarKeyboardKey: its sprite, letter and symbol captions).
// A click types through vivar_KeyClick (keyboard_keys.h). Main thread only.
#pragma once
#include "game/widgets/keyboard_keys.h"
#include "scene/input/button.h"

class VivarKeyboardKey : public zov_cButton {
 public:
  VivarKeyboardKey(zov_cCreator* c, const char* n, const core_cParam* p);
  // Frame 1 while pressed (or, for the shift key, while the shift is on).
  int Update() override;
  bool Create(int restart) override;
  void OnClick() override;
  void SetFrame(int32_t n);
  const VivarKeyState& GetKey() const { return m_Key; }

 private:
  zov_cTask* m_Sprite;
  zov_cTask* m_Letter;
  zov_cTask* m_Symbol;
  VivarKeyState m_Key;
};

class VivarGameKeyboard : public zov_cButton {
 public:
  VivarGameKeyboard(zov_cCreator* c, const char* n, const core_cParam* p);
  int Update() override { return 1; }
  bool Create(int restart) override;
  void OnClick() override;
  VivarKeyboardKey* GetKeyItem(int i) const { return i >= 0 && i < VivarKeyboardKeyCount ? m_Keys[i] : nullptr; }

 private:
  zov_cTask* m_Background;
  VivarKeyboardKey* m_Keys[VivarKeyboardKeyCount];
};
