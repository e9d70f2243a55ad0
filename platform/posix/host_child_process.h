// Child programs run by the tests and tools (the loopback peers): start one
// with its arguments, ask whether it still runs, stop it.
#pragma once

// argv ends with a null pointer; the child's standard output and error go to
// logPath (appended) or nowhere when it is null. Returns the child's id, -1
// when it could not be started.
int host_ChildStart(const char* const* argv, const char* logPath);
// True while the child has not ended.
bool host_ChildRunning(int id);
// Asks the child to end, waits up to waitMs, then kills it. Returns its exit
// status, or -1 when it was ended by a signal or could not be waited for.
int host_ChildStop(int id, int waitMs);

// This process's id.
int host_ProcessId();
// True while a process of that id exists on this machine (any owner's).
bool host_ProcessExists(int id);
