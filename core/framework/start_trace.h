// Start-up trace, for tests and measurements only: off unless the
// environment variable VIVAR_START_TRACE is set to a non-empty value when the
// first mark is made. When on, each mark prints one line to standard output,
// flushed at once:
//   start-trace <ms> <phase>
// <ms> is the monotonic clock in milliseconds with three decimals, the clock
// a harness reads when it starts the process (CLOCK_MONOTONIC on Linux), so
// the gaps from the process start and between marks read off directly. A
// mark names what has just ended. Main thread only.
#pragma once

// Prints the mark when the trace is on; nothing else when it is off (one
// test of a kept flag).
void vrStartTrace(const char* phase);
// Reads the environment variable again (the first mark reads it once):
// for tests that set or clear it inside one process.
void vrStartTraceReadEnvironment();
// Whether marks print now.
bool vrStartTraceOn();
