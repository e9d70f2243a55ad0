// Texts the service gives at login (the connect screen fills them) and the
// flags beside them; the top task empties them when it starts.
#pragma once
#include <cstdint>

enum { VivarServiceLinkSize = 512 };

extern char g_ServiceDate[64];
extern char g_WebSiteLink[VivarServiceLinkSize];
extern char g_StoreLink[2][VivarServiceLinkSize];
extern char g_DonateLink[VivarServiceLinkSize];
extern char g_AdHint[VivarServiceLinkSize];
extern char g_AdMode[8];  // "yes" or "no"
extern uint8_t g_NetEnabled;

// Empties the texts (and the broadcast message), advertising mode "yes",
// network off.
void vivar_ResetServiceTexts();
