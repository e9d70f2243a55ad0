// The game screen's own talks with the web service: the end-of-game
// statistics (the global "stats" row, today's "date" row, the player's
// "players3" row) and the advertisement-click counter. The main thread (or
// the lobby's thread when it resets a network session); every call formats
// its commands in buffers of its own. Each command is tried once and a read
// without a reply skips its write.
#pragma once
#include <cstdint>

// Levels a score reaches and the score the service keeps.
enum {
  VivarLevelNovice = 1, VivarLevelAmateur = 2, VivarLevelConfirmed = 3, VivarLevelMaster = 4, VivarLevelTop = 5,
  VivarScoreCeiling = 500000000,  // a stored score above it (or below 0) is reset to 0
};

// The player's facts the statistics read and update: the game context's
// unless a test or tool binds others; a null pointer is neither read nor
// written.
struct VivarStatsPlayer {
  const char* playerId = nullptr;
  const char* nickname = nullptr;
  int32_t* score = nullptr;
  int32_t* level = nullptr;
  // Saves the context after a score change: the store's result code, a
  // failure noted as untold (vivar_NoteUntoldSave).
  int (*save)() = nullptr;
};
extern VivarStatsPlayer g_VivarStatsPlayer;
// Binds g_VivarStatsPlayer to the game context (g_VivarContext, saved with
// vivar_SaveContext), as the program starts.
void vivar_StatsUseContext();

extern uint8_t g_StatsSent;       // this game screen's statistics went out
extern uint32_t g_AdClicked[2];   // an advertisement was clicked (both words set together)

// The score kept after a game: reply + gain, 0 when negative or above the ceiling.
int32_t vivar_StatsNewScore(int64_t stored, int32_t gain);
// The level after a score: one rule for the level held (0 goes straight to 2
// above 1,000, else to 1 above 1; 1 → 2 above 1,000; 2 → 3 above 10,000;
// 3 → 4 above 100,000; 4 → 5 above 1,000,000; 5 stays).
int32_t vivar_StatsNextLevel(int32_t level, int32_t score);

// End of a game: at most once per game screen, only while the service is in
// use. The new player's row takes the date at column 9 and the adapter
// address at column 14, as the nickname screen writes it.
void vivar_UpdatePlayerStats();

// The advertisement-click callback: the "curClick" then the "clicked"
// update of the player's row; sets both g_AdClicked words. Returns the
// request result of the last command. Sends nothing while the service is not
// in use (WEB_SEND_FAILED).
int VivarCountAdClick();

// Puts the globals above back to their start values (the context bound).
void vivar_StatsReset();
