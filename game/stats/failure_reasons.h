// The reasons a lost online exchange gives the error screen under its
// general failure text (its "Messy" text): dictionary keys, and the lookup
// that turns one into the selected language's text. Any thread.
#pragma once

// The service gave no answer: the game's row could not be read.
extern const char* const kVivarReasonNoService;
// The game record could not be read from the service during the game.
extern const char* const kVivarReasonRecordUnread;
// The rankings could not be fetched.
extern const char* const kVivarReasonRankings;

// The dictionary's text for key, the key itself when it has none.
const char* vivar_DicoTextOrKey(const char* key);
