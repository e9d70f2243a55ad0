/*
 * Converts bytes to Base64 text and back, in groups of three bytes and four characters. Encoding
 * goes straight to the caller's buffer, while decoding filters a padded copy of the text into
 * groups and hands them to DecodeGroup until one yields fewer than three bytes. The length
 * functions let a caller size its buffer beforehand.
 */
#include "core/codecs/base64.h"

#include <cstdlib>
#include <cstring>

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for '=' as well as for foreign characters, so callers test for padding themselves.
int CharValue(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Decodes one group of four characters into out; returns the byte count (0..3).
int DecodeGroup(const char g[4], uint8_t out[3]) {
  int count = 3;
  bool seenValid = false;
  uint32_t v = 0;
  int values[4];
  // Runs from the right so that trailing '=' can be told from misplaced ones: each takes a byte
  // off the count, but one to the left of a valid character voids the group. "TQ==" gives one
  // byte, 0x4D; "TQ=A" gives none.
  for (int i = 3; i >= 0; --i) {
    int cv = CharValue(static_cast<unsigned char>(g[i]));
    if (cv < 0) {
      if (g[i] != '=' || seenValid) return 0;
      if (count > 0) --count;
      values[i] = 0;
    } else {
      seenValid = true;
      values[i] = cv;
    }
  }
  for (int i = 0; i < 4; ++i) v = (v << 6) | static_cast<uint32_t>(values[i]);
  out[0] = static_cast<uint8_t>(v >> 16);
  out[1] = static_cast<uint8_t>(v >> 8);
  out[2] = static_cast<uint8_t>(v);
  return count;
}
}  // namespace

// Each started group of three costs four characters: 4 bytes need 8. The NUL is not counted.
uint32_t vrBase64EncodedLength(uint32_t n) { return (n + 2) / 3 * 4; }

uint32_t vrBase64Encode(char* output, const void* input, uint32_t length) {
  const uint8_t* in = static_cast<const uint8_t*>(input);
  uint32_t o = 0;
  for (uint32_t i = 0; i < length; i += 3) {
    uint32_t left = length - i;
    uint32_t v = static_cast<uint32_t>(in[i]) << 16;
    if (left > 1) v |= static_cast<uint32_t>(in[i + 1]) << 8;
    if (left > 2) v |= in[i + 2];
    output[o++] = kAlphabet[(v >> 18) & 63];
    output[o++] = kAlphabet[(v >> 12) & 63];
    output[o++] = left > 1 ? kAlphabet[(v >> 6) & 63] : '=';
    output[o++] = left > 2 ? kAlphabet[v & 63] : '=';
  }
  output[o] = 0;
  return o;
}

// Works from the length and the last two characters only. Foreign characters are counted as data,
// and a text whose length is not a multiple of 4 gives 0.
uint32_t vrBase64DecodedLength(const char* text, uint32_t length) {
  if (!text || length % 4 != 0) return 0;
  uint32_t n = length / 4 * 3;
  if (length > 0 && text[length - 1] == '=') {
    --n;
    if (length > 1 && text[length - 2] == '=') --n;
  }
  return n;
}

uint32_t vrBase64Decode(void* output, const char* text, uint32_t capacity) {
  if (!text) return 0;
  size_t len = std::strlen(text);
  // Working copy with padding appended, so a text without its '=' still ends.
  char* work = static_cast<char*>(std::malloc(len + 5));
  if (!work) return 0;
  std::memcpy(work, text, len);
  std::memcpy(work + len, "====", 5);
  uint8_t* out = static_cast<uint8_t*>(output);
  uint32_t written = 0;
  size_t pos = 0;
  const size_t total = len + 4;
  for (;;) {
    char group[4];
    int got = 0;
    while (got < 4 && pos < total) {
      char c = work[pos++];
      if (c == '=' || CharValue(static_cast<unsigned char>(c)) >= 0) group[got++] = c;
    }
    // Leftover padding too short for a group ends here: "TWE" becomes "TWE=" with three '=' to
    // spare.
    if (got < 4) break;
    uint8_t bytes[3];
    int n = DecodeGroup(group, bytes);
    // Written never exceeds capacity, so the subtraction cannot wrap. On failure, groups decoded
    // earlier remain in output although 0 is returned.
    if (static_cast<uint32_t>(n) > capacity - written) {
      std::free(work);
      return 0;
    }
    std::memcpy(out + written, bytes, static_cast<size_t>(n));
    written += static_cast<uint32_t>(n);
    // A padded or malformed group ends the decoding; whatever follows it is ignored.
    if (n != 3) break;
  }
  std::free(work);
  return written;
}
