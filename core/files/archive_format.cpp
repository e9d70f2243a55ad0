/*
 * Converts archive headers, entries and block headers between structs and bytes, one word at a
 * time, so the host's byte order and struct padding never reach the file. It also unpacks single
 * blocks and turns names into the keys that entry tables are searched by.
 */
#include "core/files/archive_format.h"

#include <lzo/lzo1x.h>

#include <cstring>

#include "core/codecs/crc.h"
#include "core/files/file_path.h"

const uint8_t vrBigFileMagicBytes[8] = {0xDF, 0xDF, 0xCF, 0xCF, 0xBF, 0xBF, 0x7A, 0x7A};

void vrBigFileHeaderRead(vrBigFileHeader* h, const uint8_t b[VR_BIGFILE_HEADER_SIZE]) {
  h->magic1 = vrLoad32LE(b);
  h->magic2 = vrLoad32LE(b + 4);
  h->version = vrLoad32LE(b + 8);
  h->count = vrLoad32LE(b + 12);
}

void vrBigFileHeaderWrite(const vrBigFileHeader* h, uint8_t b[VR_BIGFILE_HEADER_SIZE]) {
  vrStore32LE(b, h->magic1);
  vrStore32LE(b + 4, h->magic2);
  vrStore32LE(b + 8, h->version);
  vrStore32LE(b + 12, h->count);
}

void vrBigFileEntryRead(vrBigFileEntry* e, const uint8_t b[VR_BIGFILE_ENTRY_SIZE]) {
  e->key = vrLoad32LE(b);
  e->size = vrLoad32LE(b + 4);
  e->offset = vrLoad32LE(b + 8);
}

void vrBigFileEntryWrite(const vrBigFileEntry* e, uint8_t b[VR_BIGFILE_ENTRY_SIZE]) {
  vrStore32LE(b, e->key);
  vrStore32LE(b + 4, e->size);
  vrStore32LE(b + 8, e->offset);
}

void vrBigFileBlockHeaderRead(vrBigFileBlockHeader* h, const uint8_t b[VR_BIGFILE_BLOCK_HEADER_SIZE]) {
  h->packedSize = vrLoad32LE(b);
  h->unpackedSize = vrLoad32LE(b + 4);
}

void vrBigFileBlockHeaderWrite(const vrBigFileBlockHeader* h, uint8_t b[VR_BIGFILE_BLOCK_HEADER_SIZE]) {
  vrStore32LE(b, h->packedSize);
  vrStore32LE(b + 4, h->unpackedSize);
}

int vrBigFileBlockUnpack(const vrBigFileBlockHeader* b, const uint8_t* payload, uint8_t* out) {
  // The copy takes its length from the header, so unpackedSize must be at most VR_BIGFILE_BLOCK
  // before the call.
  if (b->packedSize == b->unpackedSize) {
    std::memcpy(out, payload, b->unpackedSize);
    return 1;
  }
  // On entry size is the room in out, on return the bytes written; comparing it catches a valid
  // stream of the wrong length.
  lzo_uint size = VR_BIGFILE_BLOCK;
  return lzo1x_decompress_safe(payload, b->packedSize, out, &size, nullptr) == LZO_E_OK && size == b->unpackedSize;
}

int vrBigFileKey(const char* name, uint32_t* key) {
  if (!name || !key) return 0;
  const char* base = vrFileBaseName(name);
  size_t n = std::strlen(base);
  if (n >= VR_BIGFILE_KEY_LENGTH) return 0;
  // The CRC covers the zero padding too: a 5-character name is keyed as 5 characters and 90 zeros.
  uint8_t padded[VR_BIGFILE_KEY_LENGTH] = {};
  std::memcpy(padded, base, n);
  *key = vrCrc32(0, padded, sizeof padded);
  return 1;
}
