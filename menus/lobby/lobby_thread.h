// The lobby thread: while the lobby screen is open it keeps the player's
// table in step with the service every 0.4 s (heartbeats, seats, ready
// flags, the host's robot and free-seat requests, a waiting guest's start
// check) and leaves the results in the lobby state for the screen. Its
// requests wait for the lobby's patience at most and count lost answers
// (lobby_thread_requests.h).
#pragma once
#include "platform/window/glfw.h"

constexpr double kLobbyCyclePause = static_cast<double>(0.4f);
constexpr double kLobbyFirstCyclePause = 1.0;  // a session's start, before its first cycle
enum { LobbyFirstCycleSlices = 20 };          // that pause's steps, each ended by a stop

extern GLFWthread g_LobbyThread;  // -1 when none runs

// Clears the requests, the start answer, the key and the shared texts,
// sets the run flag and starts the thread, whose first cycle comes 1 s
// later. A thread that cannot be made ends the program.
void lobby_StartSession();
// Clears the run flag and waits for the thread: what is left of its cycle
// sends nothing and its request under way is left behind, so the wait is
// short however the service does.
void lobby_StopThread();
// The thread's loop (its argument is not used).
void lobby_ThreadProc(void* unused);
// One cycle of the loop, by role and state.
void lobby_ThreadCycle();
