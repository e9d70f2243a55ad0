// Replacing a small file so that a crash never leaves it half written: the
// new contents go to a temporary file of their own beside it
// ("<path>.tmp.XXXXXX", a name no other writer shares), are flushed to the
// disk, then renamed over the file. Until the rename, the file keeps its
// previous contents; two writers at once each rename a whole file of their
// own, so the file is always one of them whole, never a mix.
#pragma once
#include <cstddef>

enum {
  HOST_SAVE_OK = 0,
  HOST_SAVE_CANNOT_CREATE = -1,  // the temporary file cannot be made
  HOST_SAVE_WRITE_FAILED = -2,   // short write, flush or rename failure
};

// Makes a new temporary file for path ("<path>.tmp.XXXXXX", mode 0644) and
// puts its name in temp (temp_size bytes). The open descriptor, or -1 with
// errno set and temp "". The caller writes it, syncs it and commits it.
int host_SaveFileOpenTemp(const char* path, char* temp, size_t temp_size);
// Writes and syncs a new temporary file for path (removed again on failure)
// and puts its name in temp (temp_size bytes; too small a buffer is
// HOST_SAVE_CANNOT_CREATE).
int host_SaveFileWriteTemp(const char* path, const void* data, size_t size, char* temp, size_t temp_size);
// Renames the temporary file temp over path and syncs the folder; on failure
// the temporary file is removed and path is left as it was.
int host_SaveFileCommit(const char* temp, const char* path);
// Both steps.
int host_SaveFileReplace(const char* path, const void* data, size_t size);

// 1 when something (a file, a folder, anything) stands at path.
int host_SaveFilePresent(const char* path);
// Moves what stands at path aside to "<path>.damaged-YYYYMMDD-HHMMSS" (local
// time; "-2", "-3"... added when that name is taken): never over another
// file. Puts the new name in moved (when given). HOST_SAVE_OK or
// HOST_SAVE_WRITE_FAILED.
int host_SaveFileMoveAside(const char* path, char* moved, size_t moved_size);
// Removes the temporary files of path ("<path>.tmp.XXXXXX") that no save has
// touched for min_age_seconds: what saves cut by a crash left behind. A save
// running now in another program is younger and kept. The count removed.
int host_SaveFileRemoveStaleTemps(const char* path, int min_age_seconds);
