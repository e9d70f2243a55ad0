// Base64 with the standard alphabet and '=' padding. Decoding skips foreign
// characters, tolerates missing padding and never writes past its capacity.
#pragma once
#include <cstddef>
#include <cstdint>

uint32_t vrBase64EncodedLength(uint32_t n);
// Writes the text and a NUL (room for vrBase64EncodedLength(length) + 1 bytes).
uint32_t vrBase64Encode(char* output, const void* input, uint32_t length);
uint32_t vrBase64DecodedLength(const char* text, uint32_t length);
// Bytes written, or 0 when a group does not fit in the capacity left.
uint32_t vrBase64Decode(void* output, const char* text, uint32_t capacity);
