// Baseline JPEG decoder (JFIF, Huffman coded, three components) turning a file
// held in memory into rows of R, G, B bytes.
#pragma once
#include <cstdint>

struct jpegHuffman {
  int16_t lookup[512];      // symbol of the code that starts the next 9 bits, or -1
  uint8_t lookupLength[512];
  // When a code and its magnitude bits both fit the next 9 bits,
  // value * 256 + run * 16 + bits used (a signed value: shift right by 8 to
  // get it back); a size-0 symbol of run 0 or 15 has value 0; else 0.
  int32_t fast[512];
  uint8_t length[256];      // code length of each symbol
  // Codes of 10 to 16 bits, canonical: per length the first code, the count
  // and where its symbols start.
  uint16_t firstCode[17];
  uint16_t count[17];
  uint16_t offset[17];
  uint8_t symbols[256];
};

struct jpegComponent {
  uint8_t id;
  uint8_t h, v;        // sampling factors
  uint8_t quant;       // quantisation table used
  // The running sum of the DC differences. A damaged stream can add up to
  // 2047 a block, over at most 2^26 blocks a component (65535 x 65535
  // pixels, a block for every 8 x 8): past 32 bits, never near 64.
  int64_t previousDc;
  uint8_t ac, dc;      // Huffman tables used
  float coefficients[64];  // natural order, dequantised; zero between blocks
};

struct jpegState {
  uint8_t* planes[3];
  int32_t width, height;
  // Bit reader: the next bits from the top of the buffer down.
  const uint8_t* stream;
  const uint8_t* streamEnd;
  uint64_t bitBuffer;
  int32_t bitCount;
  int32_t padBits;        // zero bits fed past the end of the data
  jpegComponent components[3];
  int32_t componentCount;
  float quant[4][64];     // natural order, scaled for the float IDCT
  jpegHuffman dcTables[4];
  jpegHuffman acTables[4];
  uint8_t tableDefined[2][4];
  uint32_t flags;
  int32_t defaultTablesBuilt;
  int32_t restartInterval;
  int32_t restartsLeft;
  int32_t expectedRestart;
  int32_t error;
  int32_t frameSeen;
  uint8_t yBlocks[4][64];
  uint8_t cbBlock[64];
  uint8_t crBlock[64];
  uint8_t* outputPositions[3];
  char errorText[96];
};

// Parses the markers up to the start of the scan; 0 or -1.
int jpegDecodeHeader(jpegState* state, const uint8_t* data, uint32_t size);
void jpegGetSize(const jpegState* state, int32_t* width, int32_t* height);
// Decodes into buffer, rows of width x 3 bytes R, G, B; 0 or -1.
int jpegDecodeImage(jpegState* state, int format, uint8_t* buffer);
// The same, and when argb is set also rows of width x 4 bytes B, G, R, 0xFF
// there; neither buffer may hold the compressed data.
int jpegDecodeImageTo(jpegState* state, uint8_t* rgb, uint8_t* argb);

jpegState* jpegCreateState();
void jpegFreeState(jpegState* state);  // also frees the three plane buffers
void jpegSetPlanes(jpegState* state, uint8_t* const* planes, int count);
void jpegGetPlanes(const jpegState* state, uint8_t** planes, int count);
// Flags: JPEG_FLAG_PORTABLE_CODE decodes with the code every x86-64 (or any
// other) processor runs, even where faster code was chosen at start; the
// pixels are the same either way.
const uint32_t JPEG_FLAG_PORTABLE_CODE = 1;
uint32_t jpegSetFlags(jpegState* state, uint32_t flags);
const char* jpegErrorText(const jpegState* state);
