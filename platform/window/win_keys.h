// Key translation of the window procedure: from a key message to the window
// layer's key code, and to the characters it types.
#pragma once
#include "platform/window/win_host.h"

// The key code of a key message (WM_KEYDOWN .. WM_SYSKEYUP), -1 when the key
// has none. The host's queue is peeked, not changed.
int win_TranslateKey(win_Host& host, const win_Msg& msg);

// The characters a key message types, at most max; returns the count.
int win_TranslateChar(win_Host& host, const win_Msg& msg, unsigned* chars, int max);

// The upper case of a character as the system's case mapping gives it
// (Latin-1 small letters to capitals; ÿ and µ leave Latin-1).
unsigned win_CharUpper(unsigned c);
