// The lobby screen opened offline for the lobby's display tests (the
// service not there, no sleeping), and what such a test leaves reset.
// Header-only.
#pragma once
#include <cstring>

#include "core/params/param.h"
#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/netsync/net_service.h"
#include "menus/connect/menu_request.h"
#include "menus/lobby/lobby_state.h"
#include "menus/lobby/lobby_thread.h"
#include "menus/lobby/menu_lobby.h"
#include "net/web_request.h"
#include "platform/window/glfw.h"
#include "scene/resources/dictionary.h"

namespace lobbyoffline {

inline void NoSleep(double) {}
// The service is not there: the lobby stays offline.
inline int NoService(const char*, const char*, char*, int, size_t) { return WEB_CONNECT_FAILED; }

// "MenuLobby" under parent in the orientation, with the nickname: a host's
// new table (create 1) or the guest's list (0), once the service's ping
// was answered; null when it was not made.
inline MenuLobby* Open(zov_cTask* parent, int create, int landscape, const char* nickname) {
  vivar_ContextSetDefaults(&g_VivarContext, "LINUXtest");
  std::snprintf(g_VivarContext.nickname, sizeof g_VivarContext.nickname, "%s", nickname);
  g_VivarContext.landscape = landscape;
  g_NetEnabled = 0;
  lobby_ResetState();
  lobby_SetSleep(NoSleep);
  menus_SetSender(&NoService);
  core_cParam params;
  menu_ParamSetInt(params, "Create", create);
  auto* lobby = dynamic_cast<MenuLobby*>(parent->CreateChild("Lobby", "MenuLobby", 1, &params, 1, 0));
  for (int i = 0; lobby && i < 5000 && lobby->awaitService; ++i) {
    lobby->Update();
    if (lobby->awaitService) glfwSleep(0.002);
  }
  return lobby;
}

// The lobby's thread stopped, its state, the orientation, the chat and the
// language back as they were.
inline void Reset() {
  lobby_StopThread();
  lobby_SetSleep(nullptr);
  menus_SetSender(nullptr);
  lobby_ResetState();
  g_VivarContext.landscape = 0;
  vivar_ChatReset();
  g_BroadcastText[0] = 0;
  core_DicoSelectLanguage(0);
}

}  // namespace lobbyoffline
