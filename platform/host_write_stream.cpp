/*
 * Hides a C FILE behind an opaque stream type by casting the pointer both ways, so every stream
 * passed in must come from host_WriteStreamOpen and not yet be closed.
 */
#include "platform/host_write_stream.h"

#include <cstdio>

host_WriteStream* host_WriteStreamOpen(const char* path) {
  if (!path) return nullptr;
  return reinterpret_cast<host_WriteStream*>(std::fopen(path, "wb"));
}

uint32_t host_WriteStreamWrite(host_WriteStream* stream, const void* data, uint32_t n) {
  if (!stream || !n) return 0;
  return uint32_t(std::fwrite(data, 1, n, reinterpret_cast<FILE*>(stream)));
}

int host_WriteStreamSeek(host_WriteStream* stream, uint32_t position) {
  if (!stream) return 1;
  return std::fseek(reinterpret_cast<FILE*>(stream), long(position), SEEK_SET) ? 1 : 0;
}

uint32_t host_WriteStreamTell(host_WriteStream* stream) {
  // A failed ftell gives -1, which becomes 0xFFFFFFFF here; a null stream gives 0.
  return stream ? uint32_t(std::ftell(reinterpret_cast<FILE*>(stream))) : 0;
}

int host_WriteStreamClose(host_WriteStream* stream) {
  if (!stream) return 0;
  return std::fclose(reinterpret_cast<FILE*>(stream)) ? 1 : 0;
}
