// The window layer's side of threads and the clock: what glfwInit and
// glfwTerminate call, and the one query a worker may make at shutdown.
#pragma once

// Platform start: the thread list (the calling thread becomes the main
// thread, id 0) and the timer. Marks the thread and clock calls usable.
void glfw_StartThreadsAndTimer();
// Platform shutdown: the calling thread must be the main thread.
int glfw_OnMainThread();
// Worker threads cannot be killed safely here: every remaining worker is asked
// to stop (glfw_StopRequested) and waited for at most boundSeconds in all.
// Returns how many were still running; their records stay listed and go
// when they end. Then marks the thread and clock calls unusable.
int glfw_StopAllThreads(double boundSeconds);

// 1 when the calling worker has been asked to stop (by glfwDestroyThread or
// at shutdown); 0 otherwise and on the main thread. Long-running workers poll
// it to leave early.
int glfw_StopRequested();

// Internal to the thread, lock and clock files.
int glfw_ThreadsUsable();
void glfw_StartThreadsTimer();
