// Taking the player's own table off the service when online play ends
// (the error screen, the mobile screen, a host leaving the lobby for good):
// the network game's thread stopped first, then the player's lobby row
// deleted, then the end-of-game statistics sent. Main thread.
#pragma once

struct LobbyOwnTable {
  bool netEnabled;             // the service answered at start-up; nothing is done otherwise
  bool netGameActive;          // a network game is running
  const char* host;            // the web service
  const char* ownIdentifier;   // the player identifier
  void (*stopNetThread)();     // stops and waits for the network game's thread
  void (*endOfGameStats)();    // sends the end-of-game statistics
};

// True when the delete was sent (the service's answer is not looked at).
bool lobby_DeleteOwnTable(const LobbyOwnTable& table);
// The same sent from a worker (menus/workers), for a lobby that ended with
// the service not answering: the window never waits for it. Only a table
// without a network game (the lobby's); true when the worker started.
bool lobby_DeleteOwnTableAside(const LobbyOwnTable& table);

// A host who opens the lobby's own chat ("Forum") has not left the lobby
// for good: the table is kept meanwhile. Whatever the chat leads to next
// takes it off (lobby_DropKeptTable); a table nobody hosts would otherwise
// stay listed, and a guest joining it would wait for ever. One table at
// most; a second keep replaces the first.
void lobby_KeepTable(const LobbyOwnTable& table);
// Deletes the kept table, if any (lobby_DeleteOwnTable); true when one was
// deleted. Nothing kept: nothing sent.
bool lobby_DropKeptTable();
