// Texture codecs and colour reduction used by picConvert. Each returns 1 on
// success and 0 on failure.
#pragma once
#include <cstdint>

struct picImage;

// Reduces a picture of format 4..7 to 16 colours (format 1) or 256 colours
// (format 2) with the library palette.
int picReduceColours(picImage* record, int colours);
// The same reduction on formats 1, 2 and 4..7 (colours 16 or 256): pictures
// with no more colours than asked are left as they are.
int picQuantise(picImage* record, int colours);
// Decode a compressed picture (formats 8, 9, 10, 13) into width x height
// 0xAARRGGBB words at out.
int picDecodePvrtc(const picImage* record, uint32_t* out);
int picDecodeDxt1(const picImage* record, uint32_t* out);
int picDecodeEtc1(const picImage* record, uint32_t* out);
// PVRTC blocks (twiddled order, at least 2 x 2 blocks) of a width x height
// picture into bytes B, G, R, A; twoBitMode 1 for 2 bits per pixel. 0 when a
// block count is not a power of two.
int picDecompressPvrtc(const uint8_t* data, int twoBitMode, int width, int height, uint8_t* out);
// DXT1 blocks of a width x height picture whose pixels hold `channels` bytes
// (R, G, B or R, G, B, A) each.
int picCompressDxt1(const uint8_t* src, uint8_t* dst, int width, int height, int channels);
// S3TC blocks of a width x height picture of `channels` (3 or 4) bytes per
// pixel, blocks row by row: mode 1 DXT1, 2 DXT3, 3 DXT5; other modes write
// nothing. Partial blocks at the right and bottom use only existing pixels.
void picCompressDxt(int channels, int width, int height, const uint8_t* src, int mode, uint8_t* dst);
// The pixel 0xAARRGGBB at (x, y) of a DXT1 picture; 0 for any other format.
uint32_t picFetchDxt1Texel(int x, int y, const picImage* record);
// ETC1 compression in place: converts to format 7 first, ends as format 13
// with the byte count in dataSize.
int picCompressEtc1(picImage* record);
