/*
 * Holds the login's outcome in globals for the menus and moves finished worker results into them.
 * The per-frame upkeep polls the login and the nickname worker separately, so either may finish
 * first.
 */
#include "menus/connect/connect_state.h"

#include <cstdio>

#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/netsync/net_service.h"
#include "game/project/service_texts.h"
#include "game/stats/player_stats.h"
#include "menus/connect/connect_login.h"
#include "menus/connect/service_rejoin.h"
#include "menus/pseudo/nickname_exchange.h"

int32_t g_ConnectDone = 0;
int32_t g_ConnectHandled = 0;
int32_t g_ConnectResult = 0;
uint8_t g_NewVersion = 0;
int32_t g_ServiceVersion2 = 0;
char g_CountClics[8] = "no";

namespace {
// Cuts to N - 1 characters, so g_CountClics keeps at most 7; a null source gives an empty string.
template <size_t N>
void Copy(char (&to)[N], const char* from) {
  size_t i = 0;
  for (; from && from[i] && i + 1 < N; ++i) to[i] = from[i];
  to[i] = 0;
}
}  // namespace

void menus_ApplyLogin(const MenuLoginResult& r) {
  g_NetEnabled = r.netEnabled ? 1u : 0u;
  if (r.netEnabled) menus_MarkServiceReached(true);
  Copy(g_Today, r.today);
  Copy(g_AdMode, r.adMode);
  Copy(g_WebSiteLink, r.webSite);
  Copy(g_StoreLink[0], r.store[0]);
  Copy(g_StoreLink[1], r.store[1]);
  Copy(g_DonateLink, r.donate);
  Copy(g_AdHint, r.adHint);
  // An empty broadcast keeps the previous text, whereas the other strings are overwritten even by
  // empty ones.
  if (r.broadcast[0]) Copy(g_BroadcastText, r.broadcast);
  Copy(g_CountClics, r.countClics);
  g_NewVersion = r.newVersion ? 1 : 0;
  g_ServiceVersion2 = r.secondVersion;
  g_AdClicked[0] = static_cast<uint32_t>(r.curClick);
  g_AdClicked[1] = static_cast<uint32_t>(r.clicked);
  g_ConnectResult = r.code;
  g_ConnectDone = 1;
}

void menus_StartScreensUpkeep() {
  static MenuLoginResult login;
  // The login goes first: when both workers finish in the same frame, menus_ApplyLogin would
  // otherwise overwrite the 1 set in g_AdClicked[1] below.
  if (menus_ConnectTakeOver(&login)) menus_ApplyLogin(login);
  MenuNameResult name{};
  if (menus_NameWorkerTakeOver(&name)) {
    if (name.haveLevel) {
      g_VivarContext.levelShown = name.level;
      g_VivarContext.level = name.level;
    }
    if (name.clickedSet) g_AdClicked[1] = 1;
  }
}

void menus_ResetConnectState() {
  g_ConnectDone = g_ConnectHandled = g_ConnectResult = 0;
  g_NewVersion = 0;
  g_ServiceVersion2 = 0;
  Copy(g_CountClics, "no");
}
