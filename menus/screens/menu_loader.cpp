#include "menus/screens/menu_loader.h"

#include <cstring>

#include "core/framework/platform_services.h"
#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/project/service_texts.h"
#include "game/project/vivar_project.h"
#include "menus/connect/connect_state.h"
#include "menus/connect/login_exchange.h"
#include "menus/connect/menu_links.h"
#include "menus/screens/screen_kit.h"
#include "platform/gl/gl_values.h"
#include "render/vadurov.h"

namespace {
enum { LoaderFrames = 100 };
}

MenuSwitch menus_LoaderTarget(bool newVersion, bool webSiteKnown, bool nicknameUnset) {
  if (!newVersion) return {nicknameUnset ? "MenuPseudo" : "MenuPrincipal", -1};
  return {"MenuVersion", webSiteKnown ? 0 : 1};
}

MenuLoader::MenuLoader(zov_cCreator* creator, const char* name, const core_cParam* params)
    : MenuBase(creator, name, params), m_Countdown(LoaderFrames) {}

bool MenuLoader::Create(int restart) {
  MenuBase::Create(restart);
  g_SharedTexture = vadurov_LoadTexture("loader.tga", VR_GL_LINEAR, VR_GL_LINEAR, VR_GL_CLAMP_TO_EDGE,
                                         VR_GL_CLAMP_TO_EDGE, 0, 1);
  menus_SetMainViewFlag(1);
  vadurov_SwapBuffers(0);
  vadurov_SwapBuffers(0);
  m_Countdown = LoaderFrames;
  doDivivivizTakeValue();
  g_WebSiteLink[0] = 0;
  if (doDivivivizSqlConnect(nullptr, nullptr, nullptr, nullptr, 0, 0)) {
    // A platform with direct database hooks refreshes the texts here.
    doDivivivizSqlDisconnect();
    g_VivarChat.Disconnect();
    g_VivarChat.Connect();
  }
  if (!g_WebSiteLink[0]) {
    const char* link = menus_Links().webSite;
    std::strncpy(g_WebSiteLink, link, sizeof g_WebSiteLink - 1);
    g_WebSiteLink[sizeof g_WebSiteLink - 1] = 0;
  }
  return true;
}

int MenuLoader::Update() {
  if (m_Countdown > 0) --m_Countdown;
  if (m_Countdown == 0) {
    bool unset = std::strcmp(g_VivarContext.nickname, kMenuUnsetNick) == 0;
    MenuSwitch s = menus_LoaderTarget(g_NewVersion != 0, g_WebSiteLink[0] != 0, unset);
    if (s.error >= 0) menus_SwitchWithInt(this, s.typeName, "Error", s.error);
    else menus_GoTo(this, s.typeName);
    --m_Countdown;
  }
  return MenuBase::Update();
}
