// Opens a web link in the desktop's browser: "xdg-open <link>" started with
// an argument list (no shell ever sees the link), not waited for. Links come
// from the web service, so only web links are handed on: anything the opener
// would treat as a file, a share or a desktop entry never reaches it.
#pragma once

// True for a link the opener may be given: "http://" or "https://" (the
// scheme in any case) followed by a host (neither empty nor starting with
// '/'), and no control character anywhere.
bool host_IsWebLink(const char* link);
// 1 when the opener was started; 0 when the link is not a web link (refused
// with a line on the debug channel) or when the opener cannot be started.
int host_OpenUrl(const char* link);
// The program started in place of "xdg-open" (found through PATH unless it
// holds a '/'); null restores it. For tests.
void host_SetOpenUrlProgram(const char* program);
