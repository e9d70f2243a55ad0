// "MenuParameters": the table backdrop (five tiles; a choice rebuilds the
// screen on the new backdrop), the robots' pace, the sound box and the
// blink box. Every change goes to the context at once; the save store is
// written when the player leaves ("Quitter" or Escape, once); a save that
// fails is shown and keeps the screen, and the next way out tries again
// and goes on, handing a failure that stays to the next screen (the main
// menu tells it). A save another screen left untold is tried and told
// here too. "Screen" opens the orientation screen. "Saved" and
// "Connect" stay hidden. Main thread.
#pragma once
#include <cstdint>

#include "game/project/menu_base.h"
#include "menus/common/save_notice.h"
#include "menus/options/table_settings.h"
#include "scene/task/creator.h"

extern uint8_t g_ParametersLeaving;

class MenuParameters : public MenuBase {
 public:
  MenuParameters(zov_cCreator* creator, const char* name, const core_cParam* params);
  bool Create(int restart) override;
  int Update() override;
  void Stop() override;
  int OnKeyPressed(zov_MsgWord) override { return 1; }
  int OnButton(zov_cTask* button) override;
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    return MenuBase::OnMessage(code, a, b, c);
  }

  zov_cTask* logo;
  zov_cTask* title;
  zov_cTask* paceText;
  zov_cTask* soundLabel;
  zov_cTask* blinkLabel;
  zov_cTask* tileButtons[MenuBackdropCount];
  zov_cTask* addButton;
  zov_cTask* soundTick;
  zov_cTask* blinkTick;
  zov_cTask* subButton;
  zov_cTask* savedButton;
  zov_cTask* connectButton;
  zov_cTask* screenButton;
  zov_cTask* quitButton;
  MenuSaveNotice saveNotice;
  // Under the sound and blink boxes, above "Screen".
  static constexpr MenuNoticePlace kSaveNoticePlace = {2200.0f, 2200.0f};

 private:
  void ShowPace();
  void ShowTicks();
};

extern zov_cCreatorOf<MenuParameters> g_MenuParametersCreator;
