// Variable-length LZW coding as GIF pictures use it: codes of 3 to 12 bits
// packed least-significant bit first into data sub-blocks of at most 255
// bytes, ended by an empty sub-block.
#pragma once
#include <cstdint>
#include <vector>

#include "picture/pic_input.h"

enum { PIC_LZW_MAX_CODES = 4096, PIC_LZW_MAX_BITS = 12 };

// Decodes the sub-blocks that follow the minimum-code-size byte into `count`
// bytes at out, then checks the empty sub-block that must end them.
// minCodeSize 2..9. 1 on success; 0 for a short read, a code above the next
// free code, data that ends before `count` bytes, or a missing end.
int picLzwDecode(picInput* in, uint32_t minCodeSize, uint8_t* out, uint32_t count);

// Encodes `count` bytes with minimum code size 8 and appends the sub-blocks
// and the closing empty sub-block to out. A clear code starts the stream and
// every new table once the table holds 4096 codes.
void picLzwEncode(const uint8_t* src, uint32_t count, std::vector<uint8_t>* out);
