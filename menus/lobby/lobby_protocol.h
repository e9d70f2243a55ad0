// The lobby's conversation with the web service. Open tables are rows of
// the table "lobby" (13 columns: "waiting", identifier0..3, time0..3,
// ready0..3), addressed by the host's identifier (the key); a started game
// is a row of "game". Every client reads and writes the rows itself and
// shows it is still there by time-stamps. Operations that name an error
// code make 3 attempts at their first read; when they are used up the
// lobby fails (g_NetFailed, g_LobbyState 3) and the code is kept only if
// none was kept before. With the service not in use (g_NetEnabled 0) the
// row operations work on g_LobbyLocalRow and the others return at once.
#pragma once
#include <cstddef>

// Error codes of the lobby's operations.
#define LOBBY_ERR_HOST_FREED "ERR_02"
#define LOBBY_ERR_START_CHECK "ERR_03"
#define LOBBY_ERR_HOST_STATE "ERR_04"
#define LOBBY_ERR_JOIN "ERR_07"
#define LOBBY_ERR_START "ERR_08"
#define LOBBY_ERR_READY_READ "ERR_09"
#define LOBBY_ERR_READY_WRITE "ERR_10"
#define LOBBY_ERR_CHECK_SEATS "ERR_11"
#define LOBBY_ERR_HOST_SILENT "ERR_12"
#define LOBBY_ERR_HOST_TIME "ERR_13"
#define LOBBY_ERR_HEARTBEAT "ERR_14"
#define LOBBY_ERR_SEAT_IDS "ERR_15"
#define LOBBY_ERR_FREE_SEAT "ERR_16"
#define LOBBY_ERR_ROBOT "ERR_17"
#define LOBBY_ERR_CLEAR_READY "ERR_22"

// Silences: a guest seat older than this is freed by the host, a host
// older than that makes the guest fail.
constexpr double kLobbyGuestSilence = 60.0;
constexpr double kLobbyHostSilence = 90.0;

// Seams: the clock (the window layer's by default), the sleep, the frame
// clock setter a joining guest uses, and a trace of every command sent
// (tests). Null restores each.
void lobby_SetClock(double (*clock)());
void lobby_SetSleep(void (*sleep)(double seconds));
void lobby_SetFrameTimeSetter(void (*set)(double seconds));
void lobby_SetCommandTrace(void (*trace)(const char* command));
double lobby_Now();

// Marks the lobby failed with code (kept only when no code is kept yet).
void lobby_Fail(const char* code);

// Reads "waiting"; describes the table into g_LobbyOwnTableText (when a
// seat is taken), refills g_LobbySeatIds and remembers the key. The seats
// taken, 0 when the read failed.
int lobby_ReadWaiting(const char* key);
// The same for a "waiting" text read elsewhere (a worker's read).
int lobby_TakeWaitingRow(const char* key, const char* row);
// This seat's heartbeat at time; the host also the robots'. A time below 0
// (the screen has not ticked yet) confirms the row and writes nothing.
int lobby_WriteHeartbeat(const char* key, double time);
// Host: frees the first human guest seat silent for more than 60 s on its
// own clock, counted from the check that first saw the seat's heartbeat
// (lobby_silence.h; at most one a call; a time of 0 is never silent). The
// seat freed, or -1.
int lobby_HostCheckSeats(const char* key);
// Guest: fails with "ERR_12" when the host's heartbeat has not changed for
// over 90 s on the guest's own clock (counted the same way).
int lobby_CheckHostAlive(const char* key);
// Guest: 1 while the player still owns its seat (identifier and nickname).
int lobby_ReadSeatIds(const char* key);
// Reads every seat's ready flag (robots are ready); 1 when all four are.
int lobby_ReadReadyFlags(const char* key);
int lobby_SetReady(const char* key);
int LobbyClearReady(const char* key);
// Frees seat 1..3 (the host, or a guest leaving). 1 done.
int lobby_FreeSeat(const char* key, int seat);
// Puts robot "ROBOT<seat-1>" into seat 1..3. 1 done.
int lobby_FillWithRobots(const char* key, int seat);
// Start check: LobbyStartAnswer.
int lobby_IsGamePlaying(const char* key);
// The first seat whose identifier reads "free", 4 when none (the first
// argument is not used).
int lobby_FirstFreeSeat(void* unused, const char* hostKey);
// Fills the list texts and rows for the page at g_LobbyListOffset.
void LobbyListTables();

// The host's new table for "Create" mode (1 four deals, 2 ten, 3 to 500
// points, 4 to 1000). 1 created; 0 failed (the lobby fails, no code).
int lobby_CreateTable(int mode);
// Builds the row text of a new table into out.
void lobby_NewTableRow(char* out, size_t size, int mode);
// Guest: takes a seat at the table described by row (a list row; the fresh
// row text is written back into it, LobbyRowSize bytes). Stops the thread
// first and starts it again after a success. 1 seated; 0 failed ("ERR_07").
int lobby_JoinTable(char* row);
// The join's requests alone (the thread must not run; any thread): the
// seats taken as the fresh row reads, -1 failed ("ERR_07").
int lobby_TakeSeat(char* row);
// The seated guest's session after lobby_TakeSeat: the thread started
// again, the table's description kept. Main thread.
void lobby_SeatedSession(int seated);
// Host: turns the table into a game row. 1 started (the game record is set
// up and dealt); 0 when a seat is empty (g_LobbyState is decremented) or
// the service failed ("ERR_08").
int lobby_StartGame();
// Its requests alone (the thread must not run; any thread).
int lobby_MakeGame();
