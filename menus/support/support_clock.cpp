/*
 * Works out the support page's state from the elapsed seconds and the caller's counted flag, and
 * sends a counted click to the service as two separate updates.
 */
#include "menus/support/support_clock.h"

#include <cstdio>

#include "menus/connect/menu_request.h"

MenuSupportFrame menus_SupportFrame(double t, int* counted) {
  MenuSupportFrame f{};
  if (t >= MenuSupportPauseSeconds) {
    // The branches exclude each other, so countNow can be set only after 10 s and before 29 s.
    f.okShown = true;
  } else if (t > MenuSupportCountSeconds && counted && *counted == 0) {
    *counted = 1;
    f.countNow = true;
  }
  // Whole seconds left, cut toward zero, plus one: 29 just after the start,
  // 1 in the last second.
  int left = static_cast<int>(MenuSupportPauseSeconds - t) + 1;
  // At t = 3.4, 25.6 is cut to 25 and the text is "00:26". The limits keep it to two digits, which
  // fit the buffer.
  if (left < 0) left = 0;
  if (left > 99) left = 99;
  menus_Format(f.countdown, sizeof f.countdown, "00:%02d", left);
  return f;
}

void menus_SupportSendClick(const char* host, const char* playerId) {
  char where[1100];
  menus_Format(where, sizeof where, "where id='%s'", playerId ? playerId : "");
  char statement[1200];
  menus_Format(statement, sizeof statement, "UPDATE players3 SET curClick = '1' %s", where);
  menus_SendF(host, nullptr, 0, "doDivivivizSqlQuery(%s)", statement);
  menus_Format(statement, sizeof statement, "UPDATE players3 SET clicked = '1' %s", where);
  menus_SendF(host, nullptr, 0, "doDivivivizSqlQuery(%s)", statement);
}
