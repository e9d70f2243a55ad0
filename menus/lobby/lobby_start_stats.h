// The service's counts of started games, bumped when a game leaves the
// lobby: the global "started", today's "solostarted" or "reseaustarted",
// and today's count for the player's platform. Each command is sent once;
// a read that fails skips the update that depends on it. Main thread.
#pragma once

// column: "solostarted" (a game against the robots) or "reseaustarted".
void lobby_CountGameStart(const char* column);
// The platform column of a player identifier ("win", "linux", "android",
// "ios", "mac", "WP8"), or null.
const char* lobby_PlatformColumn(const char* playerId);
