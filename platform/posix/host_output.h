// Host stand-ins for the desktop's message box and debugger output.
#pragma once
#include <cstddef>

// There is no modal box here: the title and text go to standard error.
void host_MessageBox(const char* title, const char* text);
// The debug channel is standard error.
void host_DebugOutput(const char* text);
// Creates or truncates the file (text mode "w") and writes the bytes; false
// when it cannot be opened or written.
bool host_WriteTextFile(const char* name, const char* text, size_t length);
