#include "menus/connect/menu_request.h"
#include "menus/connect/service_date.h"

#include <cctype>
#include <cstdio>
#include <cstring>

void menus_LocalDate(std::time_t now, char out[MenuDateSize]) {
  std::tm local{};
  localtime_r(&now, &local);
  menus_Format(out, MenuDateSize, "%02d-%02d-%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

bool menus_DateFromServiceReply(const char* reply, const char* localDate, char out[MenuDateSize]) {
  // Read at fixed positions only when the reply has the one form that makes
  // them right; a short reply would otherwise be read past its end.
  bool ok = reply && std::strlen(reply) == 10 && reply[4] == '-' && reply[7] == '-';
  for (int i = 0; ok && i < 10; ++i)
    if (i != 4 && i != 7 && !std::isdigit(static_cast<unsigned char>(reply[i]))) ok = false;
  if (!ok) {
    menus_Format(out, MenuDateSize, "%s", localDate ? localDate : "");
    return false;
  }
  menus_Format(out, MenuDateSize, "%.2s-%.2s-%.4s", reply + 8, reply + 5, reply);
  return true;
}
