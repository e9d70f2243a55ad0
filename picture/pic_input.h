// Byte source for the readers: a file of the file layer or a block of memory.
// A read delivers what exists and reports whether the whole request was met.
#pragma once
#include <cstdint>

struct picInput {
  // Copies up to n bytes to dst; returns 1 when all n were delivered, else 0.
  int (*read)(void* context, void* dst, uint32_t n);
  void* context;
};

// Memory source over [data, data + size).
struct picMemorySource {
  const uint8_t* data;
  uint32_t size;
  uint32_t position;
};
picInput picInputFromMemory(picMemorySource* source, const void* data, uint32_t size);

// Source over a file of the file layer, read from its current position.
struct vrFileHandle;
picInput picInputFromFile(vrFileHandle* file);

inline int picRead(picInput* in, void* dst, uint32_t n) { return in->read(in->context, dst, n); }
// Reads one byte into *b; 0 at the end.
inline int picReadByte(picInput* in, uint8_t* b) { return in->read(in->context, b, 1); }
