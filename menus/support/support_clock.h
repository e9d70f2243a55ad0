// The support screen's pause: Ok shows after 29 s, the countdown text
// "00:%02d" counts 29 down to 1, and 10 s on the screen count as the day's
// support click (once): the player's row gets curClick and clicked = 1 when
// the service is in use, and the program's "clicked" word becomes 1.
#pragma once

enum { MenuSupportPauseSeconds = 29, MenuSupportCountSeconds = 10 };

struct MenuSupportFrame {
  bool okShown;        // Ok shown, countdown hidden
  bool countNow;       // the click is to be counted this frame
  char countdown[8];   // "00:29" .. "00:01" (still written after the pause)
};

// One frame at t seconds since the screen's creation; *counted is the
// screen's counted flag (set when countNow).
MenuSupportFrame menus_SupportFrame(double t, int* counted);

// Sends the two row updates for the click (where id='playerId'); results
// are ignored.
void menus_SupportSendClick(const char* host, const char* playerId);
