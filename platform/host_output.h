// Host stand-ins for the desktop's message box and debugger output.
#pragma once

// There is no modal box here: the title and text go to standard error.
void host_MessageBox(const char* title, const char* text);
// The debug channel is standard error.
void host_DebugOutput(const char* text);
