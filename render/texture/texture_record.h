// The texture record and the texture-table calls the rest of the renderer
// makes. The record's layout is fixed (the memory layout counts it, and
// vadurov_LockTexture hands its first 1060 bytes out).
#pragma once
#include <cstddef>
#include <cstdint>

#include "render/screen/screen_description.h"

// One entry of the texture table (1180 bytes): the picture description
// (palette, stored format code, bits per pixel, sizes, kept pixels, flags),
// the wrap and filter indexes, the name, the alpha marker, the GL name, the
// own index and the reference count. The kept-pixels word is a 32-bit offset
// into the spare area (VADUROV_NO_KEPT_PIXELS for none), so the record keeps
// its size with 64-bit pointers.
struct vadurov_TextureRecord {
  vadurov_PictureDesc desc;
  uint32_t wrapS, wrapT, minFilter, magFilter;
  char name[95];
  uint8_t alphaMarker;
  uint32_t glName;
  uint16_t index;
  int16_t references;
};
static_assert(sizeof(vadurov_TextureRecord) == 1180, "texture record is 1180 bytes");
static_assert(offsetof(vadurov_TextureRecord, desc.format) == 1024, "stored format code at 1024");
static_assert(offsetof(vadurov_TextureRecord, desc.bits) == 1028, "bits per pixel at 1028");
static_assert(offsetof(vadurov_TextureRecord, desc.width) == 1030, "width at 1030");
static_assert(offsetof(vadurov_TextureRecord, desc.height) == 1032, "height at 1032");
static_assert(offsetof(vadurov_TextureRecord, desc.depth) == 1038, "depth at 1038");
static_assert(offsetof(vadurov_TextureRecord, desc.keptPixels) == 1044, "kept copy at 1044");
static_assert(offsetof(vadurov_TextureRecord, desc.flags) == 1048, "flags at 1048");
static_assert(offsetof(vadurov_TextureRecord, wrapS) == 1060, "the description ends at 1060");
static_assert(offsetof(vadurov_TextureRecord, name) == 1076, "name at 1076");
static_assert(offsetof(vadurov_TextureRecord, alphaMarker) == 1171, "alpha marker at 1171");
static_assert(offsetof(vadurov_TextureRecord, glName) == 1172, "GL name at 1172");
static_assert(offsetof(vadurov_TextureRecord, index) == 1176, "own index at 1176");
static_assert(offsetof(vadurov_TextureRecord, references) == 1178, "reference count at 1178");

// "No kept copy" (offset 0 is a real first copy).
enum : uint32_t { VADUROV_NO_KEPT_PIXELS = 0xFFFFFFFFu };

// Record flags (desc.flags).
enum : uint16_t {
  VADUROV_TEX_LOCKED = 1u << 0,
  VADUROV_TEX_COMPRESSED = 1u << 1,
  VADUROV_TEX_IN_USE = 1u << 2,
  VADUROV_TEX_ALPHA = 1u << 6,
  VADUROV_TEX_UPLOADED = 1u << 7,
  VADUROV_TEX_TWO_PART = 1u << 8,
  VADUROV_TEX_CUBE_MAP = 1u << 9,
  VADUROV_TEX_DEPTH_COPY = 1u << 10,
  VADUROV_TEX_KIND4 = 1u << 11,
};

// Kind bits of vadurov_MakeTextureFlags.
enum : uint32_t {
  VADUROV_KIND_ALPHA = 1u << 0,
  VADUROV_KIND_TWO_PART = 1u << 1,
  VADUROV_KIND_CUBE_MAP = 1u << 2,
  VADUROV_KIND_DEPTH_COPY = 1u << 3,
  VADUROV_KIND_4 = 1u << 4,  // stored only
  VADUROV_KIND_COMPRESS = 1u << 5,
};

// Stored format codes: the GL-side form the upload chose.
enum : uint32_t {
  VADUROV_STORED_INDEX4 = 0,
  VADUROV_STORED_ALPHA4 = 1,
  VADUROV_STORED_INDEX8 = 2,
  VADUROV_STORED_LUMINANCE8 = 3,
  VADUROV_STORED_ALPHA8 = 4,
  VADUROV_STORED_RGB5_A1 = 5,
  VADUROV_STORED_RGBA = 8,
  VADUROV_STORED_DXT1 = 15,
  VADUROV_STORED_DXT3 = 16,
  VADUROV_STORED_DXT5 = 17,
  VADUROV_STORED_3D_FIRST = 21,
  VADUROV_STORED_3D_INDEX8 = 22,
  VADUROV_STORED_3D_RGB5_A1 = 23,
  VADUROV_STORED_3D_RGBA = 24,
};

enum { VADUROV_UNIT_UNBOUND = 65535 };

// Index tables the texture code maps its values through.
extern uint32_t g_vadurovWrapTable[2];    // GL_REPEAT, then GL_CLAMP or GL_CLAMP_TO_EDGE
extern uint32_t g_vadurovFilterTable[2];  // GL_NEAREST, then GL_LINEAR

struct vadurov_Caps;

// Zeroes every texture record (no kept copy in any), empties the spare area
// and the side arrays. Start-up clears the per-unit tables itself.
void vadurov_ClearTextures();
// The texture-format probe of the capability query: capability word B bits
// 10-13 and 17 from the GL extensions, bit 15 cleared, bit 16 set.
void vadurov_QueryTextureFormats(vadurov_Caps* caps);
// Gives every in-use record with kept pixels a new GL texture, after the
// screen set-up opened a new GL window; then makes every depth copy again.
void vadurov_RecreateTextures();
// Releases one reference of every record in use (renderer shutdown).
void vadurov_ReleaseAllTextures();
