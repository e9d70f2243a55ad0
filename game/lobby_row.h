// The text that describes one table of the online lobby (its "waiting"
// column): a head giving the game's length ("M10", "M4", "P500", "P1000")
// followed by one entry per seat, "%dP" name "ID" identifier. These routines
// parse it and build the texts the lobby shows.
#pragma once
#include <cstddef>

// The fixed rows of the games against the robots.
extern const char* const kLobbySoloRowFormat;   // formatted with nickname and identifier
extern const char* const kLobbyRobotRow;        // stored in the first table button
// The own table's first line once all four seats are taken.
extern const char* const kLobbyFullTableKey;

// Each seat's display name ("---" for an empty seat), filled by the builders.
extern char g_LobbySeatNames[4][95];

// Looks a text up by its dictionary id ("TR018"); nullptr gives the id itself.
typedef const char* (*LobbyDico)(const char* id);

void lobby_CutName(char* destination, size_t size, const char* name);
// 1 for a game to a score ('P'), 0 for a number of deals ('M') or a row of no
// known kind (then *target is not written) and for a null row.
int lobby_RowParseKind(char* head, size_t headSize, int* target, const char* row);
// Copies seat's identifier; 1, or 0 when the seat's entry or its "ID" is missing.
int lobby_RowGetSeatId(char* destination, size_t size, const char* row, int seat);

// The set-part "waiting='...'" that rewrites one seat's entry of a row (the
// head and the other entries copied unchanged). Returns 0, writing nothing
// usable, when the row lacks an entry or the text does not fit.
int lobby_RowSpliceSeat(char* out, size_t size, const char* row, int seat, const char* entry);

// Each fills g_LobbySeatNames, writes its text and returns the occupied seats.
int lobby_FormatTableText(char* out, size_t size, const char* row, LobbyDico dico = nullptr);
int lobby_FormatOwnTableText(char* out, size_t size, const char* row, LobbyDico dico = nullptr);
int lobby_FormatSeatList(char* out, size_t size, const char* row, LobbyDico dico = nullptr);
// The text of the list button that starts a game against the robots.
void lobby_FormatRobotTableText(char* out, size_t size, LobbyDico dico = nullptr);
