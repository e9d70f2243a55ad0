// The connect screen's login worker: started by the screen, it runs the
// login exchange into a private result; the main thread takes the result
// over when it is complete, whether the screen is still there or not.
// Main thread only (the worker itself touches nothing but its copy).
#pragma once
#include "menus/connect/login_exchange.h"

// Starts the worker over a copy of in. False when no thread could start.
bool menus_ConnectStart(const MenuLoginInput& in);
// Asks the worker to stop before its exchange (it checks once, at its
// start); never waits.
void menus_ConnectStop();
// True once (per start) when the worker has finished: *out is its result.
// A worker that was stopped before its exchange gives false for ever.
bool menus_ConnectTakeOver(MenuLoginResult* out);
// True while a started worker has not been taken over.
bool menus_ConnectPending();
