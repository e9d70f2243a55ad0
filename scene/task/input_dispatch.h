// The two listener lists and the per-frame input dispatch. Listener nodes
// come from the resource registry's node pool, so a registry must exist.
// Main thread only.
#pragma once

class zov_cTask;

// Appends the task to the input listeners; false when the pool gives no
// node (the task is not registered).
bool core_AddInputListener(zov_cTask* task);
// Unlinks the first node holding the task and gives it back to the pool;
// false when none holds it.
bool core_RemoveInputListener(zov_cTask* task);
// The broadcast listeners, walked by core_BroadcastMessage. The engine adds
// none itself; an extension may.
bool core_AddBroadcastListener(zov_cTask* task);
bool core_RemoveBroadcastListener(zov_cTask* task);
// Forgets both lists (their nodes go back to the pool).
void core_ClearListeners();

// Sends (code, task, 0, 0) with pass-on to every broadcast listener.
void core_BroadcastMessage(zov_cTask* task, int code);

// Once a frame, after the input devices were read: with the first input
// record, each input listener gets the pointer message (4 pressed, else 5
// released, else 6 held, for button 0x200) and the key messages (8 released,
// 7 pressed, 9 held, bits masked with 0x7F0F, each only when non-zero); then
// the tree is updated from the root task. Nothing happens without a root.
void core_DispatchInput();
