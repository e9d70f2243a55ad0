/*
 * Starts the login on a worker and keeps the screen alive until a result is there. Create builds
 * the items, clears the shared g_Connect flags and hands the worker its own input. Update polls
 * g_ConnectDone and, once, lets ActOnResult turn g_ConnectResult into the next screen. A worker
 * that can't start and a press on Ok take the same path: they write a result and raise
 * g_ConnectDone, so the switch is made in Update alone.
 */
#include "menus/screens/menu_connect.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/framework/platform_services.h"
#include "core/framework/system_info.h"
#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/netsync/net_service.h"
#include "game/project/item_access.h"
#include "game/project/menu_places.h"
#include "game/project/screen_places.h"
#include "game/project/service_texts.h"
#include "menus/connect/connect_login.h"
#include "menus/connect/connect_state.h"
#include "menus/screens/screen_kit.h"
#include "platform/window/glfw.h"
#include "scene/device/fade_words.h"
#include "scene/text/text_item.h"

namespace {
enum { BlinkFrames = 16 };
// Advertising features switched by the advertising mode (no effect here).
const uint32_t kAdFeaturesOff = 0x4 | 0x2 | 0x4000 | 0x40000 | 0x40 | 0x1000;
// The same six bits as kAdFeaturesOff plus 0x1, so 0x45047 against 0x45046. A bit added to one set
// normally belongs in the other too.
const uint32_t kAdFeaturesOn = 0x4 | 0x40000 | 0x40 | 0x1000 | 0x2 | 0x4000 | 0x1;

// Closes the old connection before opening a new one, and closes again when Connect reports
// failure.
void ChatReconnect() {
  g_VivarChat.Disconnect();
  if (!g_VivarChat.Connect()) g_VivarChat.Disconnect();
}
void ChatJoin() { g_VivarChat.JoinSequence(); }
}  // namespace

// Gathers everything the login needs before the worker starts. The struct is cleared first, so a
// missing "TR109" leaves the hint empty. The nickname is cut to 14 characters, and snprintf closes
// every string within its buffer.
void menus_FillLoginInput(MenuLoginInput* in) {
  *in = MenuLoginInput{};
  std::snprintf(in->host, sizeof in->host, "%s", vivar_NetServiceHost());
  std::snprintf(in->playerId, sizeof in->playerId, "%s", g_VivarContext.playerId);
  std::snprintf(in->nickname, sizeof in->nickname, "%.14s", g_VivarContext.nickname);
  vrSystemInfo info{};
  vrGetSystemInfo(&info);
  std::snprintf(in->adapterAddress, sizeof in->adapterAddress, "%.17s", info.macAddress);
  menus_LocalDate(std::time(nullptr), in->localDate);
  const char* hint = menus_Dico("TR109");
  if (hint) std::snprintf(in->adHintText, sizeof in->adHintText, "%s", hint);
  in->chatReconnect = &ChatReconnect;
  in->chatJoin = &ChatJoin;
}

MenuConnect::MenuConnect(zov_cCreator* creator, const char* name, const core_cParam* params)
    : MenuBase(creator, name, params),
      m_Backdrop(nullptr), m_Logo(nullptr), m_Text(nullptr), m_Blink(nullptr), m_Ok(nullptr),
      m_BlinkState(0), m_BlinkCounter(BlinkFrames) {}

bool MenuConnect::Create(int restart) {
  MenuBase::Create(restart);
  g_FadeEnabled = 1;
  m_BlinkState = 0;
  m_BlinkCounter = BlinkFrames;
  menus_SetMainViewFlag(0);
  // On a restart the items and the login already exist. Going on would build the items a second
  // time and start another login.
  if (restart) return true;
  float rgb[3];
  if (menus_ScreenBackdropColour(g_VivarContext.backdrop, rgb)) g_FadeColor = {rgb[0], rgb[1], rgb[2]};
  m_Backdrop = menus_MakeBackdrop(this);
  m_Logo = menus_MakeSprite(this, "Logo", "logo", VivarConnectLogo.x, VivarConnectLogo.y, 5.6f, 5.8f, true);
  m_Ok = menus_MakeTextButton(this, "VivarMainButton", "Ok", "TR006", VivarScreenCentreX, VivarConnectCreateOkY);
  if (m_Ok) gui_SetItemActive(m_Ok, 0);
  m_Text = menus_MakeFiraText(this, "Connect", VivarScreenCentreX, VivarConnectTextY, 2.8f, 2, 2, nullptr);
  if (m_Text) {
    m_Text->SetZoneSize(2000, 1000);
    menus_ShowText(m_Text, "TR146");
  }
  m_Blink = menus_MakeFiraText(this, "Connect", VivarScreenCentreX, VivarScreenCentreY, 4.0f, 2, 2, nullptr);
  if (m_Blink) {
    m_Blink->SetZoneSize(2000, 1000);
    menus_ShowText(m_Blink, "TR148");
    gui_SetItemScale(m_Blink, 2.4f, 2.4f);
  }
  // Cleared before the worker starts: a g_ConnectDone left from an earlier login would make Update
  // act on an old result, and a g_ConnectHandled left at 1 would keep it from acting at all.
  g_ConnectHandled = 0;
  g_ConnectDone = 0;
  g_ConnectResult = 0;
  glfwSleep(1.0);
  MenuLoginInput in;
  menus_FillLoginInput(&in);
  if (!menus_ConnectStart(in)) {
    // No worker: the screen goes on as without a service.
    g_NetEnabled = 0;
    g_ConnectResult = MenuConnectNoService;
    g_ConnectDone = 1;
  }
  return true;
}

// The advertising features are touched only when the login ended as ready; any mode text
// containing "no" switches them off. A target error of 0 or more travels as the "Error" parameter,
// a negative one means a plain switch.
void MenuConnect::ActOnResult() {
  MenuSwitch target = menus_ConnectTarget(g_ConnectResult);
  if (g_ConnectResult == MenuConnectReady) {
    if (std::strstr(g_AdMode, "no")) doDivivivizDisableFeatures(kAdFeaturesOff);
    else doDivivivizEnableFeatures(kAdFeaturesOn);
  }
  if (target.error >= 0) menus_SwitchWithInt(this, target.typeName, "Error", target.error);
  else menus_GoTo(this, target.typeName);
}

int MenuConnect::Update() {
  g_VivarChat.Poll();
  if (m_Ok) gui_SetItemPosition(m_Ok, VivarScreenCentreX, VivarScreenPlacesFor(menus_Landscape()).footY);
  if (g_ConnectDone && !g_ConnectHandled) {
    ActOnResult();
    g_ConnectHandled = 1;
  }
  // The state flips on every 16th update, so a full blink takes 32. It starts at 0, which keeps
  // the text hidden for the first 15 updates.
  if (--m_BlinkCounter < 1) {
    m_BlinkCounter = BlinkFrames;
    m_BlinkState ^= 1;
  }
  if (m_Blink) gui_SetItemNodeActive(m_Blink, m_BlinkState == 1);
  return MenuBase::Update();
}

int MenuConnect::OnButton(zov_cTask* button) {
  if (button && button == m_Ok) {
    // As the login would end without a service.
    menus_ConnectStop();
    // The login is stopped before these shared values are written, and the switch itself waits for
    // the next Update. After a result has been handled, g_ConnectHandled keeps this press from
    // causing a second switch.
    g_NetEnabled = 0;
    g_ConnectDone = 1;
    bool unset = std::strcmp(g_VivarContext.nickname, kMenuUnsetNick) == 0;
    g_ConnectResult = menus_ConnectCode(true, g_NewVersion != 0, g_WebSiteLink[0] != 0, unset);
  }
  return 1;
}

void MenuConnect::Stop() {
  // The login is stopped first, before the items and the base screen are taken down.
  menus_ConnectStop();
  menus_Release(this, &m_Backdrop);
  menus_Release(this, &m_Logo);
  menus_ReleaseAs(this, &m_Text);
  menus_ReleaseAs(this, &m_Blink);
  menus_Release(this, &m_Ok);
  MenuBase::Stop();
}
