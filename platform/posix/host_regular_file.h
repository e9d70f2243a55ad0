// Reading a file only when it is a regular file: a small text file the user
// points at (a settings file) may be a link to a device or a FIFO, whose
// read would block or never end. Such a path is told apart without reading
// it, and opening never blocks.
#pragma once
#include <cstdio>

// What a path names, after its links.
enum vrHostFileKind {
  VR_HOST_FILE_NONE = 0,     // nothing there (or a dangling link, or a folder above it missing)
  VR_HOST_FILE_REGULAR = 1,  // a regular file
  VR_HOST_FILE_OTHER = 2,    // a folder, FIFO, device or socket
};

// The kind of what stands at name (after links); NONE for a null name.
vrHostFileKind vrFileHostKind(const char* name);
// Opens name for reading ("r") only when it is a regular file: a FIFO or a
// device is never opened, and a file swapped for one meanwhile is refused
// without blocking. *kind (when given) says what stands there. Null when it
// is not a regular file or cannot be opened.
std::FILE* vrFileHostOpenRegular(const char* name, vrHostFileKind* kind);
