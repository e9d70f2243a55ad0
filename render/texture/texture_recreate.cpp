// Making textures again from their kept copies: after a new GL window opens,
// and when a record is redefined.
#include <cstring>
#include <vector>

#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/render_internal.h"
#include "render/texture/texture_internal.h"
#include "render/texture/texture_pixels.h"

namespace {
// Builds GL textures again from their kept copies, either for all records after a new GL window
// (vadurov_RecreateTextures) or for one record given new filters, wraps or palette
// (vadurov_RedefineTexture). Both choose among one function per kind of texture, which sets tight
// unpacking and sends the kept pixels in the GL form that the stored format code and flags call
// for. Depth copies have no such pixels and are read from the frame buffer instead. TexImage
// itself fills level 0 of whatever 2D texture is bound, so the bind must come first.
void TexImage(const vadurov_TextureRecord* rec, GLenum internal, GLenum format, const void* data) {
  vrGL.glTexImage2D(VR_GL_TEXTURE_2D, 0, GLint(internal), rec->desc.width, rec->desc.height, 0, format,
                    VR_GL_UNSIGNED_BYTE, data);
}

// Counts whole 4 x 4 blocks: 10 x 6 pixels with 16-byte blocks are 3 x 2 x 16 = 96 bytes.
GLsizei DxtBytes(const vadurov_TextureRecord* rec, GLsizei block) {
  return GLsizei((rec->desc.width + 3) / 4) * GLsizei((rec->desc.height + 3) / 4) * block;
}
}  // namespace

// With newName set, a fresh GL name overwrites the old one without deleting it, which suits a new
// window. With 0 the existing name stays and its image is replaced in place.
void vadurov_Recreate2D(vadurov_TextureRecord* rec, int newName) {
  if (!rec) return;
  if (newName) vrGL.glGenTextures(1, &rec->glName);
  // Kept rows are packed without padding. GL's default alignment of 4 would skew byte-wide rows
  // whose width is not a multiple of 4.
  vrGL.glPixelStorei(VR_GL_UNPACK_ALIGNMENT, 1);
  vrGL.glBindTexture(VR_GL_TEXTURE_2D, rec->glName);
  vadurov_ApplyTextureParams(VR_GL_TEXTURE_2D, rec);
  // Handled before the kept-pixels test, which would otherwise end the call. The stored format
  // only chooses between 16 and 24 depth bits here.
  if (rec->desc.flags & VADUROV_TEX_DEPTH_COPY) {
    const GLenum internal = rec->desc.format == VADUROV_STORED_RGB5_A1 ? VR_GL_DEPTH_COMPONENT16 : VR_GL_DEPTH_COMPONENT24;
    vrGL.glCopyTexImage2D(VR_GL_TEXTURE_2D, 0, internal, 0, 0, rec->desc.width, rec->desc.height, 0);
    return;
  }
  const uint8_t* kept = vadurov_KeptPixels(rec);
  if (!kept) return;
  switch (rec->desc.format) {
    case VADUROV_STORED_INDEX4:
    case VADUROV_STORED_INDEX8: {
      const bool four = rec->desc.format == VADUROV_STORED_INDEX4;
      // While the shared palette is enabled GL uses it in place of the texture's own table, which
      // is set next.
      vrGL.glDisable(VR_GL_SHARED_TEXTURE_PALETTE_EXT);
      vadurov_ColorTable(VR_GL_TEXTURE_2D, four ? 16 : 256, rec->desc.palette);
      TexImage(rec, four ? VR_GL_COLOR_INDEX4_EXT : VR_GL_COLOR_INDEX8_EXT, VR_GL_COLOR_INDEX, kept);
      break;
    }
    case VADUROV_STORED_LUMINANCE8: TexImage(rec, VR_GL_LUMINANCE8, VR_GL_LUMINANCE, kept); break;
    case VADUROV_STORED_RGB5_A1: TexImage(rec, VR_GL_RGB5_A1, VR_GL_BGRA, kept); break;
    case VADUROV_STORED_RGBA:
      // An alpha marker of 0 together with the compressed flag asks GL for a compressed form
      // without alpha; any other mix is stored as plain RGBA.
      TexImage(rec, rec->alphaMarker == 0 && (rec->desc.flags & VADUROV_TEX_COMPRESSED) ? GLenum(VR_GL_COMPRESSED_RGB_ARB)
                                                                                         : GLenum(VR_GL_RGBA),
               VR_GL_BGRA, kept);
      break;
    case VADUROV_STORED_DXT1:
      vadurov_CompressedTexImage2D(VR_GL_TEXTURE_2D, VR_GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, rec->desc.width,
                                   rec->desc.height, DxtBytes(rec, 8), kept);
      break;
    case VADUROV_STORED_DXT3:
    case VADUROV_STORED_DXT5:
      vadurov_CompressedTexImage2D(VR_GL_TEXTURE_2D,
                                   rec->desc.format == VADUROV_STORED_DXT3 ? VR_GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
                                                                           : VR_GL_COMPRESSED_RGBA_S3TC_DXT5_EXT,
                                   rec->desc.width, rec->desc.height, DxtBytes(rec, 16), kept);
      break;
    default: break;
  }
}

// Returns before touching the GL name when there is no kept copy. vadurov_RedefineTexture relies
// on this: it deletes the old name only under the same condition.
void vadurov_RecreateAlpha(vadurov_TextureRecord* rec) {
  const uint8_t* kept = vadurov_KeptPixels(rec);
  if (!kept) return;
  vrGL.glGenTextures(1, &rec->glName);
  vrGL.glPixelStorei(VR_GL_UNPACK_ALIGNMENT, 1);
  vrGL.glBindTexture(VR_GL_TEXTURE_2D, rec->glName);
  vadurov_ApplyTextureParams(VR_GL_TEXTURE_2D, rec);
  const size_t count = size_t(rec->desc.width) * rec->desc.height;
  if (rec->desc.format == VADUROV_STORED_ALPHA4) {
    // The spare byte is for odd counts: 3 x 3 pixels are 9 nibbles in 5 bytes, and expanding those
    // writes 10.
    std::vector<uint8_t> expanded(count + 1);
    vadurov_ExpandAlphaNibbles(kept, (count + 1) / 2, expanded.data());
    TexImage(rec, VR_GL_ALPHA, VR_GL_ALPHA, expanded.data());
  } else {
    TexImage(rec, VR_GL_ALPHA, VR_GL_ALPHA, kept);
  }
}

void vadurov_RecreateTwoPart(vadurov_TextureRecord* rec) {
  const uint8_t* kept = vadurov_KeptPixels(rec);
  if (!kept) return;
  vrGL.glGenTextures(1, &rec->glName);
  vrGL.glPixelStorei(VR_GL_UNPACK_ALIGNMENT, 1);
  // No bind or parameters are set here; the record and its pixels go straight to
  // vadurov_SendTwoPart.
  vadurov_SendTwoPart(rec, kept);
}

void vadurov_RecreateCubeMap(vadurov_TextureRecord* rec) {
  const uint8_t* kept = vadurov_KeptPixels(rec);
  if (!kept) return;
  vrGL.glGenTextures(1, &rec->glName);
  vrGL.glPixelStorei(VR_GL_UNPACK_ALIGNMENT, 1);
  vrGL.glBindTexture(VR_GL_TEXTURE_CUBE_MAP, rec->glName);
  // The parameters come from a copy with both wraps at index 1, the clamping entry of the wrap
  // table, so the record's own wraps stay as they were.
  vadurov_TextureRecord clamped = *rec;
  clamped.wrapS = clamped.wrapT = 1;
  vadurov_ApplyTextureParams(VR_GL_TEXTURE_CUBE_MAP, &clamped);
  vadurov_SendCubeFaces(rec, kept);
}

void vadurov_Recreate3D(vadurov_TextureRecord* rec) {
  const uint8_t* kept = vadurov_KeptPixels(rec);
  // The 3D entry point can be absent, so it is tested before a name is generated.
  if (!kept || !vrGLExt.glTexImage3D) return;
  vrGL.glGenTextures(1, &rec->glName);
  vrGL.glPixelStorei(VR_GL_UNPACK_ALIGNMENT, 1);
  vrGL.glBindTexture(VR_GL_TEXTURE_3D, rec->glName);
  vadurov_ApplyTextureParams(VR_GL_TEXTURE_3D, rec);
  // The record holds wraps for S and T only, so the third direction is always clamped.
  vrGL.glTexParameteri(VR_GL_TEXTURE_3D, VR_GL_TEXTURE_WRAP_R, GLint(VR_GL_CLAMP));
  vadurov_Send3D(rec, kept);
}

void vadurov_RecreateTextures() {
  const int level = vadurov_GetPathLevel();
  for (uint32_t n = 0; n < g_vadurov.textureCount; ++n) {
    vadurov_TextureRecord* rec = vadurov_TextureRecordRW(int(n));
    if (!rec) return;
    const uint16_t f = rec->desc.flags;
    // Depth copies without kept pixels drop out here and are left to the second loop.
    if (!(f & VADUROV_TEX_IN_USE) || !vadurov_KeptPixels(rec)) continue;
    const bool solid = rec->desc.format >= VADUROV_STORED_3D_FIRST + 1;  // 22 and above
    // From level 1 the alpha, cube-map and two-part flags are tested before the format. At level 0
    // the format goes first, and a cube-map or two-part record without the alpha flag is made
    // again as an ordinary 2D or 3D texture.
    if (level >= 1) {
      if (f & VADUROV_TEX_ALPHA)
        vadurov_RecreateAlpha(rec);
      else if (f & VADUROV_TEX_CUBE_MAP)
        vadurov_RecreateCubeMap(rec);
      else if (f & VADUROV_TEX_TWO_PART)
        vadurov_RecreateTwoPart(rec);
      else if (!solid)
        vadurov_Recreate2D(rec, 1);
      else
        vadurov_Recreate3D(rec);
    } else {
      if (solid)
        vadurov_Recreate3D(rec);
      else if (f & VADUROV_TEX_ALPHA)
        vadurov_RecreateAlpha(rec);
      else
        vadurov_Recreate2D(rec, 1);
    }
  }
  // The first loop returns if there is no table, so this one can use each record without a null
  // test.
  for (uint32_t n = 0; n < g_vadurov.textureCount; ++n) {
    vadurov_TextureRecord* rec = vadurov_TextureRecordRW(int(n));
    if ((rec->desc.flags & VADUROV_TEX_IN_USE) && (rec->desc.flags & VADUROV_TEX_DEPTH_COPY))
      vadurov_Recreate2D(rec, 1);
  }
}

// Gives a record new parameters and sends its kept pixels again. The stored format code is not
// changed, so it still decides between 2D and 3D.
void vadurov_RedefineTexture(int n, int minFilter, int magFilter, int wrapS, int wrapT, int alpha,
                             const uint8_t* palette) {
  vadurov_TextureRecord* rec = vadurov_TextureRecordRW(n);
  if (!rec) return;
  rec->minFilter = uint32_t(minFilter);
  rec->magFilter = uint32_t(magFilter);
  rec->wrapS = uint32_t(wrapS);
  rec->wrapT = uint32_t(wrapT);
  // Only bit 0 of alpha counts: 1 and 3 set the flag, 2 clears it.
  rec->desc.flags = static_cast<uint16_t>((rec->desc.flags & ~VADUROV_TEX_ALPHA) | ((alpha & 1) ? VADUROV_TEX_ALPHA : 0));
  // Cleared before the branches below, because vadurov_Recreate2D reads these flags: a former
  // depth copy now goes by its kept pixels, and RGBA is sent uncompressed.
  rec->desc.flags &= static_cast<uint16_t>(~(VADUROV_TEX_COMPRESSED | VADUROV_TEX_TWO_PART | VADUROV_TEX_CUBE_MAP |
                                             VADUROV_TEX_DEPTH_COPY | VADUROV_TEX_KIND4));
  if (palette) std::memcpy(rec->desc.palette, palette, 768);
  if (rec->desc.flags & VADUROV_TEX_ALPHA) {
    // The alpha re-creation makes a new GL name: the old one goes first.
    if (vadurov_KeptPixels(rec)) vrGL.glDeleteTextures(1, &rec->glName);
    vadurov_RecreateAlpha(rec);
  } else if (rec->desc.format < VADUROV_STORED_3D_INDEX8) {
    // Passing 0 keeps the GL name, so nothing has to be deleted first, unlike in the other two
    // branches.
    vadurov_Recreate2D(rec, 0);
  } else {
    if (vadurov_KeptPixels(rec)) vrGL.glDeleteTextures(1, &rec->glName);
    vadurov_Recreate3D(rec);
  }
}
