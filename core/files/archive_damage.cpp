/*
 * Keeps the base name of one damaged entry in a static buffer, where an empty string means that
 * nothing has been noted.
 */
#include "core/files/archive_damage.h"

#include <cstdio>

#include "core/files/archive_format.h"
#include "core/files/file_layer_state.h"
#include "core/files/file_path.h"

namespace {
char g_First[VR_FILE_NAME_MAX + 1] = "";
}  // namespace

int vrArchiveNoteUnreadable(const char* name) {
  uint32_t key;
  int record, entry;
  if (!name || !vrBigFileKey(name, &key) || !vrFileLayerFind(key, &record, &entry)) return 0;
  if (vrFileLayerGetState().archives[record].isStatic) return 0;
  // Later names leave the buffer alone but still return 1.
  if (!g_First[0]) std::snprintf(g_First, sizeof g_First, "%s", vrFileBaseName(name));
  return 1;
}

const char* vrArchiveFirstUnreadable() { return g_First; }

void vrArchiveForgetUnreadable() { g_First[0] = 0; }
