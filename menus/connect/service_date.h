// Today's date as the menus keep it: day-month-year, "dd-mm-yyyy".
#pragma once
#include <cstddef>
#include <ctime>

enum { MenuDateSize = 16 };

// The local date of the given time as "dd-mm-yyyy".
void menus_LocalDate(std::time_t now, char out[MenuDateSize]);
// The service's "Today" reply turned into "dd-mm-yyyy". Only a reply of
// exactly "yyyy-mm-dd" (ten characters, digits and two hyphens) is taken;
// anything else (empty, shorter, longer, other characters) gives localDate.
// True when the reply was taken.
bool menus_DateFromServiceReply(const char* reply, const char* localDate, char out[MenuDateSize]);
