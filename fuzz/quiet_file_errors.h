// Fuzz targets feed the file readers bad input on purpose: their error
// reports would only flood the output, so the targets switch them off once.
#pragma once
#include "core/util/diagnostics.h"

inline void fuzzQuietFileErrors() {
  static bool quiet = [] {
    core_FileSetErrorHandler([](const char*) {});
    return true;
  }();
  (void)quiet;
}
