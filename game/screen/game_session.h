// What the game screen does on its way in and out that needs no item: it
// finds out whether this is a solo game, a restored saved game or a network
// game (and then reads the game row and starts the network thread), makes
// the record's mutex, and on the way out stops the thread before the mutex
// goes. The screen's Create and Stop call these around building and
// destroying their items. Main thread.
#pragma once
#include <cstdint>

// Session values of a solo game: a new game against robots, and the same
// without the web service at all (nothing is sent in that session).
extern const char* const kVivarSoloSession;      // "0xffffffff"
extern const char* const kVivarOfflineSession;   // "0xeeeeeeeb"
extern const char* const kVivarSavedSession;     // "savedGame"

extern uint8_t g_GameScreenActive;        // 1 from Create to Stop
extern uint32_t g_ScreenSwitchRequested;  // a switch to another screen was asked already
extern double g_NetThreadStartDelay;      // pause before the thread starts, seconds (1.0)

struct VivarSessionOpen {
  const char* session = "connard";        // the screen parameter "SessionID"
  int32_t player = 0;                     // the screen parameter "Player"
  uint8_t buildOnly = 0;                  // Create's flag byte: mutex and reset only
  const char* playerId = "";              // the player's identifier (the context's)
  const uint8_t* savedGame = nullptr;     // the saved record's stored form (the context's)
  // Asks the mode manager for a screen by type name ("MenuError").
  void (*requestScreen)(void* context, const char* type) = nullptr;
  void* context = nullptr;
};

// The steps of Create outside the items; the screen then builds its items
// and calls vivar_GameSessionStart. A game row that cannot be read in three
// tries asks once for "MenuError" and the screen still builds itself.
void vivar_GameSessionOpen(const VivarSessionOpen& open);
// The end of Create: a network game reads the record (seats other than the
// host) and starts the network thread.
void vivar_GameSessionStart();
// The steps of Stop outside the items: the platform features, the thread
// stopped and waited for, the mutex destroyed, the session's click count
// reset on the service (only when the service is in use). The request
// result of the last command (WEB_SEND_FAILED when none was sent).
int vivar_GameSessionClose();

// 1 when the game's commands may go to the service: it answers and the
// session is not the offline one.
int vivar_NetServiceInUse();

// Copies the record's seat identifiers into g_SeatNames, each cut to the
// 62 characters the copy holds.
void vivar_CopySeatNames();
