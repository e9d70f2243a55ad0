// "MenuLanguage": six language buttons; a choice stores the language, loads
// its dictionary at once, saves the context and returns to the main menu.
// A save that fails is shown (the screen's own words in the new language
// like it) and keeps the screen; the next choice or way out tries again and
// goes on, handing a failure that stays to the main menu. A save another
// screen left untold is tried and told here too. In landscape "Quitter" is hidden and Escape
// is the way back (once). Main thread.
#pragma once
#include <cstdint>

#include "game/project/menu_base.h"
#include "menus/common/save_notice.h"
#include "menus/language/language_choice.h"
#include "scene/task/creator.h"

extern uint8_t g_LanguageLeaving;

// The screen's own words: its title and its way out.
inline constexpr const char* kMenuLanguageTitleKey = "TR150";
inline constexpr const char* kMenuLanguageQuitKey = "TR006";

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

 private:
  // Shows the title and the way out in the dictionary's language (after a
  // choice that stays, so that they speak as its notice does).
  void ShowCaptions();
};

// The dictionary's base name the screen loads ("Dico"; tests point it
// elsewhere).
void menus_SetDicoBase(const char* base);

extern zov_cCreatorOf<MenuLanguage> g_MenuLanguageCreator;
