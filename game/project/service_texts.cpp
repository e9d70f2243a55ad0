/*
 * Holds the link and hint texts and resets them together with the shared date, broadcast,
 * advertising and network values.
 */
#include "game/project/service_texts.h"

#include <cstdio>
#include <cstring>

#include "game/chat/vivar_chat.h"
#include "game/netsync/net_service.h"

char g_WebSiteLink[VivarServiceLinkSize] = "";
char g_StoreLink[2][VivarServiceLinkSize] = {"", ""};
char g_DonateLink[VivarServiceLinkSize] = "";
char g_AdHint[VivarServiceLinkSize] = "";

void vivar_ResetServiceTexts() {
  std::memset(g_Today, 0, sizeof g_Today);
  // A zero first byte is enough to empty a C string.
  g_WebSiteLink[0] = 0;
  g_StoreLink[0][0] = g_StoreLink[1][0] = 0;
  g_DonateLink[0] = 0;
  g_AdHint[0] = 0;
  g_BroadcastText[0] = 0;
  std::snprintf(g_AdMode, sizeof g_AdMode, "yes");
  g_NetEnabled = 0;
}
