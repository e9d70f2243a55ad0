// The two-part, cube-map and 3D uploads. Each answers 0 when its picture
// cannot be converted (the texture is then not made).
#include <algorithm>
#include <vector>

#include "picture/picture.h"
#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/render_internal.h"
#include "render/software/software_draw.h"
#include "render/texture/texture_internal.h"
#include "render/texture/texture_pixels.h"

namespace {
// Handles the pictures that are more than one plain 2D image: two discs under two GL names, six
// cube faces in one strip, and the layers of a volume. Each kind is split in two steps: the Upload
// function picks the stored form, converts and keys the picture, and the Send function passes
// pixels already in that form to GL. The Send functions rely on the record alone for size, form
// and palette, so all three must be in place before they are called. The conversions change the
// picture itself.
void ApplyClamped(GLenum target, const vadurov_TextureRecord* rec) {
  vadurov_TextureRecord clamped = *rec;
  clamped.wrapS = clamped.wrapT = 1;
  vadurov_ApplyTextureParams(target, &clamped);
}

// Formats 1..5 become 32-bit pixels stored as RGB5_A1, 6 and 7 as RGBA.
bool To32(vadurov_TextureRecord* rec, picImage* p) {
  if (p->format < PIC_FMT_PAL4 || p->format > PIC_FMT_ARGB32) return false;
  // Decided from the source format, before the conversion makes every picture 32-bit.
  const bool sixteen = p->format <= PIC_FMT_RGB565;
  if (!picConvert(p, 6)) return false;
  rec->desc.format = sixteen ? VADUROV_STORED_RGB5_A1 : VADUROV_STORED_RGBA;
  rec->desc.bits = sixteen ? 16 : 32;
  return true;
}

// Both 16-bit forms, flat and 3D, map to RGB5_A1, while their pixels are still handed over as
// 32-bit BGRA.
GLenum Internal32(const vadurov_TextureRecord* rec) {
  return rec->desc.format == VADUROV_STORED_RGB5_A1 || rec->desc.format == VADUROV_STORED_3D_RGB5_A1 ? GLenum(VR_GL_RGB5_A1)
                                                                                                      : GLenum(VR_GL_RGBA);
}
}  // namespace

// Cuts the round masks into the two halves of a two-part picture: alpha
// cleared everywhere, then a disc of alpha 0xFF in each half.
void vadurov_TwoPartMasks(uint32_t* pixels, int width, int height) {
  const int half = height / 2;
  // The AND keeps the colours and drops the alpha: 0x80123456 becomes 0x00123456.
  vrFillBuffer(0x00FFFFFFu, pixels, width, height, VR_ROP_AND);
  const int side = width < half ? width : half;
  // One less than half the side keeps the disc off the border: a 128 x 256 picture has halves of
  // 128, so the centre is 64 and the radius 63.
  const int radius = side / 2 - 1;
  // Sides under 4 leave no room for a disc, and such a picture stays fully transparent.
  if (radius < 1) return;
  // The second half begins half * width pixels on, 16384 for halves of 128 x 128. OR with
  // 0xFF000000 sets the alpha and leaves the colour below it alone.
  for (int part = 0; part < 2; ++part)
    vrDrawCircleFilled(width / 2, half / 2, radius, 0xFF000000u, pixels + size_t(part) * half * width, width, 0,
                       VR_ROP_OR);
}

// Uploads the halves of a two-part record: the first under its GL name, the
// second under the side array's name (made when there is none).
void vadurov_SendTwoPart(vadurov_TextureRecord* rec, const uint8_t* pixels) {
  // The record has no field for the second name here, so its index is needed to find the place in
  // the side array.
  const int n = vadurov_TextureIndexOf(rec);
  const GLsizei w = rec->desc.width, half = rec->desc.height / 2;
  const GLenum internal = Internal32(rec);
  vrGL.glBindTexture(VR_GL_TEXTURE_2D, rec->glName);
  // Wraps are state of each texture object, so the call is repeated after the second name is
  // bound.
  ApplyClamped(VR_GL_TEXTURE_2D, rec);
  vrGL.glTexImage2D(VR_GL_TEXTURE_2D, 0, GLint(internal), w, half, 0, VR_GL_BGRA, VR_GL_UNSIGNED_BYTE, pixels);
  GLuint second = 0;
  vrGL.glGenTextures(1, &second);
  if (n >= 0 && size_t(n) < g_vadurovTextures.secondName.size()) g_vadurovTextures.secondName[n] = second;
  vrGL.glBindTexture(VR_GL_TEXTURE_2D, second);
  ApplyClamped(VR_GL_TEXTURE_2D, rec);
  // Four bytes a pixel, whatever the stored form: with halves of 128 x 128 the second starts at
  // byte 65536.
  vrGL.glTexImage2D(VR_GL_TEXTURE_2D, 0, GLint(internal), w, half, 0, VR_GL_BGRA, VR_GL_UNSIGNED_BYTE,
                    pixels + size_t(w) * half * 4);
  // Leaves the record's own texture bound, not the second one.
  vrGL.glBindTexture(VR_GL_TEXTURE_2D, rec->glName);
}

int vadurov_UploadTwoPart(vadurov_TextureRecord* rec, picImage* p) {
  if (!rec || !p || !To32(rec, p)) return 0;
  // The masks are cut into the picture itself, so a copy kept by vadurov_UploadPicture afterwards
  // already has them.
  vadurov_TwoPartMasks(reinterpret_cast<uint32_t*>(p->pixels), rec->desc.width, rec->desc.height);
  vadurov_SendTwoPart(rec, p->pixels);
  return 1;
}

// The six faces in their upload order.
void vadurov_SendCubeFaces(const vadurov_TextureRecord* rec, const uint8_t* pixels) {
  static const GLenum kFaces[6] = {VR_GL_TEXTURE_CUBE_MAP_POSITIVE_Z, VR_GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                                   VR_GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, VR_GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                                   VR_GL_TEXTURE_CUBE_MAP_POSITIVE_Y, VR_GL_TEXTURE_CUBE_MAP_POSITIVE_X};
  // The record's height is that of the whole strip, six faces one under another.
  const GLsizei w = rec->desc.width, face = rec->desc.height / 6;
  // RGB5_A1 has bits 16 but its pixels here are 32-bit, and vadurov_TextureBytes counts it at four
  // bytes a pixel: a 128 x 128 face takes 65536. In DXT1, at 4 bits, the same face takes 8192.
  const size_t faceBytes = vadurov_TextureBytes(rec->desc.bits, uint32_t(w), uint32_t(face), 1);
  for (int f = 0; f < 6; ++f) {
    const uint8_t* at = pixels + size_t(f) * faceBytes;
    switch (rec->desc.format) {
      case VADUROV_STORED_INDEX4:
      case VADUROV_STORED_INDEX8:
        // The table is sent for each face target, ahead of that face's indexes.
        vadurov_ColorTable(kFaces[f], rec->desc.format == VADUROV_STORED_INDEX4 ? 16 : 256, rec->desc.palette);
        vrGL.glTexImage2D(kFaces[f], 0,
                          GLint(rec->desc.format == VADUROV_STORED_INDEX4 ? VR_GL_COLOR_INDEX4_EXT
                                                                         : VR_GL_COLOR_INDEX8_EXT),
                          w, face, 0, VR_GL_COLOR_INDEX, VR_GL_UNSIGNED_BYTE, at);
        break;
      case VADUROV_STORED_LUMINANCE8:
        vrGL.glTexImage2D(kFaces[f], 0, GLint(VR_GL_LUMINANCE8), w, face, 0, VR_GL_LUMINANCE, VR_GL_UNSIGNED_BYTE,
                          at);
        break;
      case VADUROV_STORED_DXT1:
        vadurov_CompressedTexImage2D(kFaces[f], VR_GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, w, face,
                                     GLsizei((w + 3) / 4) * GLsizei((face + 3) / 4) * 8, at);
        break;
      default:
        vrGL.glTexImage2D(kFaces[f], 0, GLint(Internal32(rec)), w, face, 0, VR_GL_BGRA, VR_GL_UNSIGNED_BYTE, at);
        break;
    }
  }
}

// Paletted pictures stay indexed only when GL can take colour tables; grey and DXT1 are sent
// unconverted. The rest, including paletted ones without that support, become 32-bit or are
// refused by To32. The record must already hold the size of the strip.
int vadurov_UploadCubeMap(vadurov_TextureRecord* rec, picImage* p) {
  if (!rec || !p) return 0;
  const bool paletted = p->format == PIC_FMT_PAL4 || p->format == PIC_FMT_PAL8;
  if (paletted && vadurov_HaveColorTable() && (g_vadurov.caps.wordB & VADUROV_CAPS_B_PALETTED)) {
    rec->desc.format = p->format == PIC_FMT_PAL4 ? VADUROV_STORED_INDEX4 : VADUROV_STORED_INDEX8;
    rec->desc.bits = 8;
    if (!picConvert(p, 2)) return 0;
    // vadurov_SendCubeFaces reads the palette from the record, and the copy made by
    // vadurov_UploadPicture would come too late for it.
    if (p->palette) std::copy(p->palette, p->palette + 768, rec->desc.palette);
  } else if (p->format == PIC_FMT_GREY8) {
    rec->desc.format = VADUROV_STORED_LUMINANCE8;
    rec->desc.bits = 8;
  } else if (p->format == PIC_FMT_DXT1) {
    rec->desc.format = VADUROV_STORED_DXT1;
    rec->desc.bits = 4;
    rec->desc.flags |= VADUROV_TEX_COMPRESSED;
  } else {
    if (!To32(rec, p)) return 0;
    // Keys all six faces in one pass, as the record's height covers the strip.
    vadurov_KeyBlack(reinterpret_cast<uint32_t*>(p->pixels), size_t(rec->desc.width) * rec->desc.height);
  }
  vadurov_SendCubeFaces(rec, p->pixels);
  return 1;
}

void vadurov_Send3D(const vadurov_TextureRecord* rec, const uint8_t* pixels) {
  const GLsizei w = rec->desc.width, h = rec->desc.height, d = rec->desc.depth;
  if (rec->desc.format == VADUROV_STORED_3D_INDEX8) {
    // Indexed volumes always use a table of 256 colours, even when the picture came with 16.
    vadurov_ColorTable(VR_GL_TEXTURE_3D, 256, rec->desc.palette);
    vadurov_TexImage3D(VR_GL_COLOR_INDEX8_EXT, w, h, d, VR_GL_COLOR_INDEX, pixels);
  } else {
    vadurov_TexImage3D(Internal32(rec), w, h, d, VR_GL_BGRA, pixels);
  }
}

// Only 16-colour pictures can stay indexed; 256-colour ones take the 32-bit path. Formats outside
// PIC_FMT_PAL4 to PIC_FMT_ARGB32 are refused before a conversion is tried.
int vadurov_Upload3D(vadurov_TextureRecord* rec, picImage* p) {
  if (!rec || !p) return 0;
  if (p->format == PIC_FMT_PAL4 && vadurov_HaveColorTable() && (g_vadurov.caps.wordB & VADUROV_CAPS_B_PALETTED)) {
    if (!picConvert(p, 2)) return 0;
    rec->desc.format = VADUROV_STORED_3D_INDEX8;
    rec->desc.bits = 8;
    // Has to be in the record before vadurov_Send3D, which builds the colour table from there.
    if (p->palette) std::copy(p->palette, p->palette + 768, rec->desc.palette);
  } else {
    if (p->format < PIC_FMT_PAL4 || p->format > PIC_FMT_ARGB32) return 0;
    const bool sixteen = p->format == PIC_FMT_GREY8 || p->format == PIC_FMT_RGB1555;
    if (!picConvert(p, 6)) return 0;
    rec->desc.format = sixteen ? VADUROV_STORED_3D_RGB5_A1 : VADUROV_STORED_3D_RGBA;
    rec->desc.bits = sixteen ? 16 : 32;
    // The count takes in every layer: 64 x 64 x 4 is 16384 pixels.
    vadurov_KeyBlack(reinterpret_cast<uint32_t*>(p->pixels),
                     size_t(rec->desc.width) * rec->desc.height * rec->desc.depth);
  }
  vadurov_Send3D(rec, p->pixels);
  return 1;
}
