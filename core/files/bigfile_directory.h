// The older "BigFile" reader: a directory of 52-byte entries addressed by
// name, each entry stored or LZSS-packed at a 24-bit offset in one file read
// through the framework's file functions. The directory is module state that
// the program fills through doDivivivizBigFileSetDirectory.
#pragma once
#include <cstdint>

enum {
  BIGFILE_ENTRY_SIZE = 52,
  BIGFILE_NAME_LENGTH = 40,  // names are compared over at most 40 characters
  BIGFILE_PACKED = 1,        // any other flag value means stored
};

// One directory entry as the program holds it.
struct doDivivivizBigFileEntry {
  uint32_t offset;        // 24 bits
  uint8_t packed;         // BIGFILE_PACKED or stored
  uint32_t unpackedSize;
  uint32_t packedSize;
  char name[BIGFILE_NAME_LENGTH + 1];  // always terminated here
};

// The 52-byte stored form, little-endian: offset (3 bytes), flag, unpacked
// size, packed size, name (40 bytes, not necessarily terminated).
void doDivivivizBigFileEntryRead(doDivivivizBigFileEntry* entry, const uint8_t* bytes);
void doDivivivizBigFileEntryWrite(const doDivivivizBigFileEntry* entry, uint8_t* bytes);

// Sets the directory: the BigFile's name and count entries (kept by address:
// they must stay valid while set). A null array or count 0 empties it.
void doDivivivizBigFileSetDirectory(const char* bigFileName, const doDivivivizBigFileEntry* entries, int32_t count);

// Index of the first entry named name, else reports the name as missing
// (debug output and a message box "Bigfile error") and returns -1.
int32_t doDivivivizBigFileFind(const char* name);
// Reads entry index into buffer, or into a new block from the engine heap
// (unpacked size, + 32 for a packed entry) when buffer is null; a given buffer
// must hold the unpacked size. Returns the destination, or null when the
// BigFile cannot be opened or the entry is out of range, lies past the end of
// the file or does not decode to its size (a block it made is freed again).
void* doDivivivizBigFileRead(int32_t index, void* buffer);
// Find, then read; null without reading when the name is not found.
void* doDivivivizBigFileLoad(const char* name, void* buffer);
