// What every fuzz target over parameter files needs before its first input:
// the file-error reports off and a parameter pool of 4096 entries made, once
// per process.
#pragma once
#include "core/params/param.h"
#include "fuzz/quiet_file_errors.h"

inline void fuzzParamFileStart() {
  fuzzQuietFileErrors();
  static bool ready = [] {
    core_ParamPoolInit(4096, 1);
    return true;
  }();
  (void)ready;
}
