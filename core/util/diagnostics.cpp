/*
 * Formats assertion and trace texts in fixed stack buffers, cutting longer ones. A failed
 * core_Assert goes through core_FileError to the installed handler; the default one shows a
 * message box and traces the text. Control then returns to the caller, which must still deal with
 * the failed condition.
 */
#include "core/util/diagnostics.h"

#include <cstdarg>
#include <cstdio>

#include "platform/posix/host_output.h"

namespace {
core_FileErrorHandler g_FileErrorHandler = core_DefaultFileError;
// The report names a source file and line that no caller sets.
const char* g_AssertFile = "";
int g_AssertLine = 0;
}  // namespace

void core_FileSetErrorHandler(core_FileErrorHandler handler) {
  // Null restores the default, so core_FileError can call the pointer unchecked.
  g_FileErrorHandler = handler ? handler : core_DefaultFileError;
}

core_FileErrorHandler core_FileGetErrorHandler() { return g_FileErrorHandler; }

void core_FileError(const char* text) { g_FileErrorHandler(text); }

void core_DefaultFileError(const char* text) {
  if (!text) return;
  host_MessageBox("error", text);
  // Passing the text as an argument keeps its percent signs from being read as conversions.
  core_Trace("%s", text);
}

void core_Assert(unsigned char condition, const char* format, ...) {
  if (condition) return;
  char message[512];
  va_list args;
  va_start(args, format);
  message[0] = 0;
  if (format) std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  char report[600];
  std::snprintf(report, sizeof report, "!!! ASSERTION FAILED !!! (%s / %d) %s\n", g_AssertFile, g_AssertLine, message);
  core_FileError(report);
}

void core_Trace(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  text[0] = 0;
  if (format) std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  host_DebugOutput(text);
}
