/*
 * Puts up the loading picture, refreshes the service's texts and the chat connection, then moves
 * on after a fixed count of updates. Create does the work in one go and leaves its findings in
 * g_NewVersion and g_WebSiteLink. Update counts down and passes both, with the nickname's state,
 * to menus_LoaderTarget. Create has no early return for a restart, so all of it runs again then.
 */
#include "menus/screens/menu_loader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/framework/platform_services.h"
#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/project/service_texts.h"
#include "game/project/vivar_project.h"
#include "menus/connect/connect_state.h"
#include "menus/connect/login_exchange.h"
#include "menus/connect/menu_links.h"
#include "menus/info/info_links.h"
#include "menus/screens/screen_kit.h"
#include "platform/gl/gl_values.h"
#include "render/vadurov.h"

namespace {
enum { LoaderFrames = 100, LoaderLinkMax = 1023, LoaderIntroMax = 4096 };
}

// A newer version outranks a missing nickname. Its error number is 0 when a link can be offered
// and 1 when not; -1 means the target takes no "Error" parameter.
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
  // Emptied first, because an empty link is how the code below knows that the database gave none.
  g_WebSiteLink[0] = 0;
  if (doDivivivizSqlConnect(nullptr, nullptr, nullptr, nullptr, 0, 0)) {
    // A platform with direct database hooks refreshes the texts here.
    char where[MenuIdSize + 32];
    std::snprintf(where, sizeof where, "identifier='%s'", g_VivarContext.playerId);
    doDivivivizSqlSelect("game", where);
    std::snprintf(where, sizeof where, "identifier0='%s'", g_VivarContext.playerId);
    doDivivivizSqlSelect("lobby", where);
    // At most 1023 bytes, and no more than the link buffer holds.
    const int linkMax = std::min<int>(LoaderLinkMax, static_cast<int>(sizeof g_WebSiteLink) - 1);
    doDivivivizSqlGetText("website", g_WebSiteLink, linkMax);
    // linkMax is at most the buffer's last index, so this zero stays inside it even when the text
    // fills the buffer.
    g_WebSiteLink[linkMax] = 0;
    static char intro[LoaderIntroMax + 1];
    // The buffer is static and would otherwise still hold the text of an earlier run. The intro is
    // replaced only when the read succeeds.
    intro[0] = 0;
    if (doDivivivizSqlGetText("intro", intro, LoaderIntroMax)) {
      intro[LoaderIntroMax] = 0;
      menus_SetIntroText(intro);
    }
    int32_t version = 0;
    // Needs a strictly higher number: an equal version or a failed read leaves g_NewVersion as it
    // was.
    if (doDivivivizSqlGetField("version", &version, 0, 0) && version > MenuProgramVersion) g_NewVersion = 1;
  }
  doDivivivizSqlDisconnect();
  g_VivarChat.Disconnect();
  g_VivarChat.Connect();
  if (!g_WebSiteLink[0]) {
    const char* link = menus_Links().webSite;
    std::strncpy(g_WebSiteLink, link, sizeof g_WebSiteLink - 1);
    // strncpy writes no closing zero when the link fills the space it is given.
    g_WebSiteLink[sizeof g_WebSiteLink - 1] = 0;
  }
  return true;
}

int MenuLoader::Update() {
  if (m_Countdown > 0) --m_Countdown;
  // From 100, the 100th update reaches 0 and switches. The step to -1 below then keeps later
  // updates from switching again.
  if (m_Countdown == 0) {
    bool unset = std::strcmp(g_VivarContext.nickname, kMenuUnsetNick) == 0;
    MenuSwitch s = menus_LoaderTarget(g_NewVersion != 0, g_WebSiteLink[0] != 0, unset);
    if (s.error >= 0) menus_SwitchWithInt(this, s.typeName, "Error", s.error);
    else menus_GoTo(this, s.typeName);
    --m_Countdown;
  }
  return MenuBase::Update();
}
