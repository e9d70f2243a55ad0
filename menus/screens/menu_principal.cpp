/*
 * Builds the main menu and turns its button presses into links or screen changes. Create makes the
 * items, Update shows, hides and places them every frame, and OnButton hands the pressed button's
 * name and a snapshot of the program's state to menus_MainMenuAction, then carries out the action
 * it returns. One button index ties m_Buttons, kNames and the place tables together, so their
 * orders must agree. m_Save works beside this: Update deals with a save whose failure was not yet
 * told, and the paths that leave the menu retry a failed one.
 */
#include "menus/screens/menu_principal.h"

#include <cstdio>
#include <cstring>

#include "core/framework/platform_services.h"
#include "core/framework/system_info.h"
#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/context/vivar_language.h"
#include "game/netsync/net_service.h"
#include "game/project/item_access.h"
#include "game/project/menu_places.h"
#include "game/project/screen_places.h"
#include "game/project/service_texts.h"
#include "game/project/vivar_project.h"
#include "game/stats/player_stats.h"
#include "menus/connect/connect_state.h"
#include "menus/principal/main_menu_buttons.h"
#include "menus/screens/screen_kit.h"
#include "render/vadurov.h"
#include "scene/device/fade_words.h"
#include "scene/text/text_item.h"

namespace {
// Lengths in calls of Update, not in seconds, so the real pace follows the frame rate.
enum { BlinkFrames = 16, TextFrames = 512 };
// Indexed by the button enum of the class and passed to menus_MainMenuAction, so a new button
// needs its name at the same position: Wiki is 5 and kNames[5] is "Wiki".
const char* const kNames[] = {"Joindre", "Create", "Options", "Saved", "Home", "Wiki",
                              "Forum",   "Thumb",  "Donate",  "Android", "IOS", "NEW"};
const uint32_t kAdFeatures = 0x4 | 0x2 | 0x4000 | 0x40000 | 0x40 | 0x1000;

void ClickCallback(int) { VivarCountAdClick(); }
}  // namespace

MenuPrincipal::MenuPrincipal(zov_cCreator* creator, const char* name, const core_cParam* params)
    : MenuBase(creator, name, params),
      m_Buttons(), m_Logo(nullptr), m_PartText(nullptr), m_VersionText(nullptr), m_Backdrop(nullptr),
      m_BlinkState(0), m_BlinkCounter(BlinkFrames), m_TextState(0), m_TextCounter(TextFrames) {}

bool MenuPrincipal::Create(int restart) {
  // A negative handle means no shared texture is held. Resetting it to -1 after the release keeps
  // the next screen that makes this check from releasing the same texture again.
  if (g_SharedTexture >= 0) vadurov_ReleaseTexture(g_SharedTexture);
  g_SharedTexture = -1;
  std::printf("Menu Principal\n");
  std::fflush(stdout);
  // The keyboard is a global item that the nickname screen turns on and does not turn off in its
  // Stop, so it is put away here.
  if (g_GameKeyboard) gui_SetItemActive(g_GameKeyboard, 0);
  MenuBase::Create(restart);
  g_FadeEnabled = 1;
  menus_SetMainViewFlag(0);
  // A restart ends here: building again would overwrite the item pointers that Stop needs for the
  // release.
  if (restart) return true;
  // This is a substring test, so "no" anywhere in g_AdMode selects the disabling branch. The bit
  // 0x1 is added when enabling and left alone when disabling.
  if (std::strstr(g_AdMode, "no")) doDivivivizDisableFeatures(kAdFeatures);
  else doDivivivizEnableFeatures(kAdFeatures | 0x1);

  m_Backdrop = menus_MakeBackdrop(this);
  m_Logo = menus_MakeSprite(this, "Logo", "logo", VivarMainLogo.x, VivarMainLogo.y, 5.6f, 5.8f, true);
  // Row 0 holds the portrait heights, row 1 the landscape ones that Update applies; both are
  // indexed by the button enum.
  const float* columnY = VivarMainButtonY[0];
  m_Buttons[Joindre] =
      menus_MakeTextButton(this, "VivarMainButton", "Joindre", "TR005", VivarScreenCentreX, columnY[Joindre]);
  m_Buttons[Create_] =
      menus_MakeTextButton(this, "VivarMainButton", "Create", "TR003", VivarScreenCentreX, columnY[Create_]);
  m_Buttons[Options] =
      menus_MakeTextButton(this, "VivarMainButton", "Options", "TR119", VivarScreenCentreX, columnY[Options]);
  m_Buttons[Saved] =
      menus_MakeTextButton(this, "VivarMainButton", "Saved", "TR145", VivarScreenCentreX, columnY[Saved]);
  // Hidden until Update has counted the saved game's players.
  if (m_Buttons[Saved]) gui_SetItemActive(m_Buttons[Saved], 0);
  m_Buttons[Home] = menus_MakeIconButton(this, "Home", "home", VivarMainCreateHome.x, VivarMainCreateHome.y);
  m_Buttons[Forum] =
      menus_MakeIconButton(this, "Forum", "Button_forum", VivarMainCreateForum.x, VivarMainCreateForum.y);
  m_Buttons[Donate] = menus_MakeIconButton(this, "Donate", "paypal", VivarMainCreateDonate.x, VivarMainCreateDonate.y);
  m_Buttons[Android] =
      menus_MakeIconButton(this, "Android", "android", VivarMainCreateAndroid.x, VivarMainCreateAndroid.y);
  m_Buttons[IOS] = menus_MakeIconButton(this, "IOS", "ios", VivarMainCreateIos.x, VivarMainCreateIos.y);
  m_Buttons[Thumb] = menus_MakeIconButton(this, "Thumb", "thumbup", VivarMainCreateThumb.x, VivarMainCreateThumb.y);
  if (m_Buttons[Thumb]) gui_SetItemActive(m_Buttons[Thumb], 0);
  m_Buttons[Wiki] = menus_MakeIconButton(this, "Wiki", "wikipedia", VivarMainCreateWiki.x, VivarMainCreateWiki.y);
  m_Buttons[New] = menus_MakeIconButton(this, "NEW", "new", VivarMainCreateNew.x, VivarMainCreateNew.y);
  if (m_Buttons[New]) gui_SetItemActive(m_Buttons[New], 0);
  m_PartText = menus_MakeFiraText(this, "PartText", VivarScreenCentreX, VivarMainPartTextY, 2.8f, 2, 2, nullptr);
  if (m_PartText) {
    m_PartText->SetZoneSize(2800, 1500);
    menus_ShowText(m_PartText, "TR107");
  }
  m_VersionText = menus_MakeFiraText(this, "VersionText", VivarMainCreateVersionText.x, VivarMainCreateVersionText.y,
                                     1.8f, 1, 2, nullptr);
  if (m_VersionText) {
    m_VersionText->SetZoneSize(800, 4500);
    menus_ShowText(m_VersionText, "TR118");
  }
  m_BlinkState = 0;
  m_BlinkCounter = BlinkFrames;
  m_TextState = 0;
  m_TextCounter = TextFrames;
  doDivivivizSetClickCallback(&ClickCallback);
  return true;
}

int MenuPrincipal::Update() {
  g_VivarChat.Poll();
  // The retry has to come before the quit request, as it is the last chance for a failed save to
  // reach the store.
  if (menus_KeyReleased(MenuKeyEscapeCode)) {
    m_Save.RetryIfFailed();
    menus_QuitProgram();
  }
  // A save no screen stayed to tell is tried once per visit, also when it
  // fails while the menu is shown (a rankings fetch left behind); a failure
  // stays shown and the way out tries once more.
  m_Save.TellUntold(this, kSaveNoticePlace);
  m_Save.Place(kSaveNoticePlace);
  // The counter starts at 16 and reaches 0 on the 16th call, which reloads it and flips the state
  // between 0 and 1. A full on and off cycle therefore takes 32 frames.
  if (--m_BlinkCounter < 1) {
    m_BlinkCounter = BlinkFrames;
    m_BlinkState ^= 1;
  }
  // Works like the blink above: each of the two texts stays for 512 frames, and TR107, shown by
  // Create, comes first.
  if (--m_TextCounter < 1) {
    m_TextCounter = TextFrames;
    m_TextState ^= 1;
    menus_ShowText(m_PartText, m_TextState ? "TR186" : "TR107");
  }
  if (m_VersionText) gui_SetItemNodeActive(m_VersionText, menus_VersionTextShown(m_BlinkState, g_ServiceVersion2));
  if (m_Buttons[New]) gui_SetItemActive(m_Buttons[New], 0);
  // Asked again each frame, so the button follows the context while the menu is open. Exactly four
  // saved players make a game that can be resumed; three leave the button hidden.
  if (m_Buttons[Saved]) gui_SetItemActive(m_Buttons[Saved], vivar_ContextSavedGameCount(g_VivarContext) == 4);

  const bool landscape = menus_Landscape();
  const int o = landscape ? 1 : 0;
  // The icons are the buttons from Home to New, 12 - 4 = 8 of them, and the loop below reads
  // VivarMainIconX[i - Home]. An added icon without a place stops the build instead of reading
  // past the table.
  static_assert(ButtonCount - Home == sizeof VivarMainIconX / sizeof VivarMainIconX[0], "one place per icon");
  for (int i = Home; i < ButtonCount; ++i)
    if (m_Buttons[i]) gui_SetItemPosition(m_Buttons[i], VivarMainIconX[i - Home], VivarMainIconRowY[o]);
  if (m_VersionText) gui_SetItemPosition(m_VersionText, VivarMainVersionText[o].x, VivarMainVersionText[o].y);
  if (landscape) {
    if (m_Logo) gui_SetItemPosition(m_Logo, VivarScreenCentreX, VivarMainLandscapeLogoY);
    for (int i = Joindre; i <= Saved; ++i)
      if (m_Buttons[i]) gui_SetItemPosition(m_Buttons[i], VivarScreenCentreX, VivarMainButtonY[1][i]);
  }
  return MenuBase::Update();
}

// Finds the button by comparing pointers, gathers what the decision depends on, and carries out
// the action returned. An unknown button changes nothing.
int MenuPrincipal::OnButton(zov_cTask* button) {
  int index = -1;
  // The null test matters because an item that could not be made leaves a null entry, which a null
  // button would otherwise match.
  for (int i = 0; i < ButtonCount; ++i)
    if (button && button == m_Buttons[i]) index = i;
  if (index < 0) return 1;
  vrSystemInfo info{};
  vrGetSystemInfo(&info);
  // The state is read afresh at each press, so a network lost or a support click counted since
  // Create is taken into account.
  MenuMainState state{};
  state.clicked = static_cast<int>(g_AdClicked[1]);
  state.networkAvailable = doDivivivizIsNetworkAvailable() != 0;
  state.savedPlayers = static_cast<int>(vivar_ContextSavedGameCount(g_VivarContext));
  state.systemLanguage = vivar_SystemLanguageFromLocale(info.language);
  state.webSite = g_WebSiteLink;
  state.androidStore = g_StoreLink[0];
  state.iosStore = g_StoreLink[1];
  state.donate = g_DonateLink;
  MenuAction action = menus_MainMenuAction(kNames[index], state);
  if (action.bip) menus_Bip();
  if (action.kind == MenuActionOpenLink) {
    menus_OpenActionLink(action);
  } else if (action.kind == MenuActionSwitch) {
    // An action carries up to two whole numbers and one text for the next screen; a null name
    // means that the parameter is absent and is not set.
    core_cParam params;
    if (action.intName) menu_ParamSetInt(params, action.intName, action.intValue);
    if (action.textName) params.SetField(action.textName, action.textValue);
    if (action.intName2) menu_ParamSetInt(params, action.intName2, action.intValue2);
    // Done for a switch but not for a link, since opening a link leaves this menu running and its
    // notice in place.
    m_Save.RetryIfFailed();
    menus_GoTo(this, action.target, &params);
  }
  return 1;
}

// The items and the notice are released through this screen, so they go before MenuBase::Stop.
void MenuPrincipal::Stop() {
  for (zov_cTask*& b : m_Buttons) menus_Release(this, &b);
  menus_Release(this, &m_Logo);
  menus_ReleaseAs(this, &m_PartText);
  menus_ReleaseAs(this, &m_VersionText);
  menus_Release(this, &m_Backdrop);
  m_Save.Release(this);
  MenuBase::Stop();
}
