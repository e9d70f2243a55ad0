// What the login leaves for the screens: the connect screen's flags, the
// new-version flag, the service's second version number and click setting,
// and the upkeep that takes the workers' results over into the program's
// globals and the context (run once a frame by the menus' frame upkeep).
// Main thread.
#pragma once
#include <cstdint>

#include "menus/connect/login_exchange.h"

extern int32_t g_ConnectDone;      // the login result is in (or the screen skipped it)
extern int32_t g_ConnectHandled;   // the connect screen acted on it
extern int32_t g_ConnectResult;    // MenuConnectCode
extern uint8_t g_NewVersion;
extern int32_t g_ServiceVersion2;  // the main menu's version notice from 532
extern char g_CountClics[8];

// Copies a login result into the program's globals (network flag, date,
// advertising mode, links, hint, broadcast, counters) and sets
// g_ConnectResult and g_ConnectDone.
void menus_ApplyLogin(const MenuLoginResult& result);
// The per-frame upkeep: takes over a finished login and a finished
// nickname worker (level and levelShown into the context; "clicked" 1 when
// the worker created the row).
void menus_StartScreensUpkeep();
// Back to the start values (tests).
void menus_ResetConnectState();
