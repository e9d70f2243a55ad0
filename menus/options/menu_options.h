// "MenuOptions" (nickname, rankings, language, table settings, manuals) and
// "MenuManualOptions" (the two tutorial manuals): button screens that go
// back to "MenuPrincipal" with "Quitter" or Escape (once). The buttons'
// places follow the orientation every frame. Main thread.
#pragma once
#include <cstdint>

#include "game/project/menu_base.h"
#include "scene/task/creator.h"

extern uint8_t g_OptionsLeaving;
extern uint8_t g_ManualOptionsLeaving;

class MenuOptions : public MenuBase {
 public:
  MenuOptions(zov_cCreator* creator, const char* name, const core_cParam* params);
  bool Create(int restart) override;
  int Update() override;
  void Stop() override;
  int OnKeyPressed(zov_MsgWord) override { return 1; }
  int OnButton(zov_cTask* button) override;
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    return MenuBase::OnMessage(code, a, b, c);
  }

  zov_cTask* logo;
  zov_cTask* buttons[5];  // "Pseudo", "Classement", "Screen", "Parameters", "Tuto"
  zov_cTask* title;
  zov_cTask* quitButton;
};

class MenuManualOptions : public MenuBase {
 public:
  MenuManualOptions(zov_cCreator* creator, const char* name, const core_cParam* params);
  bool Create(int restart) override;
  int Update() override;
  void Stop() override;
  int OnKeyPressed(zov_MsgWord) override { return 1; }
  int OnButton(zov_cTask* button) override;
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    return MenuBase::OnMessage(code, a, b, c);
  }

  zov_cTask* logo;
  zov_cTask* buttons[2];  // "Pseudo" (manual 0), "Classement" (manual 1)
  zov_cTask* title;
  zov_cTask* quitButton;
};

extern zov_cCreatorOf<MenuOptions> g_MenuOptionsCreator;
extern zov_cCreatorOf<MenuManualOptions> g_MenuManualOptionsCreator;
