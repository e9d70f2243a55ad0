/*
 * Wraps a memory block or an open file as a picInput, so a reader pulls bytes from either in the
 * same way.
 */
#include "picture/pic_input.h"

#include <cstring>

#include "core/files/file_layer.h"

static int MemoryRead(void* context, void* dst, uint32_t n) {
  picMemorySource* s = static_cast<picMemorySource*>(context);
  // The position never passes the size, so this cannot wrap; with 10 bytes left, a request for 16
  // copies 10 and returns 0.
  uint32_t left = s->size - s->position;
  uint32_t take = n < left ? n : left;
  if (take) std::memcpy(dst, s->data + s->position, take);
  s->position += take;
  return take == n;
}

// The input keeps a pointer to source, which must outlive it; null data counts as an empty block.
picInput picInputFromMemory(picMemorySource* source, const void* data, uint32_t size) {
  source->data = static_cast<const uint8_t*>(data);
  source->size = data ? size : 0;
  source->position = 0;
  return picInput{MemoryRead, source};
}

static int FileRead(void* context, void* dst, uint32_t n) {
  if (!n) return 1;
  return vrFileRead(dst, 1, n, static_cast<vrFile>(context)) == n;
}

picInput picInputFromFile(vrFile file) { return picInput{FileRead, file}; }
