// Taking the player's own table off the service when online play ends
// (the error screen, the mobile screen): the network game's thread stopped
// first, then the player's lobby row deleted, then the end-of-game
// statistics sent. Main thread.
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
