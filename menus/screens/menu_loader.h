// "MenuLoader": the loading picture for 100 frames, then the main menu,
// the nickname screen or the new-version screen by the login's rule. The
// direct database hooks answer "not connected" here. Main thread only.
#pragma once
#include "game/project/menu_base.h"

class MenuLoader : public MenuBase {
 public:
  MenuLoader(zov_cCreator* creator, const char* name, const core_cParam* params);
  int Update() override;
  bool Create(int restart) override;
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    return MenuBase::OnMessage(code, a, b, c);
  }
  int32_t Countdown() const { return m_Countdown; }

 private:
  int32_t m_Countdown;
};

// Where the loader goes: "MenuPrincipal" or "MenuPseudo" without a new
// version, "MenuVersion" ("Error" 0 with a link, 1 without) otherwise.
struct MenuSwitch;
MenuSwitch menus_LoaderTarget(bool newVersion, bool webSiteKnown, bool nicknameUnset);
