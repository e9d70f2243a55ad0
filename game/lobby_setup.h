// A new game set up from a lobby row.
#pragma once

struct VivarRules;

// Clears the rules' record and sets the game up from a lobby row's "waiting"
// text: length of the game, seat names and identifiers (the lobby's seat
// names are filled on the way). The frame clock restarts from the record's
// gameClock.
void vivar_SetupFromLobbyRow(VivarRules& rules, const char* row);
