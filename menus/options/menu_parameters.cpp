/*
 * Runs the table settings screen. Clicks change g_VivarContext at once, and the pace text and
 * check boxes are then drawn again from it, so the screen keeps no copy of the settings. The ways
 * to the main menu, the saved game and "MenuConnect" first pass through saveNotice.SaveOrStay,
 * whose false result keeps the player here. Picking a backdrop opens this same screen anew, so
 * that Create reads the new choice.
 */
#include "menus/options/menu_parameters.h"

#include <cstdio>

#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/project/item_access.h"
#include "game/project/menu_places.h"
#include "game/project/screen_places.h"
#include "game/widgets/caption_fit.h"
#include "game/widgets/vivar_widgets.h"
#include "menus/common/screen_items.h"
#include "platform/input/key_set.h"
#include "platform/window/glfw.h"
#include "scene/device/fade_words.h"
#include "scene/resources/dictionary.h"

zov_cCreatorOf<MenuParameters> g_MenuParametersCreator("MenuParameters");

uint8_t g_ParametersLeaving = 0;

namespace {
// Falls back to the key itself, so a text absent from the dictionary shows as "TR144", say, and
// callers never get null for a valid key.
const char* Dico(const char* key) {
  const char* text = core_DicoGetText(key);
  return text ? text : key;
}

void SetTicked(zov_cTask* box, bool on) {
  // The cast gives null for a null box or an item of another class, and the call then does
  // nothing. It works because TickBox creates its children as "VivarTickButton".
  if (VivarTickButton* tick = dynamic_cast<VivarTickButton*>(box)) tick->SetTicked(on ? 1 : 0);
}

// The box starts on frame "0" whatever the setting is; ShowTicks gives it the real state once both
// boxes exist.
zov_cTask* TickBox(MenuBase* screen, const char* name, VivarPlace place) {
  core_cParam params;
  params.SetField("Spr", "bouton_tick");
  params.SetField("Frame", "0");
  zov_cTask* box = screen->CreateChild(name, "VivarTickButton", 1, &params, 1, 0);
  gui_SetItemPosition(box, place.x, place.y);
  gui_SetItemActive(box, 1);
  return box;
}

// A label beside a check box or the pace buttons, justified left and
// centred on its line: smaller or on two lines when a language's words run
// past its room.
zov_cTask* Label(MenuBase* screen, const char* name, VivarPlace place, float room, const char* text) {
  zov_cTask* label = menus_MakeText(screen, name, "fira", place.x, place.y, VivarSettingsLabelScale, text, 0, 2);
  vivar_FitLabelItem(label, place.x, place.y, VivarSettingsLabelScale, room, VivarCheckLabelRoomHeight);
  return label;
}
}  // namespace

MenuParameters::MenuParameters(zov_cCreator* creator, const char* name, const core_cParam* params)
    : MenuBase(creator, name, params), logo(nullptr), title(nullptr), paceText(nullptr), soundLabel(nullptr),
      blinkLabel(nullptr), tileButtons{}, addButton(nullptr), soundTick(nullptr), blinkTick(nullptr),
      subButton(nullptr), savedButton(nullptr), connectButton(nullptr), screenButton(nullptr), quitButton(nullptr) {}

// Needs paceText to exist. The label is fitted again after each change, starting from the full
// label scale, because the new words may need more or less room than the last ones.
void MenuParameters::ShowPace() {
  char text[256];
  menus_PaceText(g_VivarContext, Dico("TR144"), text, sizeof text);
  menus_SetText(paceText, text);
  vivar_FitLabelItem(paceText, VivarSettingsPaceText.x, VivarSettingsPaceText.y, VivarSettingsLabelScale,
                     VivarSettingsPaceRoom, VivarCheckLabelRoomHeight);
}

// Sets both boxes from the context even when only one setting changed, so neither can drift from
// what is stored.
void MenuParameters::ShowTicks() {
  SetTicked(soundTick, menus_SoundBoxTicked(g_VivarContext));
  SetTicked(blinkTick, menus_BlinkBoxTicked(g_VivarContext));
}

bool MenuParameters::Create(int restart) {
  g_FadeEnabled = 1;
  MenuBase::Create(restart);
  menus_ClearViewFlag();
  const VivarBackdrop& current = VivarBackdropOf(g_VivarContext.backdrop);
  // Brings colour parts counted up to 255 into the range 0 to 1: 51 becomes 0.2 and 255 becomes 1.
  // The float divisor keeps the fraction.
  g_FadeColor = {current.fade[0] / 255.0f, current.fade[1] / 255.0f, current.fade[2] / 255.0f};
  logo = menus_MakeLogo(this);
  for (int i = 0; i < MenuBackdropCount; ++i) {
    const MenuBackdrop& b = menus_Backdrop(i);
    tileButtons[i] = menus_MakeSpriteButton(this, b.tileItem, b.tileSprite, static_cast<float>(b.portraitX),
                                            static_cast<float>(b.portraitY));
    gui_SetItemActive(tileButtons[i], 1);
  }
  title = menus_MakeText(this, "Titre", "fira", VivarSettingsCreateTitle.x, VivarSettingsCreateTitle.y, 4.0f, "TR142");
  gui_SetItemNodeActive(title, 1);
  // Made without text, because ShowPace writes and fits it on the next line; the two must stay in
  // this order.
  paceText = menus_MakeText(this, "Text1", "fira", VivarSettingsPaceText.x, VivarSettingsPaceText.y,
                            VivarSettingsLabelScale, nullptr, 0, 2);
  ShowPace();
  soundLabel = Label(this, "Text2", VivarSettingsSoundLabel, VivarSettingsSoundLabelRoom, Dico("TR143"));
  blinkLabel = Label(this, "Text3", VivarSettingsBlinkLabel, VivarSettingsBlinkLabelRoom, Dico("TR210"));
  addButton = menus_MakeSpriteButton(this, "Add", "Button_add", VivarSettingsAddButton.x, VivarSettingsAddButton.y);
  soundTick = TickBox(this, "Tick", VivarSettingsSoundBox);
  blinkTick = TickBox(this, "Clignote", VivarSettingsBlinkBox);
  subButton = menus_MakeSpriteButton(this, "Sub", "Button_moins", VivarSettingsSubButton.x, VivarSettingsSubButton.y);
  gui_SetItemActive(addButton, 1);
  gui_SetItemActive(subButton, 1);
  // Has to come after both TickBox calls, as it sets the boxes they return.
  ShowTicks();
  savedButton = menus_MakeMainButton(this, "Saved", "TR145", VivarScreenCentreX, VivarSettingsCreateHiddenY);
  connectButton = menus_MakeMainButton(this, "Connect", "TR147", VivarScreenCentreX, VivarSettingsCreateHiddenY);
  gui_SetItemActive(savedButton, 0);
  gui_SetItemActive(connectButton, 0);
  screenButton = menus_MakeMainButton(this, "Screen", "TR121", VivarScreenCentreX, VivarSettingsCreateScreenY);
  gui_SetItemNodeActive(screenButton, 1);
  quitButton = menus_MakeMainButton(this, "Quitter", "TR157", VivarScreenCentreX, VivarSettingsCreateQuitY);
  g_ParametersLeaving = 0;
  return true;
}

int MenuParameters::Update() {
  g_VivarChat.Poll();
  if (vrKeyReleased(GLFW_KEY_ESC) && !g_ParametersLeaving) {
    g_ParametersLeaving = 1;
    // A save that fails keeps the screen, and the next Escape tries again.
    if (saveNotice.SaveOrStay(this, kSaveNoticePlace))
      menus_SwitchTo(this, "MenuPrincipal");
    else
      g_ParametersLeaving = 0;
  }
  saveNotice.TellUntold(this, kSaveNoticePlace);
  saveNotice.Place(kSaveNoticePlace);
  // Reduced to 0 or 1 because it serves as an index into the places below.
  const int landscape = g_VivarContext.landscape ? 1 : 0;
  const VivarSettingsPlaces& at = VivarSettingsPlacesOf[landscape];
  gui_SetItemPosition(title, at.title.x, at.title.y);
  if (landscape) {
    for (int i = 0; i < MenuBackdropCount; ++i) {
      const MenuBackdrop& b = menus_Backdrop(i);
      gui_SetItemPosition(tileButtons[i], static_cast<float>(b.landscapeX), static_cast<float>(b.landscapeY));
    }
  }
  gui_SetItemPosition(savedButton, VivarScreenCentreX, at.savedY);
  gui_SetItemPosition(connectButton, VivarScreenCentreX, at.connectY);
  gui_SetItemPosition(screenButton, VivarScreenCentreX, at.screenY);
  gui_SetItemPosition(quitButton, VivarScreenCentreX, VivarScreenPlacesFor(landscape).columnFootY);
  return MenuBase::Update();
}

// Finds the clicked item by comparing pointers, with the backdrop tiles tried last. The null check
// comes first because members cleared by Stop would otherwise match a null button.
int MenuParameters::OnButton(zov_cTask* button) {
  if (!button) return 1;
  if (button == quitButton) {
    if (saveNotice.SaveOrStay(this, kSaveNoticePlace)) menus_SwitchTo(this, "MenuPrincipal");
  } else if (button == screenButton) {
    // Unlike the quit button, this way out does not depend on the save: the retry's outcome is not
    // looked at and the switch follows regardless.
    saveNotice.RetryIfFailed();
    menus_SwitchTo(this, "MenuScreen");
  } else if (button == addButton) {
    // The text is made again only on a true result; otherwise the label stays as it was.
    if (menus_PaceAdd(&g_VivarContext)) ShowPace();
  } else if (button == subButton) {
    if (menus_PaceSub(&g_VivarContext)) ShowPace();
  } else if (button == soundTick) {
    menus_ToggleSound(&g_VivarContext);
    ShowTicks();
  } else if (button == blinkTick) {
    menus_ToggleBlink(&g_VivarContext);
    ShowTicks();
  } else if (button == savedButton) {
    // The order matters: the save is tried before the count is looked at, and a failed save ends
    // the test there. With a count of 3 the save has been tried but the screen stays; only exactly
    // 4 opens the game, as player 0 of session "savedGame".
    if (saveNotice.SaveOrStay(this, kSaveNoticePlace) && vivar_ContextSavedGameCount(g_VivarContext) == 4) {
      core_cParam params;
      params.SetField("SessionID", "savedGame");
      menu_ParamSetInt(params, "Player", 0);
      menus_SwitchTo(this, "MenuGame", &params);
    }
  } else if (button == connectButton) {
    if (saveNotice.SaveOrStay(this, kSaveNoticePlace)) menus_SwitchTo(this, "MenuConnect");
  } else {
    for (int i = 0; i < MenuBackdropCount; ++i) {
      if (button != tileButtons[i]) continue;
      // The tile's index is the backdrop's number, the same one menus_Backdrop takes. It must be
      // stored before the switch, since the reopened screen's Create takes its fade colour from
      // it. Clicking the current backdrop reopens the screen as well.
      g_VivarContext.backdrop = i;
      menus_SwitchTo(this, "MenuParameters");
      break;
    }
  }
  return 1;
}

void MenuParameters::Stop() {
  // The five tiles are written out one by one, so a change of MenuBackdropCount has to be followed
  // here, or a tile would be left undestroyed.
  zov_cTask** items[] = {&logo,           &title,          &paceText,       &soundLabel,     &blinkLabel,
                         &tileButtons[0], &tileButtons[1], &tileButtons[2], &tileButtons[3], &tileButtons[4],
                         &addButton,      &soundTick,      &blinkTick,      &subButton,      &savedButton,
                         &connectButton,  &screenButton,   &quitButton};
  for (zov_cTask** item : items) {
    gui_DestroyChildItem(this, *item);
    *item = nullptr;
  }
  // The notice is not in the list above and is let go separately, while the base class has yet to
  // stop.
  saveNotice.Release(this);
  MenuBase::Stop();
}
