// The online lobby's shared state: what the lobby thread learns about the
// player's table and what the lobby screen asks of it. Numbers and flags
// are atomic words (one writer each way: the screen sets requests, the
// thread clears them and writes results); the texts are guarded by
// g_LobbyMutex, which is held only while a text is copied in or out, never
// across a request to the service (each may take up to 10 s).
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "game/lobby_row.h"
#include "platform/window/glfw.h"

enum {
  LobbyTextSize = 1023,     // table texts, seat identifiers, list texts
  LobbyRowSize = 8192,      // a table's "waiting" text as read (the list row buffers)
  LobbyValueSize = 1024,    // a single column's reply
  LobbyErrorSize = 16,
  LobbyListSlots = 3,       // tables shown at a time
  LobbyRetries = 3,         // attempts of each operation
  LobbyNameSize = 15,       // a nickname with its closing zero
};

// Guest states (g_LobbyState).
enum LobbyGuestState {
  LobbyChoosing = 0,
  LobbySeated = 1,
  LobbyWaitingStart = 2,
  LobbyNetworkFailure = 3,
};

// Answers of the start check (lobby_IsGamePlaying, kept in g_LobbyPlaying).
enum LobbyStartAnswer {
  LobbyStartFailed = -1,
  LobbyNotStarted = 0,
  LobbyStarted = 1,
  LobbyStillWaiting = 2,
};

// Who the player is: set by the screen from the player's context before the
// lobby starts (a test sets its own).
extern char g_LobbyPlayerId[LobbyTextSize];
extern char g_LobbyNickname[LobbyNameSize];
// The host identifier of the table a guest joined (the game's network id).
extern char g_LobbyHostKey[LobbyTextSize];

extern std::atomic<uint8_t> g_NetFailed;
extern std::atomic<int32_t> g_NetRetryCount;
extern std::atomic<int32_t> g_LobbyState;
extern std::atomic<int32_t> g_LobbyHostMode;      // 0 guest, 1..4 host (the "Create" value)
extern std::atomic<int32_t> g_LobbyReady[4];
extern std::atomic<int32_t> g_LobbyOwnReady;
extern std::atomic<int32_t> g_LobbySeatedCount;
extern std::atomic<int32_t> g_LobbyListOffset;
// The host's robot and free-seat requests: each one word holding the seat
// asked for (low byte, 1..3; LobbyNoSeat: none) under a count of the screen's
// requests, so the thread clears only the very request it served and one the
// screen made meanwhile (even for the same seat) waits for the next cycle.
using LobbySeatRequest = std::atomic<uint32_t>;
extern LobbySeatRequest g_LobbyRobotRequest;
extern LobbySeatRequest g_LobbyFreeRequest;
extern std::atomic<int8_t> g_LobbyPlaying;        // the last start-check answer
extern std::atomic<double> g_LobbyLastTick;       // the screen's last 4-second tick: the heartbeat time
// A seated guest's screen asks the thread to clear the player's ready flag
// (LobbyClearReady) at its next cycle; the thread clears the ask.
extern std::atomic<int32_t> g_LobbyClearReadyAsked;

// Texts under g_LobbyMutex.
extern char g_LobbyErrorCode[LobbyErrorSize];     // the first error code since the screen opened
extern char g_LobbySeatIds[4][LobbyTextSize];
extern char g_LobbyOwnTableText[LobbyTextSize];
extern char g_LobbyTableKey[LobbyTextSize];       // the key lobby_ReadWaiting last read
extern char g_LobbyListTexts[LobbyListSlots][LobbyTextSize];
extern char g_LobbyListRows[LobbyListSlots][LobbyRowSize];
// The row text of the table when the service is not in use.
extern char g_LobbyLocalRow[LobbyRowSize];

// Made by the lobby screen; a null mutex (no screen, a test) locks nothing.
extern GLFWmutex g_LobbyMutex;
void lobby_Lock();
void lobby_Unlock();

enum { LobbyNoSeat = 0 };
// The screen's side: asks for seat 1..3 (replacing a request not served yet).
void lobby_AskSeat(LobbySeatRequest& request, int seat);
// The seat a request word names, or LobbyNoSeat.
int lobby_RequestedSeat(uint32_t word);
// The thread's side: clears the request if it is still the word served.
void lobby_ClearServed(LobbySeatRequest& request, uint32_t served);

// Copies a shared text out under the lock (cut to size).
void lobby_CopyShared(char* out, size_t size, const char* shared);
// The first error code, or "" (under the lock).
void lobby_GetErrorCode(char* out, size_t size);
// Each seat's display name as the last description built it (under the lock).
void lobby_GetSeatNames(char out[4][95]);

// The dictionary the table descriptions take their words from (null: the
// ids themselves). Set by the screen; read by the thread too.
void lobby_SetDico(LobbyDico dico);
LobbyDico lobby_Dico();

// Puts every value above back to its start (identity kept).
void lobby_ResetState();
