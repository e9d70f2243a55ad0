// FreeType glyphs over the canvas.
#include "tools/datamaker/glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <sys/stat.h>

namespace datamaker {
namespace {
// The library and its three faces are shared by every function here, so GlyphsInit must succeed
// before anything is measured or drawn. A non-null g_library also marks the set as open.
FT_Library g_library = nullptr;
FT_Face g_faces[3] = {nullptr, nullptr, nullptr};
// In the order of the Face enumerators, whose values index g_faces.
const char* const kFiles[3] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansCondensed-Bold.ttf"};

// The size belongs to the shared face and lasts until the next Use of it, so each caller selects
// its size anew. Width 0 means the same as the height.
FT_Face Use(Face face, int pixels) {
  FT_Face f = g_faces[static_cast<int>(face)];
  FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixels));
  return f;
}
}  // namespace

std::string FontFolder() {
  const char* const folders[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                                 "/usr/share/fonts/TTF"};
  for (const char* f : folders) {
    struct stat st;
    // Only the regular face is looked for; a missing bold file shows up later, when GlyphsInit
    // opens it.
    if (stat((std::string(f) + "/DejaVuSans.ttf").c_str(), &st) == 0) return f;
  }
  return "";
}

bool GlyphsInit(std::string* error) {
  if (g_library) return true;
  std::string folder = FontFolder();
  if (folder.empty()) {
    *error = "the DejaVu fonts are missing (Debian package fonts-dejavu-core)";
    return false;
  }
  if (FT_Init_FreeType(&g_library) != 0) {
    *error = "FreeType does not start";
    return false;
  }
  for (int i = 0; i < 3; ++i) {
    std::string path = folder + "/" + kFiles[i];
    if (FT_New_Face(g_library, path.c_str(), 0, &g_faces[i]) != 0) {
      *error = "cannot open " + path;
      // Closes the faces already opened and clears g_library, so that a later call starts afresh
      // instead of returning true early.
      GlyphsDone();
      return false;
    }
  }
  return true;
}

void GlyphsDone() {
  for (FT_Face& f : g_faces) {
    // Faces go before the library, which destroys those still open and would leave these handles
    // dangling.
    if (f) FT_Done_Face(f);
    f = nullptr;
  }
  if (g_library) FT_Done_FreeType(g_library);
  g_library = nullptr;
}

LineMetrics Metrics(Face face, int pixels) {
  FT_Face f = Use(face, pixels);
  LineMetrics m;
  // FreeType gives 26.6 fixed point, 64 units to the pixel; adding 63 rounds up. An ascender of
  // 784 (12.25 pixels) gives 847 >> 6 = 13.
  m.ascent = static_cast<int>((f->size->metrics.ascender + 63) >> 6);
  // The descender is negative below the baseline, so it is negated before rounding up: -224 gives
  // 287 >> 6 = 4.
  m.descent = static_cast<int>((-f->size->metrics.descender + 63) >> 6);
  m.height = m.ascent + m.descent;
  return m;
}

bool HasGlyph(Face face, int pixels, char32_t code) { return FT_Get_Char_Index(Use(face, pixels), code) != 0; }

float TextWidth(Face face, int pixels, const std::u32string& text) {
  FT_Face f = Use(face, pixels);
  float w = 0;
  for (char32_t c : text) {
    // Unhinted like the drawing, so that both advance alike. A character that fails to load adds
    // nothing, just as DrawText skips it.
    if (FT_Load_Char(f, c, FT_LOAD_NO_HINTING) == 0) w += f->glyph->advance.x / 64.0f;
  }
  return w;
}

float DrawText(Canvas* canvas, Face face, int pixels, const std::u32string& text, float x, float y, Color color,
               Anchor anchor) {
  float width = TextWidth(face, pixels, text);
  if (anchor == kCentre) x -= width / 2;
  if (anchor == kRight) x -= width;
  FT_Face f = Use(face, pixels);
  float pen = x;
  for (char32_t c : text) {
    // Sub-pixel pen positions through the outline's translation.
    FT_Vector shift = {static_cast<FT_Pos>(std::lround((pen - std::floor(pen)) * 64)), 0};
    // The bitmap carries the fraction of the pen and ox its whole part: a pen at 10.75 shifts the
    // outline by 48/64 and starts from column 10.
    FT_Set_Transform(f, nullptr, &shift);
    if (FT_Load_Char(f, c, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) continue;
    FT_GlyphSlot g = f->glyph;
    int ox = static_cast<int>(std::floor(pen)) + g->bitmap_left;
    // bitmap_top counts upwards from the baseline while canvas rows run downwards.
    int oy = static_cast<int>(std::lround(y)) - g->bitmap_top;
    for (unsigned row = 0; row < g->bitmap.rows; ++row) {
      const unsigned char* line = g->bitmap.buffer + row * g->bitmap.pitch;
      for (unsigned col = 0; col < g->bitmap.width; ++col)
        if (line[col]) canvas->Blend(ox + static_cast<int>(col), oy + static_cast<int>(row), color, line[col] / 255.0f);
    }
    pen += g->advance.x / 64.0f;
  }
  // The shift would otherwise stay on the shared face and move whatever is loaded from it next.
  FT_Set_Transform(f, nullptr, nullptr);
  return pen - x;
}

void DrawTextCentred(Canvas* canvas, Face face, int pixels, const std::u32string& text, float cx, float cy,
                     Color color) {
  // Centre on the cap height (the height of an "H").
  FT_Face f = Use(face, pixels);
  float cap = pixels * 0.73f;
  if (FT_Load_Char(f, U'H', FT_LOAD_NO_HINTING) == 0) cap = f->glyph->metrics.height / 64.0f;
  // The baseline lies half a capital's height below cy; descenders do not count.
  DrawText(canvas, face, pixels, text, cx, cy + cap / 2, color, kCentre);
}

void DrawTextOutlined(Canvas* canvas, Face face, int pixels, const std::u32string& text, float cx, float cy,
                      Color color, Color outline, int width) {
  // Stamps the text at each offset within the radius. The + 1 fills out small circles: width 2
  // accepts (1, 2), as 5 <= 5, but not (2, 2).
  for (int dy = -width; dy <= width; ++dy)
    for (int dx = -width; dx <= width; ++dx)
      if ((dx || dy) && dx * dx + dy * dy <= width * width + 1)
        DrawTextCentred(canvas, face, pixels, text, cx + dx, cy + dy, outline);
  // Last, so that the letters cover the stamps.
  DrawTextCentred(canvas, face, pixels, text, cx, cy, color);
}

std::u32string Utf32(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // Plain ASCII, a stray continuation byte or a sequence cut off by the end of the text passes
    // through as one code point.
    if (extra == 0 || i + extra >= s.size()) {
      out.push_back(c);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload: 5, 4 or 3 bits. For C3 A9, 3 << 6 | 0x29 gives U+00E9.
    char32_t v = c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char n = static_cast<unsigned char>(s[i + k]);
      if ((n & 0xC0) != 0x80) ok = false;
      v = (v << 6) | (n & 0x3F);
    }
    if (!ok) {
      // Only the lead byte is consumed; the bytes after it are decoded again on their own.
      out.push_back(c);
      ++i;
      continue;
    }
    out.push_back(v);
    i += extra + 1;
  }
  return out;
}

}  // namespace datamaker
