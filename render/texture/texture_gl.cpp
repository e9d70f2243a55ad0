// The GL calls the texture code shares: parameters of the bound texture and
// the extension entry points, called through the entry-point table.
#include "platform/gl/gl_loader.h"
#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/render_internal.h"
#include "render/texture/texture_internal.h"

namespace {
// Wraps GL calls for the texture code, casting loaded extension pointers to the signatures
// declared here. If an entry point is missing, the wrapper returns without a call, and only the 3D
// upload tells its caller so. The wrappers work on the selected unit and the texture bound there,
// so callers select and bind first. The format query turns the driver's extension list into
// capability bits.
typedef void (*ColorTableFn)(GLenum, GLenum, GLsizei, GLenum, GLenum, const GLvoid*);
typedef void (*CompressedImageFn)(GLenum, GLint, GLenum, GLsizei, GLsizei, GLint, GLsizei, const GLvoid*);
typedef void (*CompressedSubImageFn)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLsizei, const GLvoid*);
typedef void (*TexImage3DFn)(GLenum, GLint, GLint, GLsizei, GLsizei, GLsizei, GLint, GLenum, GLenum, const GLvoid*);
typedef void (*ActiveTextureFn)(GLenum);

// The mask keeps the read within two entries: index 2 reads entry 0 and index 3 reads entry 1.
uint32_t Entry(const uint32_t* table, uint32_t index) { return table[index & 1]; }
}  // namespace

// GL stores these settings in the texture bound to target, so the record's own texture must be
// bound before the call.
void vadurov_ApplyTextureParams(GLenum target, const vadurov_TextureRecord* rec) {
  vrGL.glTexParameteri(target, VR_GL_TEXTURE_WRAP_S, GLint(Entry(g_vadurovWrapTable, rec->wrapS)));
  vrGL.glTexParameteri(target, VR_GL_TEXTURE_WRAP_T, GLint(Entry(g_vadurovWrapTable, rec->wrapT)));
  vrGL.glTexParameteri(target, VR_GL_TEXTURE_MAG_FILTER, GLint(Entry(g_vadurovFilterTable, rec->magFilter)));
  vrGL.glTexParameteri(target, VR_GL_TEXTURE_MIN_FILTER, GLint(Entry(g_vadurovFilterTable, rec->minFilter)));
}

// Asks for both, as a non-null entry point alone does not prove that the driver supports the
// extension.
int vadurov_HaveCompressedUpload() {
  return vrGLExt.glCompressedTexImage2DARB && vrGLExtSupported("GL_ARB_texture_compression");
}

int vadurov_HaveColorTable() { return vrGLExt.glColorTableEXT != nullptr; }

// The palette is read as three bytes an entry, so 256 entries need 768 bytes.
void vadurov_ColorTable(GLenum target, GLsizei entries, const uint8_t* palette) {
  if (vrGLExt.glColorTableEXT)
    reinterpret_cast<ColorTableFn>(vrGLExt.glColorTableEXT)(target, VR_GL_RGB, entries, VR_GL_RGB,
                                                            VR_GL_UNSIGNED_BYTE, palette);
}

// Sends level 0 without a border. GL rejects the image when bytes does not match the size that the
// format and dimensions imply.
void vadurov_CompressedTexImage2D(GLenum target, GLenum internal, GLsizei w, GLsizei h, GLsizei bytes,
                                  const void* data) {
  if (vrGLExt.glCompressedTexImage2DARB)
    reinterpret_cast<CompressedImageFn>(vrGLExt.glCompressedTexImage2DARB)(target, 0, internal, w, h, 0, bytes,
                                                                           data);
}

// GL requires format to be the internal format the existing image was made with.
void vadurov_CompressedTexSubImage2D(GLenum target, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format,
                                     GLsizei bytes, const void* data) {
  if (vrGLExt.glCompressedTexSubImage2DARB)
    reinterpret_cast<CompressedSubImageFn>(vrGLExt.glCompressedTexSubImage2DARB)(target, 0, x, y, w, h, format,
                                                                                 bytes, data);
}

// The unit names are consecutive, so unit 2 is GL_TEXTURE0 plus 2. The unit is not checked here,
// and the choice lasts until the next call. Without the entry point the selection stays as it was.
void vadurov_ActiveTexture(int unit) {
  if (vrGLExt.glActiveTextureARB)
    reinterpret_cast<ActiveTextureFn>(vrGLExt.glActiveTextureARB)(VR_GL_TEXTURE0_ARB + GLenum(unit));
}

// An answer of 1 means the call was made, not that GL accepted the image; a GL error has to be
// read separately.
int vadurov_TexImage3D(GLenum internal, GLsizei w, GLsizei h, GLsizei d, GLenum format, const void* data) {
  if (!vrGLExt.glTexImage3D) return 0;
  reinterpret_cast<TexImage3DFn>(vrGLExt.glTexImage3D)(VR_GL_TEXTURE_3D, 0, GLint(internal), w, h, d, 0, format,
                                                       VR_GL_UNSIGNED_BYTE, data);
  return 1;
}

void vadurov_QueryTextureFormats(vadurov_Caps* caps) {
  if (!caps) return;
  uint32_t& b = caps->wordB;
  // Clearing first lets a repeated query drop formats that the present driver lacks; the word's
  // unrelated bits are kept.
  b &= ~(VADUROV_CAPS_B_PALETTED | VADUROV_CAPS_B_COMPRESSED_PALETTED | VADUROV_CAPS_B_DXT);
  if (vrGLExtSupported("GL_EXT_paletted_texture")) b |= VADUROV_CAPS_B_PALETTED;
  if (vrGLExtSupported("GL_OES_compressed_paletted_texture")) b |= VADUROV_CAPS_B_COMPRESSED_PALETTED;
  // Set without asking the driver: 15-bit off, 16-bit on.
  b = (b & ~VADUROV_CAPS_B_BIT15) | VADUROV_CAPS_B_BIT16;
  // Either extension name is enough to set the one DXT bit.
  if (vrGLExtSupported("GL_EXT_texture_compression_dxt1") || vrGLExtSupported("GL_EXT_texture_compression_s3tc"))
    b |= VADUROV_CAPS_B_DXT;
}
