// What the JPEG decoder's colour conversion shares between its versions: the
// chroma offsets of one MCU, where its pixels go, and the whole-MCU
// converters built for AVX2.
//
// Y * 1024 is a whole multiple of 1024, so (Y * 1024 + term) >> 10 is
// Y + (term >> 10): each chroma sample's three terms become small offsets,
// worked out once per MCU, and a pixel is each offset added to its Y,
// clamped to 0..255.
#pragma once
#include <cstddef>
#include <cstdint>

// One MCU's chroma samples (8 x 8, row by row) as offsets to add to Y.
struct ChromaOffsets {
  alignas(16) int16_t r[64];
  alignas(16) int16_t g[64];
  alignas(16) int16_t b[64];
};

// Where one MCU's pixels go: rows of R, G, B bytes and, when argb is set,
// rows of B, G, R, 0xFF words.
struct McuOutput {
  uint8_t* rgb;
  size_t rgbStride;
  uint8_t* argb;
  size_t argbStride;
};

// Converts a whole MCU: yBlocks holds its luma blocks (64 bytes each, left
// to right, then top to bottom).
using jpegFullMcuConverter = void (*)(const uint8_t* yBlocks, const ChromaOffsets& c, const McuOutput& out);

// One converter per sampling, [horizontal - 1][vertical - 1]; all null when
// this build has no AVX2 code. The caller checks that the processor runs
// AVX2 first.
struct jpegFullMcuConverters {
  jpegFullMcuConverter convert[2][2];
};
jpegFullMcuConverters jpegFullMcuConvertersAvx2();
