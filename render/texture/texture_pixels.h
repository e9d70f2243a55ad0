// Pixel work of the texture upload, as plain functions over client memory:
// the colour keys, the alpha extractions and the conversion of a caller's
// rectangle into a record's stored form. 32-bit pixels are 0xAARRGGBB words
// (bytes B, G, R, A: what GL takes as GL_BGRA).
#pragma once
#include <cstddef>
#include <cstdint>

// The 2D key of 32-bit uploads: magenta (whatever its alpha) becomes 0.
// Returns 1 when the picture counts as transparent: it held magenta or any
// pixel with non-zero alpha.
int vadurov_KeyMagenta(uint32_t* pixels, size_t count);
// Whether any pixel is magenta, which that key clears (nothing is changed).
bool vadurov_HoldsMagenta(const uint32_t* pixels, size_t count);
// The key of 16-bit pictures taken to 32 bits: magenta (255, 0, 255, or
// 248, 0, 248 as 16-bit magenta widens) becomes 0, black gets alpha 0, every
// other colour alpha 255.
void vadurov_Key16(uint32_t* pixels, size_t count);
// The cube-map and 3D key: black gets alpha 0, every other colour alpha 255.
void vadurov_KeyBlack(uint32_t* pixels, size_t count);
// One 4-bit alpha level as a byte: 0 stays 0, n gives (n + 1) x 16 - 1.
uint8_t vadurov_AlphaFromNibble(uint32_t nibble);
// Two alpha bytes per source byte, the high nibble first.
void vadurov_ExpandAlphaNibbles(const uint8_t* source, size_t sourceBytes, uint8_t* out);
// Alpha of a 15-bit pixel: the mean of its three 5-bit fields.
uint8_t vadurov_AlphaFrom1555(uint16_t p);
// Alpha of a 32-bit pixel: (red + green + blue) / 3.
uint8_t vadurov_AlphaFromArgb(uint32_t p);

// The forms a caller's rectangle can be converted into.
enum vadurovRectForm {
  VADUROV_RECT_BGRA = 0,   // 32-bit words
  VADUROV_RECT_BYTES = 1,  // one byte a pixel (luminance, alpha or colour index)
};
// Converts a width x height rectangle in a caller-side format code (0/1:
// 4-bit indexes, rows of (width + 1) / 2 bytes, high nibble first; 2: 8-bit
// indexes; 3/4: grey bytes; 5: 15-bit; 6: 16-bit; 7: 3-byte B, G, R with
// magenta keyed to alpha 0 and every other colour alpha 255; 8: 32-bit
// words) into out. palette (768 bytes, or 48 for 4-bit codes) colours the
// indexes; without one they are grey. For VADUROV_RECT_BGRA the 16-bit codes
// take the 16-bit key; for VADUROV_RECT_BYTES the colour codes give the mean
// of red, green and blue and index codes their index. 0 for an unknown code.
int vadurov_ConvertRect(int formatCode, const void* source, int width, int height, const uint8_t* palette,
                        vadurovRectForm form, void* out);
// Bytes a caller's rectangle occupies in a caller-side format code (0 for an
// unknown code; DXT codes count whole 4 x 4 blocks).
size_t vadurov_RectSourceBytes(int formatCode, int width, int height);
