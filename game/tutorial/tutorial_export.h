// The tutorial export: the deal in progress (taker, contract, dealer, the
// four hands and the chien) written from g_VivarGame as an ini-style text,
// the starting point of a tutorial page. Nothing in the program reads it.
// The file is "vivarINI-<Mon dd yyyy>.ini" (English month abbreviation,
// whatever the locale); a second export on the same day replaces the first.
#pragma once
#include <cstddef>

enum { VivarTutorialNameSize = 64 };

// "vivarINI-Mar 05 2027.ini" for day 5, month 3, year 2027 (month 1..12; an
// out-of-range month is written as "???").
void VivarTutorialFileName(char out[VivarTutorialNameSize], int day, int month, int year);

// Writes the file for that date into folder (null or "" for the current
// folder). The result of closing the file (0), or -1 when it could not be
// created (nothing written, the game goes on).
int VivarWriteTutorialFileAt(const char* folder, int day, int month, int year);

// The game screen's "Ini" button: today's local date, the current folder.
int VivarWriteTutorialFile();
