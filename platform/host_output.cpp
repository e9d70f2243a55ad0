/*
 * Writes messages to standard error and flushes at once; null strings come out as empty text.
 */
#include "platform/host_output.h"

#include <cstdio>

void host_MessageBox(const char* title, const char* text) {
  std::fprintf(stderr, "[%s] %s\n", title ? title : "", text ? text : "");
  std::fflush(stderr);
}

void host_DebugOutput(const char* text) {
  std::fputs(text ? text : "", stderr);
  std::fflush(stderr);
}
