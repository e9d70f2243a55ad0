#include "game/project/service_texts.h"

#include <cstring>

#include "game/chat/vivar_chat.h"

char g_ServiceDate[64] = "";
char g_WebSiteLink[VivarServiceLinkSize] = "";
char g_StoreLink[2][VivarServiceLinkSize] = {"", ""};
char g_DonateLink[VivarServiceLinkSize] = "";
char g_AdHint[VivarServiceLinkSize] = "";
char g_AdMode[8] = "yes";
uint8_t g_NetEnabled = 0;

void vivar_ResetServiceTexts() {
  g_ServiceDate[0] = 0;
  g_WebSiteLink[0] = 0;
  g_StoreLink[0][0] = g_StoreLink[1][0] = 0;
  g_DonateLink[0] = 0;
  g_AdHint[0] = 0;
  g_BroadcastText[0] = 0;
  std::strcpy(g_AdMode, "yes");
  g_NetEnabled = 0;
}
