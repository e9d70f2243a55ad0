// The upload of a picture into a texture record: sizes, the GL form by pixel
// format and capabilities, colour keys, flags, statistics and the kept copy.
#include <cstring>
#include <vector>

#include "picture/picture.h"
#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/render_internal.h"
#include "render/texture/texture_internal.h"
#include "render/texture/texture_pixels.h"

namespace {
// Turns a picture into a GL texture and fills in the record that describes it.
// vadurov_UploadPicture drives the work: it makes the GL name, settles the size, writes that size
// into the record and hands over to the upload for the kind. Those uploads take their dimensions
// from the record and not from the picture, so the size must be stored first. They may convert the
// picture in place and they set the stored form and its bits; the byte statistics, the palette and
// the kept copy are taken afterwards and depend on that result.
bool HaveDxt() { return g_vadurov.caps.wordB & VADUROV_CAPS_B_DXT; }

int NoError() { return vrGL.glGetError() == VR_GL_NO_ERROR ? 1 : 0; }

void SetForm(vadurov_TextureRecord* rec, uint32_t stored, uint8_t bits) {
  rec->desc.format = stored;
  rec->desc.bits = bits;
}

// A depth of 0 counts as one layer, so that a flat record does not come out with no pixels.
size_t PixelCount(const vadurov_TextureRecord* rec) {
  return size_t(rec->desc.width) * rec->desc.height * (rec->desc.depth ? rec->desc.depth : 1);
}

void TexImage(GLenum internal, const vadurov_TextureRecord* rec, GLenum format, const void* data) {
  vrGL.glTexImage2D(VR_GL_TEXTURE_2D, 0, GLint(internal), rec->desc.width, rec->desc.height, 0, format,
                    VR_GL_UNSIGNED_BYTE, data);
}

// 32-bit pictures: magenta keyed out; stored compressed when DXT is there and
// nothing is transparent.
int Upload32(vadurov_TextureRecord* rec, picImage* p, uint32_t kind) {
  SetForm(rec, VADUROV_STORED_RGBA, 32);
  // A depth copy takes its contents from the current framebuffer, starting at (0, 0). The
  // picture's pixels are neither read nor keyed.
  if (kind & VADUROV_KIND_DEPTH_COPY) {
    vrGL.glCopyTexImage2D(VR_GL_TEXTURE_2D, 0, VR_GL_DEPTH_COMPONENT24, 0, 0, rec->desc.width, rec->desc.height, 0);
    return NoError();
  }
  uint32_t* words = reinterpret_cast<uint32_t*>(p->pixels);
  const int transparent = vadurov_KeyMagenta(words, PixelCount(rec));
  GLenum internal = VR_GL_RGBA;
  // The compressed form asked for below is RGB without alpha, so a picture with even one keyed
  // pixel has to stay RGBA or its holes would be lost. The marker records which way it went.
  if (HaveDxt() && !transparent) {
    rec->desc.flags |= VADUROV_TEX_COMPRESSED;
    rec->alphaMarker = 0;
    internal = VR_GL_COMPRESSED_RGB_ARB;
  } else {
    rec->alphaMarker = 1;
  }
  TexImage(internal, rec, VR_GL_BGRA, p->pixels);
  return NoError();
}

int UploadDxt(vadurov_TextureRecord* rec, picImage* p, uint32_t stored, GLenum internal, GLsizei blockBytes) {
  SetForm(rec, stored, stored == VADUROV_STORED_DXT1 ? 4 : 8);
  rec->desc.flags |= VADUROV_TEX_COMPRESSED;
  // Sizes round up to whole 4 x 4 blocks: 64 x 32 in DXT1 is 16 * 8 blocks of 8 bytes, 1024 in
  // all, and a width of 6 still takes two blocks.
  const GLsizei bytes = GLsizei((rec->desc.width + 3) / 4) * GLsizei((rec->desc.height + 3) / 4) * blockBytes;
  vadurov_CompressedTexImage2D(VR_GL_TEXTURE_2D, internal, rec->desc.width, rec->desc.height, bytes, p->pixels);
  return NoError();
}

// Both are needed: the colour table entry and the capability bit for the wanted index size.
bool PalettedUpload(uint32_t capsBit) { return vadurov_HaveColorTable() && (g_vadurov.caps.wordB & capsBit); }
}  // namespace

// The 2D and alpha uploads answer -1 when the picture could not be
// converted (the texture is then not made), 0 for a GL error (which the
// upload does not report upward), 1 otherwise.
int vadurov_Upload2DChecked(vadurov_TextureRecord* rec, picImage* p, uint32_t kind) {
  const bool depthCopy = kind & VADUROV_KIND_DEPTH_COPY;
  switch (p->format) {
    case PIC_FMT_PAL4:
    case PIC_FMT_PAL8: {
      // Noted before picConvert, so that the choice of stored form, table length and GL form
      // follows the picture as it came in.
      const bool four = p->format == PIC_FMT_PAL4;
      if (!depthCopy && PalettedUpload(four ? (1u << 10) : (1u << 11))) {
        if (!picConvert(p, 2)) return -1;
        // Both kinds are sent as one byte an index, so bits is 8 for the 16-colour form too, and
        // the statistics count 256 x 256 as 65536 bytes.
        SetForm(rec, four ? VADUROV_STORED_INDEX4 : VADUROV_STORED_INDEX8, 8);
        // While the shared palette is enabled, GL would look the indexes up in that one instead of
        // the texture's own table.
        vrGL.glDisable(VR_GL_SHARED_TEXTURE_PALETTE_EXT);
        vadurov_ColorTable(VR_GL_TEXTURE_2D, four ? 16 : 256, p->palette);
        TexImage(four ? VR_GL_COLOR_INDEX4_EXT : VR_GL_COLOR_INDEX8_EXT, rec, VR_GL_COLOR_INDEX, p->pixels);
        return NoError();
      }
      // Without paletted textures: 32 bits, then the 32-bit path.
      if (!depthCopy && !picConvert(p, 6)) return -1;
      return Upload32(rec, p, kind);
    }
    case PIC_FMT_GREY8:
      SetForm(rec, VADUROV_STORED_LUMINANCE8, 8);
      TexImage(VR_GL_LUMINANCE8, rec, VR_GL_LUMINANCE, p->pixels);
      return NoError();
    case PIC_FMT_RGB1555:
    case PIC_FMT_RGB565:
      SetForm(rec, VADUROV_STORED_RGB5_A1, 16);
      if (depthCopy) {
        vrGL.glCopyTexImage2D(VR_GL_TEXTURE_2D, 0, VR_GL_DEPTH_COMPONENT16, 0, 0, rec->desc.width,
                              rec->desc.height, 0);
        return NoError();
      }
      // The source is widened to 32 bits for keying and sending; only GL's internal form is
      // 16-bit. The conversion comes first because vadurov_Key16 works on 32-bit words.
      if (!picConvert(p, 6)) return -1;
      vadurov_Key16(reinterpret_cast<uint32_t*>(p->pixels), PixelCount(rec));
      TexImage(VR_GL_RGB5_A1, rec, VR_GL_BGRA, p->pixels);
      return NoError();
    case PIC_FMT_RGB24:
    case PIC_FMT_PVRTC2:
    case PIC_FMT_PVRTC4:
    case PIC_FMT_ETC1:
      // Depth copies skip the conversion, since Upload32 does not look at their pixels.
      if (!depthCopy && !picConvert(p, 6)) return -1;
      return Upload32(rec, p, kind);
    case PIC_FMT_ARGB32: return Upload32(rec, p, kind);
    case PIC_FMT_DXT1: return UploadDxt(rec, p, VADUROV_STORED_DXT1, VR_GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 8);
    case PIC_FMT_DXT3: return UploadDxt(rec, p, VADUROV_STORED_DXT3, VR_GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 16);
    case PIC_FMT_DXT5: return UploadDxt(rec, p, VADUROV_STORED_DXT5, VR_GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 16);
    default: return -1;
  }
}

// Folds the three answers into two: a failed conversion and a GL error both give 0 here.
int vadurov_Upload2D(vadurov_TextureRecord* rec, picImage* p, uint32_t kind) {
  return rec && p && vadurov_Upload2DChecked(rec, p, kind) > 0 ? 1 : 0;
}

// Brings each format down to one alpha byte a pixel, written over the front of the picture's own
// buffer. PIC_FMT_PAL4 is the exception and returns early with its nibbles untouched. The answers
// are those of vadurov_Upload2DChecked.
int vadurov_UploadAlphaChecked(vadurov_TextureRecord* rec, picImage* p) {
  const size_t count = size_t(rec->desc.width) * rec->desc.height;
  uint8_t* bytes = p->pixels;
  switch (p->format) {
    case PIC_FMT_PAL4: {
      // The picture keeps its nibbles (they are the kept copy); the alpha
      // bytes go to a buffer of their own.
      SetForm(rec, VADUROV_STORED_ALPHA4, 4);
      // Nibbles expand in pairs, so an odd count writes one byte more than there are pixels: 5
      // pixels are 3 bytes, which give 6.
      std::vector<uint8_t> expanded(count + 1);
      vadurov_ExpandAlphaNibbles(bytes, (count + 1) / 2, expanded.data());
      TexImage(VR_GL_ALPHA, rec, VR_GL_ALPHA, expanded.data());
      return NoError();
    }
    case PIC_FMT_PAL8:
      // Alpha is the first of the colour's three palette bytes, so index 5 reads palette[15].
      // Without a palette the index itself is the alpha.
      for (size_t i = 0; i < count; ++i) bytes[i] = p->palette ? p->palette[3 * bytes[i]] : bytes[i];
      break;
    case PIC_FMT_GREY8: break;
    case PIC_FMT_RGB565:
      // Once converted, these pixels go through the two-byte loop below. The pointer is fetched
      // again because the conversion may have changed the buffer.
      if (!picConvert(p, 3)) return -1;
      bytes = p->pixels;
      // fall through
    case PIC_FMT_RGB1555:
      // Packing in place works because pixel i is read at 2 * i and written at i, so a write never
      // reaches a pixel still to be read. The low byte comes first: 0x34, 0x12 make 0x1234.
      for (size_t i = 0; i < count; ++i)
        bytes[i] = vadurov_AlphaFrom1555(static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8));
      break;
    case PIC_FMT_RGB24:
      if (!picConvert(p, 6)) return -1;
      bytes = p->pixels;
      // fall through
    case PIC_FMT_ARGB32:
      for (size_t i = 0; i < count; ++i) {
        // Only the low three bytes are passed on, so the alpha comes from the colour and the
        // picture's own fourth byte has no say. Reads at 4 * i stay ahead of the writes at i.
        uint32_t w = uint32_t(bytes[4 * i]) | uint32_t(bytes[4 * i + 1]) << 8 | uint32_t(bytes[4 * i + 2]) << 16;
        bytes[i] = vadurov_AlphaFromArgb(w);
      }
      break;
    default: return -1;
  }
  // The alpha bytes now lead the picture's buffer: that is what is kept.
  p->format = PIC_FMT_GREY8;
  p->bytesPerPixel = 1;
  SetForm(rec, VADUROV_STORED_ALPHA8, 8);
  TexImage(VR_GL_ALPHA, rec, VR_GL_ALPHA, bytes);
  return NoError();
}

int vadurov_UploadAlpha(vadurov_TextureRecord* rec, picImage* p) {
  return rec && p && vadurov_UploadAlphaChecked(rec, p) > 0 ? 1 : 0;
}

namespace {
// Wraps clamped, filters from the record.
void ApplyClamped(GLenum target, const vadurov_TextureRecord* rec) {
  // The clamped wraps live in a copy, so the record keeps the wraps it was given. 1 is the place
  // of VR_GL_CLAMP in g_vadurovWrapTable.
  vadurov_TextureRecord clamped = *rec;
  clamped.wrapS = clamped.wrapT = 1;
  vadurov_ApplyTextureParams(target, &clamped);
}

// Zeroes the record's name along with deleting it, so the record does not go on pointing at a dead
// texture. It returns 0 so that a caller can leave with its result.
int Fail(vadurov_TextureRecord* rec, GLuint name) {
  vrGL.glDeleteTextures(1, &name);
  rec->glName = 0;
  return 0;
}

// 16 bits are enough: a rounded side is at most 8192, and a cube strip of six such faces is 49152
// high.
void SetSizes(vadurov_TextureRecord* rec, int w, int h, int d) {
  rec->desc.width = uint16_t(w);
  rec->desc.height = uint16_t(h);
  rec->desc.depth = uint16_t(d);
}

// Resizes to w x h x d; compressed pictures, which cannot be resized, pass
// when they already have that size.
bool Resize(picImage* p, int w, int h, int d) {
  if (p->width == w && p->height == h && p->depth == d) return true;
  return picResize(p, w, h, d) != 0;
}
}  // namespace

// Answers 1 when the texture was made and 0 when it was not. A GL error reported by the 2D or
// alpha upload still counts as made; only a negative answer from them fails.
int vadurov_UploadPicture(vadurov_TextureRecord* rec, picImage* p, uint32_t kind, int keep) {
  if (!rec || !p) return 0;
  vadurovModule& r = g_vadurov;
  // Formats past PIC_FMT_ARGB32 are brought to 32 bits here when there is no DXT. Otherwise they
  // go on as they are.
  if (p->format > PIC_FMT_ARGB32 && !HaveDxt() && !picConvert(p, 6)) return 0;
  const int level = vadurov_GetPathLevel();
  const bool depthCopy = kind & VADUROV_KIND_DEPTH_COPY;
  GLuint name = 0;
  if (level >= 1 && (kind & VADUROV_KIND_CUBE_MAP)) {
    vrGL.glEnable(VR_GL_TEXTURE_CUBE_MAP);
    vrGL.glPixelStorei(VR_GL_UNPACK_ALIGNMENT, 1);
    vrGL.glGenTextures(1, &name);
    vrGL.glBindTexture(VR_GL_TEXTURE_CUBE_MAP, name);
    rec->glName = name;
    // Rounding goes to the nearer power of two, with the half-way point going up: 47 gives 32, 48
    // gives 64.
    const int w = vadurov_CapWidth(vadurov_TextureSizeRound(p->width));
    // The six faces lie one under another, so the height is rounded per face: 600 is six faces of
    // 100, each becomes 128, and the strip 768.
    if (!Resize(p, w, vadurov_TextureSizeRound(p->height / 6) * 6, 1)) return Fail(rec, name);
    SetSizes(rec, p->width, p->height, p->depth);
    ApplyClamped(VR_GL_TEXTURE_CUBE_MAP, rec);
    if (!vadurov_UploadCubeMap(rec, p)) return Fail(rec, name);
  } else if (level >= 1 && (kind & (VADUROV_KIND_TWO_PART | VADUROV_KIND_ALPHA))) {
    // An enabled cube map takes precedence over the 2D target in fixed-function GL and would hide
    // the texture bound next.
    vrGL.glDisable(VR_GL_TEXTURE_CUBE_MAP);
    vrGL.glPixelStorei(VR_GL_UNPACK_ALIGNMENT, 1);
    vrGL.glGenTextures(1, &name);
    vrGL.glBindTexture(VR_GL_TEXTURE_2D, name);
    rec->glName = name;
    const int w = vadurov_CapWidth(vadurov_TextureSizeRound(p->width));
    if (kind & VADUROV_KIND_TWO_PART) {
      // Each half is rounded by itself, so that both stay powers of two: 200 is two halves of 100,
      // which become 128 each, 256 together.
      const int h = vadurov_CapHeight(vadurov_TextureSizeRound(p->height / 2) * 2);
      if (!Resize(p, w, h, 1)) return Fail(rec, name);
      SetSizes(rec, w, h, 1);
      ApplyClamped(VR_GL_TEXTURE_2D, rec);
      if (!vadurov_UploadTwoPart(rec, p)) return Fail(rec, name);
    } else {
      const int h = vadurov_CapHeight(vadurov_TextureSizeRound(p->height));
      if (!Resize(p, w, h, 1)) return Fail(rec, name);
      SetSizes(rec, w, h, 1);
      vadurov_ApplyTextureParams(VR_GL_TEXTURE_2D, rec);
      if (vadurov_UploadAlphaChecked(rec, p) < 0) return Fail(rec, name);
    }
  } else {
    // Path level 0 treats the two-part and cube-map kinds as plain 2D.
    vrGL.glPixelStorei(VR_GL_UNPACK_ALIGNMENT, 1);
    vrGL.glGenTextures(1, &name);
    rec->glName = name;
    int w, h, d;
    if (depthCopy) {
      // Depth copies round down, so the copied area is no larger than the picture: 800 x 600 gives
      // 512 x 512. Anything under 64 gives 1. The picture is not resized.
      w = vadurov_CapWidth(vadurov_TextureSizeFloor(p->width));
      h = vadurov_CapHeight(vadurov_TextureSizeFloor(p->height));
      d = vadurov_CapDepth(vadurov_TextureDepthRound(p->depth));
      r.depthCopyWidth = uint32_t(w);
      r.depthCopyHeight = uint32_t(h);
    } else {
      w = vadurov_CapWidth(vadurov_TextureSizeRound(p->width));
      h = vadurov_CapHeight(vadurov_TextureSizeRound(p->height));
      // Depth may go down to 1, unlike the sides, which start at 32: a depth of 3 becomes 4, one
      // of 5 becomes 4.
      d = vadurov_CapDepth(vadurov_TextureDepthRound(p->depth));
      if (!Resize(p, w, h, d)) return Fail(rec, name);
    }
    SetSizes(rec, w, h, d);
    if (d < 2) {
      vrGL.glBindTexture(VR_GL_TEXTURE_2D, name);
      vadurov_ApplyTextureParams(VR_GL_TEXTURE_2D, rec);
      int done = (kind & VADUROV_KIND_ALPHA) ? vadurov_UploadAlphaChecked(rec, p)
                                             : vadurov_Upload2DChecked(rec, p, kind);
      if (done < 0) return Fail(rec, name);
    } else {
      // The entry is tested because a GL without 3D textures leaves it empty.
      if (!vrGLExt.glTexImage3D) return Fail(rec, name);
      vrGL.glBindTexture(VR_GL_TEXTURE_3D, name);
      vadurov_ApplyTextureParams(VR_GL_TEXTURE_3D, rec);
      // The third axis is clamped whatever the record's two wraps say.
      vrGL.glTexParameteri(VR_GL_TEXTURE_3D, VR_GL_TEXTURE_WRAP_R, GLint(VR_GL_CLAMP));
      if (!vadurov_Upload3D(rec, p)) return Fail(rec, name);
    }
  }
  if (!depthCopy) {
    r.caps.textureBytes += vadurov_TextureBytes(rec->desc.bits, rec->desc.width, rec->desc.height, rec->desc.depth);
    // Later updates that bring no palette of their own read this copy.
    if (rec->desc.format < 9 && p->palette) std::memcpy(rec->desc.palette, p->palette, 768);
    // Taken after the upload, so what is kept is the converted and keyed picture in the record's
    // stored form.
    rec->desc.keptPixels = keep ? vadurov_KeepPixels(rec, p) : VADUROV_NO_KEPT_PIXELS;
    rec->desc.flags &= static_cast<uint16_t>(~VADUROV_TEX_LOCKED);
  } else {
    rec->desc.keptPixels = VADUROV_NO_KEPT_PIXELS;
    rec->desc.flags |= VADUROV_TEX_LOCKED;
  }
  // Only the kind flags are cleared and set anew from this upload's kind. VADUROV_TEX_COMPRESSED
  // is left out of the mask because the uploads above may just have set it, and so is the lock
  // flag.
  uint16_t f = static_cast<uint16_t>(rec->desc.flags & ~(VADUROV_TEX_ALPHA | VADUROV_TEX_CUBE_MAP |
                                                         VADUROV_TEX_TWO_PART | VADUROV_TEX_DEPTH_COPY |
                                                         VADUROV_TEX_KIND4));
  if (kind & VADUROV_KIND_ALPHA) f |= VADUROV_TEX_ALPHA;
  if (kind & VADUROV_KIND_CUBE_MAP) f |= VADUROV_TEX_CUBE_MAP;
  if (kind & VADUROV_KIND_TWO_PART) f |= VADUROV_TEX_TWO_PART;
  if (kind & VADUROV_KIND_DEPTH_COPY) f |= VADUROV_TEX_DEPTH_COPY;
  if (kind & VADUROV_KIND_COMPRESS) f |= VADUROV_TEX_COMPRESSED;
  if (kind & VADUROV_KIND_4) f |= VADUROV_TEX_KIND4;
  // Rectangle updates refuse a record without the in-use flag.
  f |= VADUROV_TEX_IN_USE | VADUROV_TEX_UPLOADED;
  rec->desc.flags = f;
  rec->glName = name;
  return 1;
}
