// Texts the service gives at login (the connect screen fills them) beside
// those of game/netsync/net_service.h (today's date, the advertising mode,
// the network flag); the top task empties them all when it starts.
#pragma once

enum { VivarServiceLinkSize = 512 };

extern char g_WebSiteLink[VivarServiceLinkSize];
extern char g_StoreLink[2][VivarServiceLinkSize];
extern char g_DonateLink[VivarServiceLinkSize];
extern char g_AdHint[VivarServiceLinkSize];

// Empties the texts, today's date and the broadcast message; advertising
// mode "yes", network off.
void vivar_ResetServiceTexts();
