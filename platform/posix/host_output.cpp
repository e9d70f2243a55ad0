/*
 * Sends messages to standard error, flushing after each, and writes whole buffers to named files.
 */
#include "platform/posix/host_output.h"

#include <cstdio>

void host_MessageBox(const char* title, const char* text) {
  std::fprintf(stderr, "[%s] %s\n", title ? title : "", text ? text : "");
  std::fflush(stderr);
}

void host_DebugOutput(const char* text) {
  std::fputs(text ? text : "", stderr);
  std::fflush(stderr);
}

bool host_WriteTextFile(const char* name, const char* text, size_t length) {
  std::FILE* f = std::fopen(name, "w");
  if (!f) return false;
  bool ok = std::fwrite(text, 1, length, f) == length;
  // The close runs even after a short write, and its result counts because buffered bytes may fail
  // only when flushed.
  return std::fclose(f) == 0 && ok;
}
