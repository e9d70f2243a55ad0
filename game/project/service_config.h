// The web-service configuration: six texts of 32 bytes, the first the
// service host (which is also the chat host). They are kept in the program
// with bit 7 of every byte set and made usable once at start-up.
// Main thread (start-up), read-only afterwards.
#pragma once

enum { VivarServiceTextSize = 32, VivarServiceTextCount = 6, VivarServiceHostText = 0 };

extern char g_VivarServiceConfig[VivarServiceTextCount][VivarServiceTextSize];

// Flips bit 7 of every byte of the six texts (once; a second call does
// nothing).
void vivar_UnmaskServiceConfig();
// The service host, which the web service's commands and the chat use
// (vivar_NetServiceHost): the first text once made usable.
const char* vivar_ServiceHost();
// Replaces the host (tests and tools); cut to 31 characters.
void vivar_SetServiceHost(const char* host);
