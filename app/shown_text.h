// A text from outside (a host the player gave, a display name) as a message
// on the terminal may show it: in quotes, printable ASCII as it is, a
// backslash doubled, every other byte (controls, ESC, bytes of 0x80 and up)
// as \xNN, so that nothing raw reaches the terminal; cut after a number of
// its bytes, with its whole length told.
#pragma once
#include <cstddef>

// The first min(length, shownMost) bytes of text, escaped and quoted, in
// out (size bytes, always ended, never half an escape); when length is
// larger, `..." (LENGTH characters)` follows the cut.
void vrShownText(const char* text, size_t length, size_t shownMost, char* out, size_t size);
