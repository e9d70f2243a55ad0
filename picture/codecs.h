// Texture codecs and colour reduction used by picConvert. Each returns 1 on
// success and 0 on failure.
#pragma once
#include <cstdint>

struct picImage;

// Reduces a picture of format 4..7 to 16 colours (format 1) or 256 colours
// (format 2) with the library palette.
int picReduceColours(picImage* record, int colours);
// Decode a compressed picture (formats 8, 9, 10, 13) into width x height
// 0xAARRGGBB words at out.
int picDecodePvrtc(const picImage* record, uint32_t* out);
int picDecodeDxt1(const picImage* record, uint32_t* out);
int picDecodeEtc1(const picImage* record, uint32_t* out);
// DXT1 blocks of a width x height picture whose pixels hold `channels` bytes
// (R, G, B or R, G, B, A) each.
int picCompressDxt1(const uint8_t* src, uint8_t* dst, int width, int height, int channels);
// ETC1 compression in place: converts to format 7 first, ends as format 13
// with the byte count in dataSize.
int picCompressEtc1(picImage* record);
