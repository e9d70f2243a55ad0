/*
 * Runs two button screens from tables: a row gives a button's item name, text, heights and target,
 * and its index is also the button's index in the screen, with the row after the last of them kept
 * for the quit button. Create builds the items, Update places them again each frame and watches
 * for Escape, OnButton turns a click into a switch of screen, and Stop destroys what Create made.
 */
#include "menus/options/menu_options.h"

#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/project/item_access.h"
#include "game/project/menu_places.h"
#include "menus/common/screen_items.h"
#include "menus/options/options_buttons.h"
#include "platform/input/key_set.h"
#include "platform/window/glfw.h"
#include "scene/device/fade_words.h"

zov_cCreatorOf<MenuOptions> g_MenuOptionsCreator("MenuOptions");
zov_cCreatorOf<MenuManualOptions> g_MenuManualOptionsCreator("MenuManualOptions");

// These flags live outside the screen objects and so outlast them. Each screen's Create must set
// its own back to 0, or Escape would stay dead on the next visit.
uint8_t g_OptionsLeaving = 0;
uint8_t g_ManualOptionsLeaving = 0;

namespace {

// The row's createY only holds until the first Update; from then on the orientation picks the
// height, while x stays the same for both.
void Place(zov_cTask* item, const MenuOptionButton& b, bool landscape) {
  gui_SetItemPosition(item, static_cast<float>(MenuOptionButtonX),
                      static_cast<float>(landscape ? b.landscapeY : b.portraitY));
}

// The click's target from the table; "Page" only for the manual buttons.
void Follow(MenuBase* screen, const MenuOptionButton& b) {
  core_cParam params;
  // A negative page leaves the "Page" field out altogether. Page 0 is a real value and is passed
  // on.
  if (b.page >= 0) menu_ParamSetInt(params, "Page", b.page);
  menus_SwitchTo(screen, b.target, &params);
}

// True for the first Escape released since Create: that one raises the flag, and later ones are
// refused. Clicks neither read nor raise it.
bool EscapeOnce(uint8_t* leaving) {
  if (!vrKeyReleased(GLFW_KEY_ESC) || *leaving) return false;
  *leaving = 1;
  return true;
}

}  // namespace

MenuOptions::MenuOptions(zov_cCreator* creator, const char* name, const core_cParam* params)
    : MenuBase(creator, name, params), logo(nullptr), buttons{}, title(nullptr), quitButton(nullptr) {}

bool MenuOptions::Create(int restart) {
  g_FadeEnabled = 1;
  MenuBase::Create(restart);
  menus_ClearViewFlag();
  logo = menus_MakeLogo(this);
  for (int i = 0; i < 5; ++i) {
    const MenuOptionButton& b = kMenuOptionsButtons[i];
    buttons[i] = menus_MakeMainButton(this, b.item, b.text, MenuOptionButtonX, static_cast<float>(b.createY));
    if (i < 3)
      gui_SetItemNodeActive(buttons[i], 1);
    else
      gui_SetItemActive(buttons[i], 1);
  }
  title = menus_MakeText(this, "Titre", "fira", VivarOptionsCreateTitle.x, VivarOptionsCreateTitle.y, 4.0f, "TR119");
  gui_SetItemNodeActive(title, 1);
  const MenuOptionButton& q = kMenuOptionsButtons[5];
  quitButton = menus_MakeMainButton(this, q.item, q.text, MenuOptionButtonX, static_cast<float>(q.createY));
  g_OptionsLeaving = 0;
  return true;
}

int MenuOptions::Update() {
  g_VivarChat.Poll();
  // The rest of Update still moves the items after this switch, so they have to outlive the call.
  if (EscapeOnce(&g_OptionsLeaving)) menus_SwitchTo(this, "MenuPrincipal");
  bool landscape = g_VivarContext.landscape != 0;
  // Any non-zero landscape value becomes index 1, since the place table is indexed by 0 or 1.
  const VivarPlace& at = VivarOptionsPlacesOf[landscape ? 1 : 0].title;
  gui_SetItemPosition(title, at.x, at.y);
  for (int i = 0; i < 5; ++i) Place(buttons[i], kMenuOptionsButtons[i], landscape);
  Place(quitButton, kMenuOptionsButtons[5], landscape);
  return MenuBase::Update();
}

int MenuOptions::OnButton(zov_cTask* button) {
  // Stop leaves the members null, so without this check a null button would match every one of
  // them. Unknown buttons fall through, and the result is 1 in all cases.
  if (!button) return 1;
  for (int i = 0; i < 5; ++i)
    if (button == buttons[i]) Follow(this, kMenuOptionsButtons[i]);
  if (button == quitButton) Follow(this, kMenuOptionsButtons[5]);
  return 1;
}

void MenuOptions::Stop() {
  // Holds the addresses of the members, so that the loop can clear the member itself once its item
  // is destroyed. An item added in Create needs an entry here too.
  zov_cTask** items[8] = {&logo, &buttons[0], &buttons[1], &buttons[2], &buttons[3], &buttons[4], &title,
                          &quitButton};
  for (zov_cTask** item : items) {
    gui_DestroyChildItem(this, *item);
    *item = nullptr;
  }
  MenuBase::Stop();
}

MenuManualOptions::MenuManualOptions(zov_cCreator* creator, const char* name, const core_cParam* params)
    : MenuBase(creator, name, params), logo(nullptr), buttons{}, title(nullptr), quitButton(nullptr) {}

bool MenuManualOptions::Create(int restart) {
  g_FadeEnabled = 1;
  MenuBase::Create(restart);
  menus_ClearViewFlag();
  logo = menus_MakeLogo(this);
  for (int i = 0; i < 2; ++i) {
    const MenuOptionButton& b = kMenuManualButtons[i];
    buttons[i] = menus_MakeMainButton(this, b.item, b.text, MenuOptionButtonX, static_cast<float>(b.createY));
    gui_SetItemNodeActive(buttons[i], 1);
  }
  // Unlike the other screen, this title starts at a place that depends on the orientation. Update
  // then moves it to the title place both screens share.
  const VivarPlace& created = VivarOptionsPlacesOf[g_VivarContext.landscape ? 1 : 0].manualCreateTitle;
  title = menus_MakeText(this, "Titre", "fira", created.x, created.y, 4.0f, "TR185");
  gui_SetItemNodeActive(title, 1);
  const MenuOptionButton& q = kMenuManualButtons[2];
  quitButton = menus_MakeMainButton(this, q.item, q.text, MenuOptionButtonX, static_cast<float>(q.createY));
  g_ManualOptionsLeaving = 0;
  return true;
}

int MenuManualOptions::Update() {
  g_VivarChat.Poll();
  if (EscapeOnce(&g_ManualOptionsLeaving)) menus_SwitchTo(this, "MenuPrincipal");
  bool landscape = g_VivarContext.landscape != 0;
  const VivarPlace& at = VivarOptionsPlacesOf[landscape ? 1 : 0].title;
  gui_SetItemPosition(title, at.x, at.y);
  for (int i = 0; i < 2; ++i) Place(buttons[i], kMenuManualButtons[i], landscape);
  Place(quitButton, kMenuManualButtons[2], landscape);
  return MenuBase::Update();
}

int MenuManualOptions::OnButton(zov_cTask* button) {
  if (!button) return 1;
  for (int i = 0; i < 2; ++i)
    if (button == buttons[i]) Follow(this, kMenuManualButtons[i]);
  // Row 2 follows the two looped rows, 0 and 1, and belongs to the quit button.
  if (button == quitButton) Follow(this, kMenuManualButtons[2]);
  return 1;
}

void MenuManualOptions::Stop() {
  zov_cTask** items[5] = {&logo, &buttons[0], &buttons[1], &title, &quitButton};
  for (zov_cTask** item : items) {
    gui_DestroyChildItem(this, *item);
    *item = nullptr;
  }
  MenuBase::Stop();
}
