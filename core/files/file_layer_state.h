// The file layer's module state, shared by its source files only.
#pragma once
#include <cstdint>

#include "core/files/archive_format.h"
#include "core/files/file_layer.h"
#include "platform/posix/host_files.h"

struct vrMountedArchive {
  vrBigFileEntry* table;   // in the archive system's memory block
  vrBigFileHeader header;  // count holds the entry capacity until mounted
  uint32_t start;          // position of the header in its file
  int isStatic;            // 1: held in memory
  int currentEntry;        // set by an open; -1 none
  vrHostFile* stream;      // file archive
  const uint8_t* data;     // archive in memory, from its header
  uint64_t length;         // bytes from the header to the end of the source
  int mounted;
};

struct vrFileLevel {
  char name[VR_FILE_NAME_MAX + 1];
  vrFile handle;        // a token unique to this open
  vrHostFile* stream;   // host file
  uint32_t size;
  uint32_t position;   // bytes delivered; never above size
  int more;            // 1 until a read ran past the end
  uint32_t blockPos;   // next byte of the block buffer
  uint32_t blockLen;   // valid bytes in the block buffer (0: refill)
  uint32_t source;     // bytes of the entry's data consumed
  int record;          // mounted archive, -1 for a host file
  int entry;           // entry index in that archive
  long savedArchivePos;
};

struct vrFileLayerState {
  vrBigFileSettings settings;
  int initialised;
  vrMountedArchive archives[VR_FILE_MAX_ARCHIVES];
  int mountedCount;
  vrFileLevel levels[VR_FILE_MAX_DEPTH + 1];  // level 0: nothing open
  int depth;
  uint8_t block[VR_BIGFILE_BLOCK];
  // Level d-1's block buffer is parked in slot d-2 while level d is open.
  uint8_t saved[VR_FILE_MAX_DEPTH - 1][VR_BIGFILE_BLOCK];
  uint8_t packed[VR_BIGFILE_BLOCK];
  int byteOrder;
  int byteSwap;
  int retry;
  vrFileReadCallback readCallback;
  uintptr_t opens;  // source of handle tokens
};

vrFileLayerState& vrFileLayerGetState();
// The first entry, in mount order, with the key; false when none.
bool vrFileLayerFind(uint32_t key, int* record, int* entry);

// Directory listing storage, laid out by vrBigFileInit.
void vrListDirSetStorage(char* names, uint8_t* records, uint32_t capacity, uint32_t slotLength);
