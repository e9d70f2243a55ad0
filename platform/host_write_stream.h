// Output files for the writers: a byte stream opened for writing ("wb").
#pragma once
#include <cstdint>

struct host_WriteStream;

// Null when the file cannot be created.
host_WriteStream* host_WriteStreamOpen(const char* path);
// Bytes written (n unless the disk refused).
uint32_t host_WriteStreamWrite(host_WriteStream* stream, const void* data, uint32_t n);
// Position from the start; 0 on success.
int host_WriteStreamSeek(host_WriteStream* stream, uint32_t position);
uint32_t host_WriteStreamTell(host_WriteStream* stream);
// Flushes and closes; 0 on success.
int host_WriteStreamClose(host_WriteStream* stream);
