// The record of a network game travelling through the web service. Every
// program keeps its own copy of g_VivarGame; they meet in one row of the
// table "game" (found by its "identifier"): the player whose turn it is (the
// host for robot seats) writes the whole record into "data" as Base64, the
// others read it back. Each seat also writes a heartbeat time into its
// "time<seat>" column and reads the others', which tells who is still there.
//
// Send, receive and heartbeat run on the game screen's network thread under
// g_VivarGameMutex; apply runs on the main thread under the same mutex.
// When called from the network thread (vivar_NetSetStopWatch), every try
// loop stops as soon as g_NetThreadRun is cleared, checked before each
// request, so leaving the game waits at most one request.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "game/rules/game_record.h"

enum {
  VivarNetTextSize = 16384,       // the encoded record and the reply
  VivarSessionTextSize = 1024,    // the game's session text
  VivarNetGameIdSize = 1023,      // the network game identifier
  VivarSendTries = 3,
  VivarReceiveTries = 30,
  VivarHeartbeatTries = 3,
};

// Seat numbers meaning "none" for the departed-seat entries.
enum { VivarNoSeat = -1 };
// The two departed-seat entries.
enum { VivarDepartedIdle = 0, VivarDepartedSilent = 1 };

// Heartbeat thresholds, whole seconds.
enum {
  VivarHeartbeatPeriod = 10,      // once the game is under way
  VivarIdleNoticed = 90,          // the current player counts as idle
  VivarIdleReplaced = 120,        // the host hands an idle seat to a robot; an idle local player leaves
  VivarSilentNoticed = 20,        // the oldest heartbeat's seat counts as silent
  VivarSilentReplaced = 35,       // the host hands a silent seat to a robot
  VivarSilentFailed = 120,        // the game ends here
};

// The two idle limits in use (VivarIdleNoticed and VivarIdleReplaced unless
// a test shortens them for its own programs; read by the network thread).
extern std::atomic<int32_t> g_IdleNoticedSeconds;
extern std::atomic<int32_t> g_IdleReplacedSeconds;

struct VivarDepartedSeat {
  int32_t seat;     // VivarNoSeat for none
  uint8_t replace;  // the host will give the seat to a robot
};

// 1 while the game screen's network thread should go on (main thread clears it).
extern std::atomic<uint8_t> g_NetThreadRun;
// The session text: the screen parameter "SessionID", then the game row's "playing".
extern char g_SessionText[VivarSessionTextSize];
// The network game identifier (the row's "identifier").
extern char g_NetGameId[VivarNetGameIdSize];
extern char g_NetTextBuffer[VivarNetTextSize];
extern uint8_t g_VivarGameIncoming[VivarRecordSize];  // stored form of the last good record read
extern uint8_t g_RecordReceived;     // a valid record waits in g_VivarGameIncoming
extern uint8_t g_ReceiveRequested;   // the last send failed: read the record back
extern std::atomic<uint8_t> g_PingFailed;  // the network game failed here (one reason flag below)
extern uint8_t g_RecordUnreadable;
extern uint8_t g_LocalPlayerIdle;
extern uint8_t g_SeatSilent;
extern double g_LastHeartbeat;
extern double g_SeatHeartbeats[4];
extern double g_IdleSeconds;         // whole seconds of the current turn, shown by the screen
extern double g_TurnStartTime;       // when currentPlayer last changed
extern VivarDepartedSeat g_DepartedSeat[2];

// The clock the heartbeat measures its period with (glfwGetTime unless set;
// null restores it).
void vivar_NetSetClock(double (*clock)());
double vivar_NetClock();

// Marks the calling thread as the network thread: its try loops stop when
// g_NetThreadRun is cleared. Off for other threads (the game screen's first
// read happens before the thread runs).
void vivar_NetSetStopWatch(bool on);
// 1 when the calling thread is the network thread and it was asked to stop.
int vivar_NetStopAsked();

// Seals the record (checksum over bytes 4..5078), encodes it and writes it
// into the row; up to 3 tries. 1 sent (g_ReceiveRequested cleared), 0 failed
// (g_ReceiveRequested set). The session argument is not used.
int vivar_NetGameSendRecord(const char* session);
// Reads the row's record into g_VivarGameIncoming; up to 30 tries. A reply
// that does not decode to exactly VivarRecordSize bytes, whose end marker is
// not 231 or whose checksum does not match is refused. With the service not
// in use for all 30 tries: g_PingFailed and g_RecordUnreadable. Each read
// feeds the host watch (net_host_watch.h), which ends the game when the row
// is gone or the host has been silent too long; the tries stop then.
void vivar_NetGameReceiveRecord(const char* session);
// The check of a received reply: 1 when the Base64 text decodes to exactly
// VivarRecordSize bytes with the end marker 231, a matching checksum and
// fields in range; the stored form is then in out.
int vivar_NetRecordFromReply(const char* reply, uint8_t out[VivarRecordSize]);
// Main thread: copies a received record over g_VivarGame when the game is a
// network game and it is not the local seat's turn; the copy goes through
// the record's range checks (a record that fails them is dropped).
void NetGameApplyRecord();
// Writes this seat's heartbeat time, reads the others', and sets
// g_GameSynced, the idle and silent seats and the failure flags. A seat's
// silence is counted on this program's clock (now) from the heartbeat that
// first read its current value, never from the times' differences (each
// is its writer's clock). At every
// call, before its period is checked, the host watch looks at the host's
// silence; the reads feed it as the record's do.
void vivar_NetGameHeartbeat(int seat, double now);

// The robot identifier of a seat in the session text: "ID:0x%x" of minus the
// seat as an unsigned 32-bit value ("ID:0xffffffff" for seat 1).
void vivar_RobotIdentifier(int seat, char out[32]);

// A new network game's start: what the last one left in the record's
// exchange (a record waiting, a read asked for, the failure's reason, the
// heartbeat's period and the turn's idle time, the departed seats, the host
// watch) put back as a fresh program has it. g_PingFailed is the caller's (the game screen
// clears it with the seats' times, vivar_NetResetSeatTimes, once the seats
// are known).
void vivar_NetResetGameFlags();
// The four seats' heartbeat times back to 0 (none read yet).
void vivar_NetResetSeatTimes();
// Puts every global of this file back to its start value.
void vivar_NetResetSync();
