// Reads a file whole by name through the framework's file access: size, open,
// one read, close. Shared by the parameter-file, string-table and ini readers.
#pragma once
#include <cstdint>

// On success *bytes is a new[] block of *size bytes plus one zero byte (owned
// by the caller) and the result is true. An absent or empty file (reported by
// the file access), a failed open, a short read or a failed close give false
// and no block.
bool core_FileReadWhole(const char* name, unsigned char** bytes, uint32_t* size);
