// The game screen's network thread: every 0.1 s it keeps the connection
// alive with "ping" (outside the lock), then under g_VivarGameMutex sends
// the record when it changed, reads it when another seat acts, and writes
// the heartbeat. Started by the game screen's Create, stopped by its Stop
// (g_NetThreadRun cleared, then a wait), or ending by itself at the end of a
// network game (g_LeaveRequested).
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/window/glfw.h"

enum {
  VivarPingCredit = 120,        // failed pings in a row before the service counts as lost
  VivarNoPlayerSeen = 0xFFFF,   // g_LastSeenPlayer before the first cycle
};

extern GLFWmutex g_VivarGameMutex;           // guards g_VivarGame while the thread runs
extern GLFWthread g_NetThreadId;             // -1 when no thread runs
extern int32_t g_PingCredit;                 // pings that may still fail
extern uint8_t g_SenderTurn;                 // the last cycle chose an acting seat
extern uint32_t g_LastSeenPlayer;            // currentPlayer at the last cycle
extern int32_t g_HeartbeatSeat;              // the acting seat the heartbeat reports
extern std::atomic<uint8_t> g_LeaveRequested;  // asks the screen's update to leave the game

// Thread procedure: arg non-null runs one cycle even when g_NetThreadRun is
// clear (the first cycle of a restart).
void vivar_NetGameThread(void* arg);
// One cycle; 1 when the thread must end (the network game is over).
int vivar_NetGameCycle();

// Starts the thread (g_NetThreadRun set first); the thread id, -1 on failure.
GLFWthread vivar_NetThreadStart();
// Clears g_NetThreadRun and waits for the thread; its id becomes -1.
void vivar_NetThreadStop();

// Puts the globals above back to their start values (no mutex, no thread).
void vivar_NetThreadReset();
