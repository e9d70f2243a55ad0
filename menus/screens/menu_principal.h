// "MenuPrincipal", the main menu: join, create, options and a saved game;
// a row of small buttons opening web pages or the chat; the blinking
// advertising hint and the version notice. Escape ends the program. A save
// no screen stayed to tell (vivar_UntoldSaveFailed) is tried again here and,
// when it still fails, told; each way out tries it once more.
// Main thread only.
#pragma once
#include "game/project/menu_base.h"
#include "menus/common/save_notice.h"

class zov_c2DText;

class MenuPrincipal : public MenuBase {
 public:
  MenuPrincipal(zov_cCreator* creator, const char* name, const core_cParam* params);
  int Update() override;
  bool Create(int restart) override;
  void Stop() override;
  int OnKeyPressed(zov_MsgWord) override { return 1; }
  int OnButton(zov_cTask* button) override;
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    return MenuBase::OnMessage(code, a, b, c);
  }

 private:
  enum { Joindre, Create_, Options, Saved, Home, Wiki, Forum, Thumb, Donate, Android, IOS, New, ButtonCount };
  zov_cTask* m_Buttons[ButtonCount];
  zov_cTask* m_Logo;
  zov_c2DText* m_PartText;
  zov_c2DText* m_VersionText;
  zov_cTask* m_Backdrop;
  int32_t m_BlinkState, m_BlinkCounter, m_TextState, m_TextCounter;
  MenuSaveNotice m_Save;

 public:
  // The notice: in portrait between the logo and the first button, in
  // landscape in the column right of the buttons (the centre column is
  // full in both, the saved game's button included).
  static constexpr MenuNoticePlace kSaveNoticePlace = {850.0f, 2160.0f, 1.2f, 3018.0f, 1000.0f};
  const MenuSaveNotice& SaveNotice() const { return m_Save; }
};
