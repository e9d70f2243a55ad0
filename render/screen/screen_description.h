// The picture description the renderer keeps for the screen, laid out like
// the first part of a texture record: a 1024-byte palette, then the header.
// For the screen the header holds the format, colour bits, refresh rate, the
// display and window sizes, the row pitch and the display flags.
#pragma once
#include <cstddef>
#include <cstdint>

enum : uint16_t {
  VADUROV_DISPLAY_LOCKED = 1u << 0,
  VADUROV_DISPLAY_WINDOWED = 1u << 3,
  VADUROV_DISPLAY_ORIENTATION_SHIFT = 4,  // bits 4-5
};

enum {
  VADUROV_FORMAT_16BIT = 5,
  VADUROV_FORMAT_24BIT = 7,
  VADUROV_FORMAT_32BIT = 8,
  VADUROV_FORMAT_BACK_BUFFER = 14,
};

struct vadurov_PictureDesc {
  uint8_t palette[1024];
  uint32_t format;
  uint8_t bits;
  uint8_t extra;       // the screen's refresh rate
  uint16_t width;      // display width
  uint16_t height;     // display height
  uint16_t spare0;     // the screen's window width as opened
  uint16_t spare1;     // the screen's window height as opened
  uint16_t depth;
  uint16_t pitch;      // the screen's row pitch
  uint16_t pad;
  uint32_t keptPixels;  // offset of kept pixels in the spare area (textures)
  uint16_t flags;
  uint16_t spare2;
  uint8_t spare3[8];
};
static_assert(sizeof(vadurov_PictureDesc) == 1060, "picture description is 1060 bytes");
static_assert(offsetof(vadurov_PictureDesc, format) == 1024, "header follows the palette");
static_assert(offsetof(vadurov_PictureDesc, flags) == 1048, "flags at 1048");
