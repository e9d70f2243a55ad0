// The library's reader over the current sound file of the file layer.
#include <cstdio>

#include "sound/layer/vorozu_internal.h"

// Lets the library's loaders read the file in g_VorozuFile through callbacks that ignore their
// reader argument. There is one reader and one current file, so g_VorozuFile must be set before a
// load and two loads cannot be interleaved. With no file set, the callbacks report failure or end
// of file.
vrFile g_VorozuFile = nullptr;

namespace {
MREADER g_reader = {Vorozu_ReaderSeek, Vorozu_ReaderTell, Vorozu_ReaderRead, Vorozu_ReaderGet, Vorozu_ReaderEof,
                    0, 0};
}  // namespace

MREADER* Vorozu_FileReader() { return &g_reader; }

extern "C" {

int Vorozu_ReaderSeek(MREADER*, long offset, int whence) {
  if (!g_VorozuFile) return -1;
  // Every origin becomes a position from the start, checked against the file.
  int64_t base = whence == SEEK_SET ? 0
                 : whence == SEEK_CUR ? static_cast<int64_t>(vrFileTell(g_VorozuFile))
                 : whence == SEEK_END ? static_cast<int64_t>(vrFileSize(g_VorozuFile))
                                      : -1;
  // In a file of 100 bytes, SEEK_END with -8 gives 92; 100 itself is allowed, 101 is refused.
  int64_t to = base + offset;
  if (base < 0 || to < 0 || to > static_cast<int64_t>(vrFileSize(g_VorozuFile))) return -1;
  return vrFileSeek(&g_VorozuFile, static_cast<uint32_t>(to), 0) == 0 ? 0 : -1;
}

long Vorozu_ReaderTell(MREADER*) { return g_VorozuFile ? static_cast<long>(vrFileTell(g_VorozuFile)) : -1; }

BOOL Vorozu_ReaderRead(MREADER*, void* buffer, size_t size) {
  auto* out = static_cast<uint8_t*>(buffer);
  for (size_t i = 0; i < size; ++i) {
    int c = g_VorozuFile ? vrFileGetc(g_VorozuFile) : -1;
    // A short file fails the whole read, though the bytes before its end are already in the
    // buffer.
    if (c < 0) return 0;
    out[i] = static_cast<uint8_t>(c);
  }
  return 1;
}

int Vorozu_ReaderGet(MREADER*) {
  int c = g_VorozuFile ? vrFileGetc(g_VorozuFile) : -1;
  return c < 0 ? EOF : c;
}

// Exactly 1 means there is more to read; any other answer counts as the end.
BOOL Vorozu_ReaderEof(MREADER*) { return !g_VorozuFile || vrFileEof(g_VorozuFile) != 1; }

}  // extern "C"
