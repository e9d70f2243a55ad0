#include "menus/info/info_links.h"

#include <cstdio>

#include "core/framework/platform_services.h"
#include "menus/connect/menu_links.h"
#include "platform/window/glfw.h"

namespace {
char s_Intro[4097];
void CloseWindow(int) { glfwCloseWindow(); }
MenuExitCall s_Exit = &CloseWindow;
}  // namespace

bool menus_OpenInfoLink(MenuInfoLink which) {
  const MenuLinkConfig& links = menus_Links();
  const char* link = which == MenuLinkAndroid ? links.androidStore : which == MenuLinkIos ? links.iosStore
                                                                                          : links.webSite;
  return link && link[0] && doDivivivizOpenURL(link) == 1;
}

void menus_SetIntroText(const char* text) { std::snprintf(s_Intro, sizeof s_Intro, "%s", text ? text : ""); }
const char* menus_IntroText() { return s_Intro; }

void menus_SetProgramExit(MenuExitCall call) { s_Exit = call ? call : &CloseWindow; }
void menus_EndProgram(int code) { s_Exit(code); }
