/*
 * Builds the language screen, moves its items for landscape and turns a button press into a change
 * of language. Create makes the items, Update places them, OnButton tells them apart by pointer
 * and Stop destroys them. The ways out all switch to "MenuPrincipal": Escape and the quit button
 * first retry a failed save and then leave whatever comes of it, while a choice leaves only when
 * saveNotice accepts the save's result.
 */
#include "menus/language/menu_language.h"

#include <string>

#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/project/item_access.h"
#include "game/project/menu_places.h"
#include "game/project/screen_places.h"
#include "game/widgets/vivar_widgets.h"
#include "menus/common/screen_items.h"
#include "platform/input/key_set.h"
#include "platform/window/glfw.h"
#include "scene/device/fade_words.h"

zov_cCreatorOf<MenuLanguage> g_MenuLanguageCreator("MenuLanguage");

uint8_t g_LanguageLeaving = 0;

namespace {
// Held in a function static, so it is built on first use. The setter writes through the returned
// reference, and a null base there brings "Dico" back.
std::string& DicoBase() {
  static std::string base = "Dico";
  return base;
}
}  // namespace

void menus_SetDicoBase(const char* base) { DicoBase() = base ? base : "Dico"; }

void MenuLanguage::ShowCaptions() {
  menus_SetText(title, kMenuLanguageTitleKey);
  // The member is a plain zov_cTask, so the cast finds the caption, and a null or other item is
  // passed over. The language buttons are not touched here.
  if (auto* quit = dynamic_cast<VivarCaptionButton*>(quitButton)) quit->SetText(kMenuLanguageQuitKey);
}

MenuLanguage::MenuLanguage(zov_cCreator* creator, const char* name, const core_cParam* params)
    : MenuBase(creator, name, params), logo(nullptr), languageButtons{}, title(nullptr), quitButton(nullptr) {}

bool MenuLanguage::Create(int restart) {
  g_FadeEnabled = 1;
  MenuBase::Create(restart);
  menus_ClearViewFlag();
  logo = menus_MakeLogo(this);
  for (int i = 0; i < MenuLanguageButtons; ++i) {
    const MenuLanguageButton& b = kMenuLanguageButtons[i];
    // The index kept here is also the row in kMenuLanguageButtons, which is how OnButton gets from
    // a pressed item to its language.
    languageButtons[i] =
        menus_MakeMainButton(this, "Format", b.text, VivarScreenCentreX, static_cast<float>(b.portraitY));
    gui_SetItemNodeActive(languageButtons[i], 1);
  }
  title = menus_MakeText(this, "Titre", "fira", VivarLanguageTitle[0].x, VivarLanguageTitle[0].y, 4.0f,
                         kMenuLanguageTitleKey);
  gui_SetItemNodeActive(title, 0);
  menus_FlipY(title, true);
  quitButton = menus_MakeMainButton(this, "Quitter", kMenuLanguageQuitKey, VivarScreenCentreX,
                                    VivarPortraitPlaces.columnFootY);
  g_LanguageLeaving = 0;
  return true;
}

int MenuLanguage::Update() {
  g_VivarChat.Poll();
  // The flag lets Escape start the switch once, even if Update runs again before the screen is
  // gone. Create clears it for the next showing.
  if (vrKeyReleased(GLFW_KEY_ESC) && !g_LanguageLeaving) {
    g_LanguageLeaving = 1;
    saveNotice.RetryIfFailed();
    menus_SwitchTo(this, "MenuPrincipal");
  }
  saveNotice.TellUntold(this, kSaveNoticePlace);
  saveNotice.Place(kSaveNoticePlace);
  // Create uses the portrait places, so in landscape the title, the languages and the way out are
  // moved here on every frame.
  if (g_VivarContext.landscape) {
    gui_SetItemPosition(title, VivarLanguageTitle[1].x, VivarLanguageTitle[1].y);
    for (int i = 0; i < MenuLanguageButtons; ++i)
      gui_SetItemPosition(languageButtons[i], VivarScreenCentreX,
                          static_cast<float>(kMenuLanguageButtons[i].landscapeY));
    gui_SetItemPosition(quitButton, VivarScreenCentreX, VivarLandscapePlaces.columnFootY);
    gui_SetItemActive(quitButton, 0);
  } else {
    gui_SetItemPosition(title, VivarLanguageTitle[0].x, VivarLanguageTitle[0].y);
    gui_SetItemPosition(quitButton, VivarScreenCentreX, VivarPortraitPlaces.columnFootY);
  }
  return MenuBase::Update();
}

int MenuLanguage::OnButton(zov_cTask* button) {
  if (!button) return 1;
  if (button == quitButton) {
    saveNotice.RetryIfFailed();
    menus_SwitchTo(this, "MenuPrincipal");
    return 1;
  }
  for (int i = 0; i < MenuLanguageButtons; ++i) {
    if (button != languageButtons[i]) continue;
    // The dictionary is loaded before the switch: the next screen speaks it.
    // A save that fails is told (in the new language) and the screen stays,
    // its own words in that language too; the next choice, or the way out,
    // tries again and goes on.
    int saved = 0;
    menus_ChooseLanguage(kMenuLanguageButtons[i].language, DicoBase().c_str(), &saved);
    // Only the save's code decides between leaving and staying; whether the dictionary loaded is
    // not asked here.
    if (saveNotice.ResultOrStay(this, kSaveNoticePlace, saved))
      menus_SwitchTo(this, "MenuPrincipal");
    else
      ShowCaptions();
    break;
  }
  return 1;
}

void MenuLanguage::Stop() {
  // Addresses of the members, not their values, so that each pointer is nulled once its item is
  // destroyed. An item added to Create needs an entry here too.
  zov_cTask** items[] = {&logo,
                         &languageButtons[0],
                         &languageButtons[1],
                         &languageButtons[2],
                         &languageButtons[3],
                         &languageButtons[4],
                         &languageButtons[5],
                         &title,
                         &quitButton};
  for (zov_cTask** item : items) {
    gui_DestroyChildItem(this, *item);
    *item = nullptr;
  }
  saveNotice.Release(this);
  MenuBase::Stop();
}
