// "MenuLanguage": six language buttons; a choice stores the language, loads
// its dictionary at once, saves the context and returns to the main menu.
// A save that fails is shown and keeps the screen; the next choice or way
// out tries again and goes on. In landscape "Quitter" is hidden and Escape
// is the way back (once). Main thread.
#pragma once
#include <cstdint>

#include "game/project/menu_base.h"
#include "menus/common/save_notice.h"
#include "menus/language/language_choice.h"
#include "scene/task/creator.h"

extern uint8_t g_LanguageLeaving;

class MenuLanguage : public MenuBase {
 public:
  MenuLanguage(zov_cCreator* creator, const char* name, const core_cParam* params);
  bool Create(int restart) override;
  int Update() override;
  void Stop() override;
  int OnKeyPressed(zov_MsgWord) override { return 1; }
  int OnButton(zov_cTask* button) override;
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    return MenuBase::OnMessage(code, a, b, c);
  }

  zov_cTask* logo;
  zov_cTask* languageButtons[MenuLanguageButtons];  // all named "Format"
  zov_cTask* title;
  zov_cTask* quitButton;
  MenuSaveNotice saveNotice;
  // Under the last language, above "Quitter" (hidden in landscape), smaller:
  // in landscape the languages reach near the foot.
  static constexpr MenuNoticePlace kSaveNoticePlace = {3000.0f, 3330.0f, 1.4f};
};

// The dictionary's base name the screen loads ("Dico"; tests point it
// elsewhere).
void menus_SetDicoBase(const char* base);

extern zov_cCreatorOf<MenuLanguage> g_MenuLanguageCreator;
