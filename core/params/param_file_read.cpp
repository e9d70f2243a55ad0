/*
 * Takes the file's size first, fills one block of that length and hands it over once the read and
 * the close have both succeeded.
 */
#include "core/params/param_file_read.h"

#include <cstddef>

#include "core/files/framework_files.h"

bool core_FileReadWhole(const char* name, unsigned char** bytes, uint32_t* size) {
  *bytes = nullptr;
  *size = 0;
  uint32_t n = core_FileSize(name);
  if (n == 0 || n == 0xFFFFFFFFu) return false;
  if (!core_FileOpen(name, 0)) return false;
  auto* block = new unsigned char[static_cast<size_t>(n) + 1];
  block[n] = 0;
  bool read = core_FileRead(0, block, n) == n;
  // Closes after a short read too, before the result is judged.
  bool closed = core_FileClose(0) == 0;
  if (!read || !closed) {
    delete[] block;
    return false;
  }
  *bytes = block;
  *size = n;
  return true;
}
