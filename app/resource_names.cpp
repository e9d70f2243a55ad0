/*
 * Looks a name up backwards: works out the key of each listed name in turn until one equals the
 * key given.
 */
#include "app/resource_names.h"

#include <cstdio>

#include "core/files/archive_format.h"

std::string app_ResourceEntryName(uint32_t key) {
  for (unsigned i = 0; i < g_vivarResourceNameCount; ++i) {
    uint32_t k = 0;
    if (vrBigFileKey(g_vivarResourceNames[i], &k) && k == key) return g_vivarResourceNames[i];
  }
  char text[24];
  std::snprintf(text, sizeof text, "entry 0x%08X", key);
  return text;
}
