// The archive file format. Every field is a little-endian unsigned 32-bit
// word; records are read and written field by field.
//
//   header (16 bytes): magic 1, magic 2, version, entry count N
//   N entries (12 bytes): key (CRC-32 of the base name, 0 = free slot),
//                         unpacked size, data offset from the header's start
//   data: version 0x102 raw bytes; version 0x103 blocks of at most 32,768
//         bytes, each an 8-byte block header (payload size, unpacked size)
//         and an LZO1X-1 payload, raw when the two sizes are equal.
#pragma once
#include <cstdint>

#include "core/util/little_endian.h"

enum : uint32_t {
  VR_BIGFILE_MAGIC1 = 0xCFCFDFDFu,
  VR_BIGFILE_MAGIC2 = 0x7A7ABFBFu,
  VR_BIGFILE_STORED = 0x102,
  VR_BIGFILE_PACKED = 0x103,
  VR_BIGFILE_HEADER_SIZE = 16,
  VR_BIGFILE_ENTRY_SIZE = 12,
  VR_BIGFILE_BLOCK_HEADER_SIZE = 8,
  VR_BIGFILE_BLOCK = 32768,
  VR_BIGFILE_KEY_LENGTH = 95,  // base names are keyed over this many bytes
};

struct vrBigFileHeader {
  uint32_t magic1;
  uint32_t magic2;
  uint32_t version;
  uint32_t count;
};

struct vrBigFileEntry {
  uint32_t key;
  uint32_t size;
  uint32_t offset;
};

struct vrBigFileBlockHeader {
  uint32_t packedSize;
  uint32_t unpackedSize;
};

// The eight magic bytes as they stand in a file.
extern const uint8_t vrBigFileMagicBytes[8];

void vrBigFileHeaderRead(vrBigFileHeader* h, const uint8_t bytes[VR_BIGFILE_HEADER_SIZE]);
void vrBigFileHeaderWrite(const vrBigFileHeader* h, uint8_t bytes[VR_BIGFILE_HEADER_SIZE]);
void vrBigFileEntryRead(vrBigFileEntry* e, const uint8_t bytes[VR_BIGFILE_ENTRY_SIZE]);
void vrBigFileEntryWrite(const vrBigFileEntry* e, uint8_t bytes[VR_BIGFILE_ENTRY_SIZE]);
void vrBigFileBlockHeaderRead(vrBigFileBlockHeader* b, const uint8_t bytes[VR_BIGFILE_BLOCK_HEADER_SIZE]);
void vrBigFileBlockHeaderWrite(const vrBigFileBlockHeader* b, uint8_t bytes[VR_BIGFILE_BLOCK_HEADER_SIZE]);
// A block's payload (packedSize bytes) into out (room for VR_BIGFILE_BLOCK
// bytes): copied when the block is stored raw (its two sizes equal), else
// unpacked. 1 when out then holds exactly unpackedSize bytes; 0 when the
// packed stream is damaged or unpacks to another size.
int vrBigFileBlockUnpack(const vrBigFileBlockHeader* b, const uint8_t* payload, uint8_t* out);

// Key of a name: CRC-32 (initial value 0) of its base name copied into 95
// zero-filled bytes. Returns 0 (no key) for a null name or a base name of
// 95 characters or more, which cannot be keyed.
int vrBigFileKey(const char* name, uint32_t* key);
