/*
 * Finds and opens the links of the information screens, and holds the introduction text and the
 * call that ends the program. Opening goes through menus_InfoLink, which prefers the texts fetched
 * at login over the configured set. The introduction and the exit call are shared state, each with
 * a setter that accepts null.
 */
#include "menus/info/info_links.h"

#include <cstdio>

#include "core/framework/platform_services.h"
#include "game/project/service_texts.h"
#include "menus/connect/menu_links.h"
#include "platform/window/glfw.h"

namespace {
char s_Intro[4097];
// The default exit drops the code; only an installed call sees it.
void CloseWindow(int) { glfwCloseWindow(); }
MenuExitCall s_Exit = &CloseWindow;
}  // namespace

const char* menus_InfoLink(MenuInfoLink which) {
  // The login's texts first (the service's, or the defaults it fell back
  // on); before any login, the links in force.
  const MenuLinkConfig& links = menus_Links();
  // A value other than Android or iOS counts as the web site.
  const char* fetched = which == MenuLinkAndroid ? g_StoreLink[0] : which == MenuLinkIos ? g_StoreLink[1]
                                                                                         : g_WebSiteLink;
  if (fetched[0]) return fetched;
  const char* link = which == MenuLinkAndroid ? links.androidStore : which == MenuLinkIos ? links.iosStore
                                                                                          : links.webSite;
  // A null link becomes "", so callers can test link[0] directly.
  return link ? link : "";
}

bool menus_OpenInfoLink(MenuInfoLink which) {
  const char* link = menus_InfoLink(which);
  return link[0] && doDivivivizOpenURL(link) == 1;
}

void menus_SetIntroText(const char* text) { std::snprintf(s_Intro, sizeof s_Intro, "%s", text ? text : ""); }
const char* menus_IntroText() { return s_Intro; }

void menus_SetProgramExit(MenuExitCall call) { s_Exit = call ? call : &CloseWindow; }
void menus_EndProgram(int code) { s_Exit(code); }
