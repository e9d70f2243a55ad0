// The save store's file image: a fixed 8,198-byte layout, little-endian.
//   0  CRC-16/XMODEM of bytes 2..8197
//   2  packed length L (16-bit)
//   4  marker 0xE7
//   5  L bytes of LZO1X-1 data of the 8,192-byte block XORed with 0xC0
//   5+L  0xC0 filler up to byte 8196; byte 8197 is 0 unless the data reaches it
#pragma once
#include <cstdint>

enum : uint32_t {
  VR_MEMCARD_BLOCK_MAX = 8192,
  VR_MEMCARD_IMAGE_SIZE = 8198,
  VR_MEMCARD_DATA_OFFSET = 5,
  // Bytes 5..8197: the most packed data an image can hold.
  VR_MEMCARD_PACKED_MAX = VR_MEMCARD_IMAGE_SIZE - VR_MEMCARD_DATA_OFFSET,
  VR_MEMCARD_MARKER = 0xE7,
  VR_MEMCARD_XOR = 0xC0,
};
static_assert(VR_MEMCARD_PACKED_MAX == 8193, "packed data fits bytes 5..8197");

// Makes the image of the first size bytes of block (size <= 8,192; the rest
// of the 8,192 reads as zero). 1 on success, 0 when it cannot be made.
int vrMemcardPackImage(const void* block, uint32_t size, uint8_t* image);
// Checks and unpacks an image into the first size bytes of block. image is
// changed (its marker byte is set before the check). block is written only
// on success. 1 on success, 0 for a corrupt image.
int vrMemcardUnpackImage(uint8_t* image, void* block, uint32_t size);
