// Opens a web link in the desktop's browser: "xdg-open <link>" started with
// an argument list (no shell ever sees the link), not waited for.
#pragma once

// 1 when the opener was started; 0 for a null or empty link, a link starting
// with '-' (it would read as an option) or when it cannot be started.
int host_OpenUrl(const char* link);
// The program started in place of "xdg-open" (found through PATH unless it
// holds a '/'); null restores it. For tests.
void host_SetOpenUrlProgram(const char* program);
