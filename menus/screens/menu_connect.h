// "MenuConnect", the first screen: the logo and a blinking "connecting"
// text while the login worker runs; then, by the login's result, the
// donation page, the nickname screen, the new-version screen or the error
// screen. Main thread only.
#pragma once
#include "game/project/menu_base.h"

class zov_c2DText;

class MenuConnect : public MenuBase {
 public:
  MenuConnect(zov_cCreator* creator, const char* name, const core_cParam* params);
  int Update() override;
  bool Create(int restart) override;
  void Stop() override;
  int OnButton(zov_cTask* button) override;
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    return MenuBase::OnMessage(code, a, b, c);
  }

 private:
  void ActOnResult();
  zov_cTask* m_Backdrop;
  zov_cTask* m_Logo;
  zov_c2DText* m_Text;
  zov_c2DText* m_Blink;
  zov_cTask* m_Ok;
  int32_t m_BlinkState;
  int32_t m_BlinkCounter;
};

// The login's input from the context, the system and the dictionary.
struct MenuLoginInput;
void menus_FillLoginInput(MenuLoginInput* in);
