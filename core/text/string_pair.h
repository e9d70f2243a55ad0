// Two engine strings side by side (a key and its value in the platform
// feature tables of other builds).
#pragma once
#include "core/text/engine_string.h"

struct core_cStringPair {
  core_cStringPair();
  ~core_cStringPair();
  core_cString first;
  core_cString second;
};
