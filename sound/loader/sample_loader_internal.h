// The music library's own reader helpers (its mmio object), which its
// public header leaves out.
#pragma once
#include <cstdio>

#include <mikmod.h>

extern "C" {
MREADER* _mm_new_file_reader(FILE* file);
void _mm_delete_file_reader(MREADER* reader);
MREADER* _mm_new_mem_reader(const void* buffer, long length);
void _mm_delete_mem_reader(MREADER* reader);
FILE* _mm_fopen(const CHAR* path, const CHAR* mode);
int _mm_fclose(FILE* file);
}

// Reads through an MREADER with checked ends. Positions count from where
// the reader stood when the input was made (the file's start).
struct LoaderInput {
  MREADER* reader;
  long base;  // the reader's position at the file's start
  long size;  // bytes from there to the end, -1 when unknown

  explicit LoaderInput(MREADER* r);
  long Tell() const { return reader->Tell(reader) - base; }
  bool Seek(long position) {
    return position >= 0 && (size < 0 || position <= size) && reader->Seek(reader, base + position, SEEK_SET) == 0;
  }
  bool Read(void* out, size_t bytes) { return reader->Read(reader, out, bytes) != 0; }
  bool U32(uint32_t* value);
  bool U16(uint16_t* value);
  // Bytes from the current position to the end (0 when unknown).
  long Left() const;
};

// Each loads one form from the reader standing at the file's start (the
// first 8 bytes already known); null with MikMod_errno set on failure.
SAMPLE* Loader_Tix(LoaderInput* in);
SAMPLE* Loader_Raw8(LoaderInput* in);
SAMPLE* Loader_Wav(LoaderInput* in);
// Queues the sample as an effect and loads it; frees it and gives null
// when the load fails.
SAMPLE* Loader_Finish(SAMPLE* sample, MREADER* reader);
