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
enum { BlinkFrames = 16, TextFrames = 512 };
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
  if (g_SharedTexture >= 0) vadurov_ReleaseTexture(g_SharedTexture);
  g_SharedTexture = -1;
  std::printf("Menu Principal\n");
  std::fflush(stdout);
  if (g_GameKeyboard) gui_SetItemActive(g_GameKeyboard, 0);
  MenuBase::Create(restart);
  g_FadeEnabled = 1;
  menus_SetMainViewFlag(0);
  if (restart) return true;
  if (std::strstr(g_AdMode, "no")) doDivivivizDisableFeatures(kAdFeatures);
  else doDivivivizEnableFeatures(kAdFeatures | 0x1);

  m_Backdrop = menus_MakeBackdrop(this);
  m_Logo = menus_MakeSprite(this, "Logo", "logo", VivarScreenCentreX, 585.142883f, 5.6f, 5.8f, true);
  m_Buttons[Joindre] = menus_MakeTextButton(this, "VivarMainButton", "Joindre", "TR005", VivarScreenCentreX, 1248.0f);
  m_Buttons[Create_] = menus_MakeTextButton(this, "VivarMainButton", "Create", "TR003", VivarScreenCentreX, 1848.0f);
  m_Buttons[Options] = menus_MakeTextButton(this, "VivarMainButton", "Options", "TR119", VivarScreenCentreX, 2448.0f);
  m_Buttons[Saved] = menus_MakeTextButton(this, "VivarMainButton", "Saved", "TR145", VivarScreenCentreX, 3048.0f);
  if (m_Buttons[Saved]) gui_SetItemActive(m_Buttons[Saved], 0);
  m_Buttons[Home] = menus_MakeIconButton(this, "Home", "home", 88.0f, 3540.0f);
  m_Buttons[Forum] = menus_MakeIconButton(this, "Forum", "Button_forum", 1024.0f, 3540.0f);
  m_Buttons[Donate] = menus_MakeIconButton(this, "Donate", "paypal", 2048.0f, 3540.0f);
  m_Buttons[Android] = menus_MakeIconButton(this, "Android", "android", 2016.0f, 3540.0f);
  m_Buttons[IOS] = menus_MakeIconButton(this, "IOS", "ios", 576.0f, 3540.0f);
  m_Buttons[Thumb] = menus_MakeIconButton(this, "Thumb", "thumbup", 0.0f, 0.0f);
  if (m_Buttons[Thumb]) gui_SetItemActive(m_Buttons[Thumb], 0);
  m_Buttons[Wiki] = menus_MakeIconButton(this, "Wiki", "wikipedia", 2896.0f, 3540.0f);
  m_Buttons[New] = menus_MakeIconButton(this, "NEW", "new", 576.0f, 3536.0f);
  if (m_Buttons[New]) gui_SetItemActive(m_Buttons[New], 0);
  m_PartText = menus_MakeFiraText(this, "PartText", VivarScreenCentreX, 3796.0f, 2.8f, 2, 2, nullptr);
  if (m_PartText) {
    m_PartText->SetZoneSize(2800, 1500);
    menus_ShowText(m_PartText, "TR107");
  }
  m_VersionText = menus_MakeFiraText(this, "VersionText", 2312.0f, 800.0f, 1.8f, 1, 2, nullptr);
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
  if (menus_KeyReleased(MenuKeyEscapeCode)) menus_QuitProgram();
  if (--m_BlinkCounter < 1) {
    m_BlinkCounter = BlinkFrames;
    m_BlinkState ^= 1;
  }
  if (--m_TextCounter < 1) {
    m_TextCounter = TextFrames;
    m_TextState ^= 1;
    menus_ShowText(m_PartText, m_TextState ? "TR186" : "TR107");
  }
  if (m_VersionText) gui_SetItemNodeActive(m_VersionText, menus_VersionTextShown(m_BlinkState, g_ServiceVersion2));
  if (m_Buttons[New]) gui_SetItemActive(m_Buttons[New], 0);
  if (m_Buttons[Saved]) gui_SetItemActive(m_Buttons[Saved], vivar_ContextSavedGameCount(g_VivarContext) == 4);

  const bool landscape = menus_Landscape();
  const float rowY = landscape ? 3310.0f : 3540.0f;
  const float rowX[ButtonCount] = {0, 0, 0, 0, 176.0f, 2896.0f, 1024.0f, 2048.0f, 2048.0f, 2496.0f, 576.0f, 1024.0f};
  for (int i = Home; i < ButtonCount; ++i)
    if (m_Buttons[i]) gui_SetItemPosition(m_Buttons[i], rowX[i], rowY);
  if (m_VersionText) {
    if (landscape) gui_SetItemPosition(m_VersionText, 2792.0f, 1120.0f);
    else gui_SetItemPosition(m_VersionText, 2712.0f, 800.0f);
  }
  if (landscape) {
    if (m_Logo) gui_SetItemPosition(m_Logo, VivarScreenCentreX, 854.0f);
    const float y[4] = {1498.0f, 1978.0f, 2458.0f, 2938.0f};
    for (int i = Joindre; i <= Saved; ++i)
      if (m_Buttons[i]) gui_SetItemPosition(m_Buttons[i], VivarScreenCentreX, y[i]);
  }
  return MenuBase::Update();
}

int MenuPrincipal::OnButton(zov_cTask* button) {
  int index = -1;
  for (int i = 0; i < ButtonCount; ++i)
    if (button && button == m_Buttons[i]) index = i;
  if (index < 0) return 1;
  vrSystemInfo info{};
  vrGetSystemInfo(&info);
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
    core_cParam params;
    if (action.intName) menu_ParamSetInt(params, action.intName, action.intValue);
    if (action.textName) params.SetField(action.textName, action.textValue);
    if (action.intName2) menu_ParamSetInt(params, action.intName2, action.intValue2);
    menus_GoTo(this, action.target, &params);
  }
  return 1;
}

void MenuPrincipal::Stop() {
  for (zov_cTask*& b : m_Buttons) menus_Release(this, &b);
  menus_Release(this, &m_Logo);
  menus_ReleaseAs(this, &m_PartText);
  menus_ReleaseAs(this, &m_VersionText);
  menus_Release(this, &m_Backdrop);
  MenuBase::Stop();
}
