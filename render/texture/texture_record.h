// The texture record and the texture-table calls the rest of the renderer
// makes. The record's layout is fixed here because the memory layout counts
// it; the texture manager itself comes with the texture code, and until then
// the calls below are empty (each says what it will do).
#pragma once
#include <cstddef>
#include <cstdint>

#include "render/screen/screen_description.h"

// One entry of the texture table (1180 bytes): the picture description, the
// wrap and filter indexes, the name, the GL name, the own index and the
// reference count. The kept-pixels word is an offset into the spare area, so
// the record keeps its size with 64-bit pointers.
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
static_assert(offsetof(vadurov_TextureRecord, glName) == 1172, "GL name at 1172");

enum { VADUROV_UNIT_UNBOUND = 65535 };

// Index tables the texture code maps its values through.
extern uint32_t g_vadurovWrapTable[2];    // GL_REPEAT, then GL_CLAMP or GL_CLAMP_TO_EDGE
extern uint32_t g_vadurovFilterTable[2];  // GL_NEAREST, then GL_LINEAR (GL_NEAREST on software GL)

// Clears every texture record and the per-unit tables (bound index 65535,
// identity texture matrices). Empty until the texture manager lands, except
// the per-unit tables, which start-up owns.
void vadurov_ClearTextures();
// The texture-format probe of the capability query: sets capability word B
// bits 10-17 in *wordB. Empty until texture upload lands: the bits stay 0.
void vadurov_ProbeTextureFormats(uint32_t* wordB);
// Uploads again every record in use that keeps its pixels, for a new GL
// context. Empty until texture upload lands.
void vadurov_ReuploadKeptTextures();
// Releases every record in use. Empty until the texture manager lands.
void vadurov_ReleaseAllTextures();
