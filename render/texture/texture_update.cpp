// Rectangle updates of a texture record. The caller's rectangle is converted
// into a scratch buffer in the record's stored form and sent from there at
// (x, y); a kept copy is patched at (x, y) in its own form, so that a later
// re-creation shows the change. Rectangles outside the record are refused.
#include <cstring>
#include <vector>

#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/render_internal.h"
#include "render/texture/texture_internal.h"
#include "render/texture/texture_pixels.h"

namespace {
// Both entry points run the one Update, which first refuses what the record cannot take, then
// stores the caller's filters, wraps and palette in the record. From there the stored form picks
// the path: DXT blocks go to GL straight from the caller's memory, while the other forms are
// converted into g_scratch, patched into the kept copy and sent from the scratch. The scratch is
// shared by all calls and overwritten by the next converted update, so nothing may hold on to its
// contents.
std::vector<uint8_t> g_scratch;

bool IsDxt(uint32_t code) { return code >= VADUROV_STORED_DXT1 && code <= VADUROV_STORED_DXT5; }

// Copies a w x h rectangle of rows (w x bytes each) into the kept copy at
// (x, y) of a record bytes a pixel wide.
void PatchRows(uint8_t* kept, const vadurov_TextureRecord* rec, int x, int y, int w, int h, const uint8_t* rows,
               int bytes) {
  // The kept copy is as wide as the record, the new rows only w pixels. In a record 64 wide at 4
  // bytes a pixel the pitch is 256, so a rectangle at (3, 2) starts at byte 2 * 256 + 3 * 4 = 524.
  const size_t pitch = size_t(rec->desc.width) * bytes;
  for (int row = 0; row < h; ++row)
    std::memcpy(kept + size_t(y + row) * pitch + size_t(x) * bytes, rows + size_t(row) * w * bytes,
                size_t(w) * bytes);
}

void Update(int n, int x, int y, int w, int h, const void* pixels, int code, int minFilter, int magFilter,
            int wrapS, int wrapT, const uint8_t* palette) {
  vadurov_TextureRecord* rec = vadurov_TextureRecordRW(n);
  if (!rec || !pixels || !(rec->desc.flags & VADUROV_TEX_IN_USE)) return;
  if (x < 0 || y < 0 || w < 1 || h < 1 || x + w > rec->desc.width || y + h > rec->desc.height) return;
  const uint32_t stored = rec->desc.format;
  const bool alpha = rec->desc.flags & VADUROV_TEX_ALPHA;
  const bool indexes = stored == VADUROV_STORED_INDEX4 || stored == VADUROV_STORED_INDEX8;
  // Which caller codes each stored form takes.
  if (IsDxt(stored)) {
    // DXT data is never converted here, so the code must equal the stored form. Blocks are 4 x 4
    // and cannot be split: the OR of the four numbers has a low bit set as soon as one is no
    // multiple of 4, so a height of 6 is refused.
    if (uint32_t(code) != stored || (x | y | w | h) & 3) return;
  } else if (stored == VADUROV_STORED_ALPHA4 || indexes) {
    if (code > 2) return;
  } else if (stored >= VADUROV_STORED_3D_FIRST || code > 8) {
    return;
  }
  // The new sampling state has to be in the record before vadurov_ApplyTextureParams runs, because
  // that call is handed only the target and the record.
  rec->minFilter = uint32_t(minFilter);
  rec->magFilter = uint32_t(magFilter);
  rec->wrapS = uint32_t(wrapS);
  rec->wrapT = uint32_t(wrapT);
  // 48 bytes are 16 colours of three bytes, 768 are 256 colours. The record's palette is replaced
  // because the colour table below is sent from the record, not from the caller's pointer.
  if (palette && code <= 1) std::memcpy(rec->desc.palette, palette, 48);
  if (palette && code == 2) std::memcpy(rec->desc.palette, palette, 768);
  // Without a palette from the caller, the indexes are looked up in the one the record already
  // holds.
  const uint8_t* colours = palette ? palette : rec->desc.palette;

  const size_t count = size_t(w) * size_t(h);
  uint8_t* kept = vadurov_KeptPixels(rec);
  GLenum format = VR_GL_BGRA;
  const uint8_t* send = nullptr;
  if (IsDxt(stored)) {
    const size_t bytes = vadurov_RectSourceBytes(code, w, h);
    if (kept) {
      // Rows of 4 x 4 blocks.
      const int block = stored == VADUROV_STORED_DXT1 ? 8 : 16;
      // Pitches count blocks, not pixels: a DXT1 record 64 wide has 16 blocks of 8 bytes, 128
      // bytes for every four pixel rows.
      const size_t pitch = size_t(rec->desc.width / 4) * block, rowBytes = size_t(w / 4) * block;
      const uint8_t* src = static_cast<const uint8_t*>(pixels);
      for (int row = 0; row < h / 4; ++row)
        std::memcpy(kept + size_t(y / 4 + row) * pitch + size_t(x / 4) * block, src + row * rowBytes, rowBytes);
    }
    vrGL.glBindTexture(VR_GL_TEXTURE_2D, rec->glName);
    vadurov_ApplyTextureParams(VR_GL_TEXTURE_2D, rec);
    const GLenum internal = stored == VADUROV_STORED_DXT1   ? VR_GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
                            : stored == VADUROV_STORED_DXT3 ? VR_GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
                                                            : VR_GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    vadurov_CompressedTexSubImage2D(VR_GL_TEXTURE_2D, x, y, w, h, internal, GLsizei(bytes), pixels);
    return;
  }
  if (stored == VADUROV_STORED_ALPHA4) {
    // Nibbles in the kept copy, alpha bytes to GL.
    g_scratch.resize(count);
    if (!vadurov_ConvertRect(code, pixels, w, h, nullptr, VADUROV_RECT_BYTES, g_scratch.data())) return;
    if (kept) {
      for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
          // Two pixels share a byte, the even one in the high nibble. With a width of 32, pixel
          // (5, 2) is number 69: byte 34, low nibble. The other nibble is masked and put back,
          // since it may lie outside the rectangle.
          const size_t at = size_t(y + row) * rec->desc.width + size_t(x + col);
          const uint8_t v = g_scratch[size_t(row) * w + col] & 15;
          uint8_t& b = kept[at / 2];
          b = (at & 1) ? uint8_t((b & 0xF0) | v) : uint8_t((b & 0x0F) | v << 4);
        }
    }
    // Widening is done in place, so it has to follow the patch above, which needs the 4-bit
    // values.
    for (uint8_t& b : g_scratch) b = vadurov_AlphaFromNibble(b);
    format = VR_GL_ALPHA;
    send = g_scratch.data();
  } else if (alpha || indexes || stored == VADUROV_STORED_LUMINANCE8) {
    g_scratch.resize(count);
    if (!vadurov_ConvertRect(code, pixels, w, h, colours, VADUROV_RECT_BYTES, g_scratch.data())) return;
    if (kept) PatchRows(kept, rec, x, y, w, h, g_scratch.data(), 1);
    format = alpha ? VR_GL_ALPHA : indexes ? VR_GL_COLOR_INDEX : VR_GL_LUMINANCE;
    send = g_scratch.data();
  } else {
    g_scratch.resize(count * 4);
    if (!vadurov_ConvertRect(code, pixels, w, h, colours, VADUROV_RECT_BGRA, g_scratch.data())) return;
    if (kept) PatchRows(kept, rec, x, y, w, h, g_scratch.data(), 4);
    send = g_scratch.data();
  }
  vrGL.glBindTexture(VR_GL_TEXTURE_2D, rec->glName);
  vadurov_ApplyTextureParams(VR_GL_TEXTURE_2D, rec);
  // Indexes mean nothing to GL without their colours, so the table is sent again to the bound
  // texture before the pixels.
  if (indexes && !alpha) {
    vadurov_ColorTable(VR_GL_TEXTURE_2D, stored == VADUROV_STORED_INDEX4 ? 16 : 256, rec->desc.palette);
  }
  // Scratch rows are packed. At GL's default alignment of 4, a rectangle 5 bytes wide would be
  // read as rows 8 bytes apart.
  vrGL.glPixelStorei(VR_GL_UNPACK_ALIGNMENT, 1);
  vrGL.glTexSubImage2D(VR_GL_TEXTURE_2D, 0, x, y, w, h, format, VR_GL_UNSIGNED_BYTE, send);
}
}  // namespace

// The unnamed int before the palette is ignored.
void vadurov_UpdateTexture(int n, int x, int y, int width, int height, const void* pixels, int formatCode,
                           int minFilter, int magFilter, int wrapS, int wrapT, int, const uint8_t* palette) {
  Update(n, x, y, width, height, pixels, formatCode, minFilter, magFilter, wrapS, wrapT, palette);
}

void vadurov_UpdateTexture2(int n, int x, int y, int width, int height, const void* pixels, int formatCode,
                            int minFilter, int magFilter, int wrapS, int wrapT, int, const uint8_t* palette) {
  Update(n, x, y, width, height, pixels, formatCode, minFilter, magFilter, wrapS, wrapT, palette);
}
