// Replacing a small file so that a crash never leaves it half written: the
// new contents go to "<path>.tmp", are flushed to the disk, then renamed over
// the file. Until the rename, the file keeps its previous contents.
#pragma once
#include <cstddef>

enum {
  HOST_SAVE_OK = 0,
  HOST_SAVE_CANNOT_CREATE = -1,  // the temporary file cannot be made
  HOST_SAVE_WRITE_FAILED = -2,   // short write, flush or rename failure
};

// Writes and syncs the temporary file (removed again on failure).
int host_SaveFileWriteTemp(const char* path, const void* data, size_t size);
// Renames the temporary file over path and syncs the folder.
int host_SaveFileCommit(const char* path);
// Both steps.
int host_SaveFileReplace(const char* path, const void* data, size_t size);
