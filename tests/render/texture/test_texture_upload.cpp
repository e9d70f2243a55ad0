// The upload on the fake GL: the GL form chosen per picture format and
// capability set, size rounding, colour keys, the alpha, two-part and cube-map
// kinds, and the pure pixel functions behind them.
#include "render/texture/texture_pixels.h"
#include "tests/render/texture/texture_fixture.h"

namespace {
// Creates textures from small pictures built in memory and compares the stored record, the byte
// total and the GL calls written to the fake's log with expected values. A test first calls
// StartTextures, which sets the extensions and path level and ends by clearing the log, then
// vadurov_CreateTexture, then reads the record through Rec and the upload through LastImage or
// LastWords. Tests that count later calls clear the log again in between. The plain TEST cases
// need no renderer: they call the sizing, keying and conversion functions directly on local
// arrays.
class TextureUpload : public TextureFixture {
 protected:
  // The internal format and data format of the last 2D image.
  std::string LastImage() {
    // A compressed upload wins over a plain one, whatever their order in the log, so the result is
    // the latest image only while the log holds one kind. StartTextures empties it before each
    // capability set.
    std::vector<std::string> images = Calls("glTexImage2D");
    std::vector<std::string> compressed = Calls("glCompressedTexImage2DARB");
    if (!compressed.empty()) return compressed.back();
    return images.empty() ? "" : images.back();
  }
};

// Builds the exact log text of a level 0 upload without border. The fake writes the pixel address
// as "ptr", so the comparison covers sizes and formats but not the data; LastWords and
// gl.lastTexData serve for that.
std::string Image(int w, int h, GLenum internal, GLenum format) {
  return "glTexImage2D(" + std::to_string(VR_GL_TEXTURE_2D) + ",0," + std::to_string(internal) + "," +
         std::to_string(w) + "," + std::to_string(h) + ",0," + std::to_string(format) + "," +
         std::to_string(VR_GL_UNSIGNED_BYTE) + ",ptr)";
}

TEST(TextureSizes, NearerPowerOfTwo) {
  // The lower bound is 32. A size halfway between two powers goes up: 48 lies midway between 32
  // and 64 and gives 64, while 47 gives 32; likewise 768 gives 1024 and 767 gives 512.
  const int round[][2] = {{1, 32},     {20, 32},   {32, 32},     {40, 32},     {47, 32},    {48, 64},
                          {600, 512},  {800, 1024}, {767, 512},  {768, 1024},  {9000, 8192}};
  for (auto& c : round) EXPECT_EQ(vadurov_TextureSizeRound(c[0]), c[1]) << c[0];
  // Depth rounds by the same halfway rule but may go down to 1, and 0 also becomes 1. 3 is midway
  // between 2 and 4, so it gives 4.
  const int depth[][2] = {{0, 1}, {1, 1}, {3, 4}, {5, 4}, {6, 8}, {9000, 8192}};
  for (auto& c : depth) EXPECT_EQ(vadurov_TextureDepthRound(c[0]), c[1]) << c[0];
  // Here the size goes down to the power of two at or below it, so 1023 gives 512, and anything
  // under 64 collapses to 1.
  const int floor[][2] = {{10, 1}, {63, 1}, {64, 64}, {600, 512}, {1023, 512}, {9000, 8192}};
  for (auto& c : floor) EXPECT_EQ(vadurov_TextureSizeFloor(c[0]), c[1]) << c[0];
  // Bits times texels over 8: 4 * 32 * 32 / 8 = 512. The last argument multiplies as depth, as the
  // next check shows with 2 layers.
  EXPECT_EQ(vadurov_TextureBytes(4, 32, 32, 1), 512u);
  EXPECT_EQ(vadurov_TextureBytes(8, 32, 32, 2), 2048u);
  // 16-bit textures count 4 bytes a texel, 32 * 32 * 4 = 4096 and not 2048. This agrees with the
  // upload, which hands GL 32-bit words for them.
  EXPECT_EQ(vadurov_TextureBytes(16, 32, 32, 1), 4096u);
  EXPECT_EQ(vadurov_TextureBytes(2, 32, 32, 1), 256u);
}

TEST_F(TextureUpload, FormatPerPictureFormatAndCapabilities) {
  struct Case {
    const char* what;
    bool dxt, paletted;
    int code;               // caller-side format code
    uint32_t fill;          // every pixel's bytes (low bytes first)
    uint32_t stored;
    uint8_t bits;
    GLenum internal, format;
  };
  // For 32-bit pictures the pixels matter as well as the capabilities: alpha 0x80 forces RGBA even
  // with DXT, while alpha 0 throughout and no magenta allows the compressed RGB form. Index
  // pictures stay indexed only with the paletted extension.
  const Case cases[] = {
      {"16 colours, no paletted textures", false, false, 0, 0x11, VADUROV_STORED_RGBA, 32, VR_GL_RGBA, VR_GL_BGRA},
      {"16 colours, paletted", false, true, 0, 0x11, VADUROV_STORED_INDEX4, 8, VR_GL_COLOR_INDEX4_EXT,
       VR_GL_COLOR_INDEX},
      {"256 colours, no paletted textures", false, false, 2, 0x05, VADUROV_STORED_RGBA, 32, VR_GL_RGBA, VR_GL_BGRA},
      {"256 colours, paletted", false, true, 2, 0x05, VADUROV_STORED_INDEX8, 8, VR_GL_COLOR_INDEX8_EXT,
       VR_GL_COLOR_INDEX},
      {"grey", false, false, 3, 0x80, VADUROV_STORED_LUMINANCE8, 8, VR_GL_LUMINANCE8, VR_GL_LUMINANCE},
      {"15-bit", false, false, 5, 0x7C1F, VADUROV_STORED_RGB5_A1, 16, VR_GL_RGB5_A1, VR_GL_BGRA},
      {"16-bit", true, false, 6, 0xF800, VADUROV_STORED_RGB5_A1, 16, VR_GL_RGB5_A1, VR_GL_BGRA},
      {"32-bit with alpha", true, false, 8, 0x80102030, VADUROV_STORED_RGBA, 32, VR_GL_RGBA, VR_GL_BGRA},
      {"32-bit opaque, DXT", true, false, 8, 0x00102030, VADUROV_STORED_RGBA, 32, VR_GL_COMPRESSED_RGB_ARB,
       VR_GL_BGRA},
      {"32-bit opaque, no DXT", false, false, 8, 0x00102030, VADUROV_STORED_RGBA, 32, VR_GL_RGBA, VR_GL_BGRA},
  };
  for (const Case& c : cases) {
    StartTextures(8, 2, 0, c.dxt, c.paletted);
    std::vector<uint8_t> px(64 * 64 * 4);
    // Writes the fill low byte first, so 0x80102030 lies in memory as 30 20 10 80. The buffer is
    // sized for 4 bytes a pixel, which leaves enough for the narrower formats.
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(c.fill >> (8 * (i % 4)));
    for (size_t i = 0; i < px.size(); ++i) {
      // Two-byte formats need the low half of the fill repeated, or every second pixel would take
      // its zero upper half. Codes up to 3 repeat a single byte for the same reason.
      if (c.code == 5 || c.code == 6) px[i] = uint8_t(c.fill >> (8 * (i % 2)));
      if (c.code <= 3) px[i] = uint8_t(c.fill);
    }
    int n = vadurov_CreateTexture(px.data(), 64, 64, c.code, "t", 0, 0, 0, 0, 0, 1, nullptr, 0);
    ASSERT_GE(n, 0) << c.what;
    EXPECT_EQ(Rec(n).desc.format, c.stored) << c.what;
    EXPECT_EQ(Rec(n).desc.bits, c.bits) << c.what;
    EXPECT_EQ(LastImage(), Image(64, 64, c.internal, c.format)) << c.what;
    const bool compressed = c.internal == VR_GL_COMPRESSED_RGB_ARB;
    EXPECT_EQ(bool(Rec(n).desc.flags & VADUROV_TEX_COMPRESSED), compressed) << c.what;
    // The marker follows the GL form, not the picture: the opaque picture without DXT goes up as
    // RGBA and still gets 1.
    if (c.stored == VADUROV_STORED_RGBA) {
      EXPECT_EQ(Rec(n).alphaMarker, compressed ? 0 : 1) << c.what;
    }
    EXPECT_EQ(Rec(n).desc.flags & (VADUROV_TEX_IN_USE | VADUROV_TEX_UPLOADED),
              VADUROV_TEX_IN_USE | VADUROV_TEX_UPLOADED)
        << c.what;
  }
}

TEST_F(TextureUpload, DxtPagesUploadCompressedOrAs32Bits) {
  // DXT1 takes half a byte a texel, so 64 * 64 / 2 = 2048 bytes, the size expected in the
  // compressed call below.
  std::vector<uint8_t> blocks(64 * 64 / 2, 0);
  StartTextures(8, 2, 0, true);
  int n = vadurov_CreateTexture(blocks.data(), 64, 64, 15, "page.dds", 0, 0, 0, 0, 0, 1, nullptr, 0);
  ASSERT_GE(n, 0);
  EXPECT_EQ(Rec(n).desc.format, uint32_t(VADUROV_STORED_DXT1));
  EXPECT_EQ(Rec(n).desc.bits, 4);
  EXPECT_EQ(Calls("glCompressedTexImage2DARB").back(),
            "glCompressedTexImage2DARB(3553,0," + std::to_string(VR_GL_COMPRESSED_RGBA_S3TC_DXT1_EXT) +
                ",64,64,0,2048,ptr)");
  // Without compressed textures the page is decoded to 32 bits first.
  StartTextures(8, 2, 0, false);
  n = vadurov_CreateTexture(blocks.data(), 64, 64, 15, "page.dds", 0, 0, 0, 0, 0, 1, nullptr, 0);
  ASSERT_GE(n, 0);
  EXPECT_EQ(Rec(n).desc.format, uint32_t(VADUROV_STORED_RGBA));
  EXPECT_EQ(Count("glCompressedTexImage2DARB"), 0u);
}

TEST_F(TextureUpload, SizesRoundToTheNearerPowerOfTwo) {
  StartTextures();
  // Null pixels are accepted and the record still gets its rounded size. The midpoint between 512
  // and 1024 is 768, so 600 goes down and 800 goes up.
  int n = vadurov_CreateTexture(nullptr, 600, 800, 8, "big", 0, 0, 0, 0, 0, 1, nullptr, 0);
  ASSERT_GE(n, 0);
  EXPECT_EQ(Rec(n).desc.width, 512);
  EXPECT_EQ(Rec(n).desc.height, 1024);
  EXPECT_EQ(Rec(n).desc.depth, 1);
  n = vadurov_CreateTexture(nullptr, 20, 20, 8, "small", 0, 0, 0, 0, 0, 1, nullptr, 0);
  EXPECT_EQ(Rec(n).desc.width, 32);
  EXPECT_EQ(Rec(n).desc.height, 32);
  // Capped by the driver's largest size.
  g_vadurov.caps.maxTextureWidth = 256;
  // 600 would round to 512, but the cap brings it to 256. The height of 64 is under its own limit
  // and stays.
  n = vadurov_CreateTexture(nullptr, 600, 64, 8, "capped", 0, 0, 0, 0, 0, 1, nullptr, 0);
  EXPECT_EQ(Rec(n).desc.width, 256);
  // The total covers the three live textures at their stored sizes, not the requested ones:
  // 2097152 + 4096 + 65536 bytes.
  EXPECT_EQ(vadurov_CapsRecord()->textureBytes, 512u * 1024 * 4 + 32 * 32 * 4 + 256 * 64 * 4);
}

TEST_F(TextureUpload, SixteenBitKeysBlackAndMagentaTransparent) {
  StartTextures();
  // 15-bit: black, magenta, white, dark blue.
  const uint16_t px[4] = {0x0000, 0x7C1F, 0x7FFF, 0x0001};
  // White fills the rest of the page, so the four test colours occupy only the first texels of row
  // 0.
  std::vector<uint16_t> page(32 * 32, 0x7FFF);
  std::copy(px, px + 4, page.begin());
  ASSERT_GE(vadurov_CreateTexture(page.data(), 32, 32, 5, "keys16", 0, 0, 0, 0, 0, 1, nullptr, 0), 0);
  std::vector<uint32_t> w = LastWords();
  ASSERT_EQ(w.size(), 32u * 32u);
  EXPECT_EQ(w[0], 0u);
  EXPECT_EQ(w[1], 0u);
  EXPECT_EQ(w[2], 0xFFF8F8F8u);  // 5-bit white widens to 248
  // The nearly black blue stays opaque: only exact black is keyed, not dark colours.
  EXPECT_EQ(w[3] >> 24, 0xFFu);
}

TEST_F(TextureUpload, MagentaKeyedIn32BitPictures) {
  StartTextures(8, 2, 0, true);
  // With DXT on and alpha 0 everywhere this page would be stored compressed. The single magenta
  // texel is what moves it to RGBA.
  std::vector<uint32_t> page(32 * 32, 0x00C86432);
  page[5] = 0x00FF00FF;
  int n = vadurov_CreateTexture(page.data(), 32, 32, 8, "keyed", 0, 0, 0, 0, 0, 1, nullptr, 0);
  ASSERT_GE(n, 0);
  EXPECT_EQ(LastImage(), Image(32, 32, VR_GL_RGBA, VR_GL_BGRA));
  EXPECT_EQ(Rec(n).alphaMarker, 1);
  std::vector<uint32_t> w = LastWords();
  EXPECT_EQ(w[5], 0u);
  // Keying changes only the magenta texel. The others keep the alpha 0 they came with, unlike
  // 16-bit pictures, whose unkeyed texels become opaque.
  EXPECT_EQ(w[4], 0x00C86432u);
}

TEST_F(TextureUpload, AlphaKindFromNibblesAndColours) {
  StartTextures();
  // 4-bit alpha: nibbles 0, 1, 15 then zeros.
  std::vector<uint8_t> nibbles(32 * 32 / 2, 0);
  // The high nibble is the left texel: 0x01 gives 0 then 1, and 0xF0 gives 15 then 0.
  nibbles[0] = 0x01;
  nibbles[1] = 0xF0;
  uint32_t alpha = vadurov_MakeTextureFlags(1, 0, 0, 0, 0, 0);
  int n = vadurov_CreateTexture(nibbles.data(), 32, 32, 1, "alpha4", 0, 0, 0, 0, alpha, 1, nullptr, 0);
  ASSERT_GE(n, 0);
  EXPECT_EQ(Rec(n).desc.format, uint32_t(VADUROV_STORED_ALPHA4));
  // The record says 4 bits although GL receives one byte a texel, 32 * 32 bytes in all.
  EXPECT_EQ(Rec(n).desc.bits, 4);
  EXPECT_TRUE(Rec(n).desc.flags & VADUROV_TEX_ALPHA);
  ASSERT_EQ(gl.lastTexData.size(), 32u * 32u);
  EXPECT_EQ(gl.lastTexData[0], 0);
  // Nibbles 1 and 15 fit 16 * n + 15, giving 31 and 255. Nibble 0 gives 0 rather than 15, so empty
  // texels stay fully transparent.
  EXPECT_EQ(gl.lastTexData[1], 31);
  EXPECT_EQ(gl.lastTexData[2], 255);
  EXPECT_EQ(gl.lastTexData[3], 0);
  EXPECT_EQ(LastImage(), Image(32, 32, VR_GL_ALPHA, VR_GL_ALPHA));
  // 32-bit: the mean of red, green and blue.
  std::vector<uint32_t> page(32 * 32, 0x00306090);
  n = vadurov_CreateTexture(page.data(), 32, 32, 8, "alpha32", 0, 0, 0, 0, alpha, 1, nullptr, 0);
  EXPECT_EQ(Rec(n).desc.format, uint32_t(VADUROV_STORED_ALPHA8));
  EXPECT_EQ(gl.lastTexData[0], (0x30 + 0x60 + 0x90) / 3);
}

TEST_F(TextureUpload, TwoPartKeepsAndDeletesItsSecondName) {
  StartTextures();
  uint32_t twoPart = vadurov_MakeTextureFlags(0, 1, 0, 0, 0, 0);
  std::vector<uint32_t> page(64 * 128, 0xFF808080);
  int n = vadurov_CreateTexture(page.data(), 64, 128, 8, "halves", 0, 0, 0, 0, twoPart, 1, nullptr, 0);
  ASSERT_GE(n, 0);
  // The record keeps the height of the whole picture, while each of the two GL textures holds a 64
  // x 64 half.
  EXPECT_EQ(Rec(n).desc.height, 128);
  EXPECT_EQ(Count("glGenTextures"), 2u);
  // Saved before the release, because the lookup returns 0 afterwards and the deletion could no
  // longer be checked.
  const uint32_t second = vadurov_SecondTextureName(n);
  EXPECT_NE(second, 0u);
  EXPECT_NE(second, Rec(n).glName);
  // The second half went up last: its corner is cleared, its centre opaque.
  std::vector<uint32_t> w = LastWords();
  ASSERT_EQ(w.size(), 64u * 64u);
  EXPECT_EQ(w[0], 0x00808080u);
  EXPECT_EQ(w[32 * 64 + 32], 0xFF808080u);
  gl.clear();
  vadurov_ReleaseTexture(n);
  // One call deletes both names, so the count is 1 although two textures go.
  EXPECT_EQ(Count("glDeleteTextures"), 1u);
  EXPECT_EQ(gl.textures.count(second), 0u);
  EXPECT_EQ(gl.textures.count(Rec(n).glName), 0u);
  EXPECT_EQ(vadurov_SecondTextureName(n), 0u);
}

TEST_F(TextureUpload, CubeMapGivesSixSquareFaces) {
  StartTextures();
  // Six 64 x 64 faces stacked in one column: 6 * 64 = 384 rows.
  std::vector<uint32_t> page(64 * 384, 0x00102030);
  int n = vadurov_CreateTexture(page.data(), 64, 384, 8, "sky", 0, 0, 0, 0, vadurov_MakeTextureFlags(0, 0, 1, 0, 0, 0),
                                1, nullptr, 0);
  ASSERT_GE(n, 0);
  std::vector<std::string> faces = Calls("glTexImage2D");
  ASSERT_EQ(faces.size(), 6u);
  const GLenum order[6] = {VR_GL_TEXTURE_CUBE_MAP_POSITIVE_Z, VR_GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                           VR_GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, VR_GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                           VR_GL_TEXTURE_CUBE_MAP_POSITIVE_Y, VR_GL_TEXTURE_CUBE_MAP_POSITIVE_X};
  // Faces are compared by position, so the right six targets in another order still fail.
  for (int f = 0; f < 6; ++f)
    EXPECT_EQ(faces[f], "glTexImage2D(" + std::to_string(order[f]) + ",0," + std::to_string(VR_GL_RGBA) +
                            ",64,64,0," + std::to_string(VR_GL_BGRA) + ",5121,ptr)");
  EXPECT_TRUE(Rec(n).desc.flags & VADUROV_TEX_CUBE_MAP);
  // The cube key: every texel not black is opaque.
  EXPECT_EQ(LastWords()[0], 0xFF102030u);
}

TEST(TexturePixels, KeysAndAlphaLevels) {
  uint32_t px[5] = {0x00FF00FF, 0x80FF00FF, 0x00000000, 0x00123456, 0x40F800F8};
  uint32_t k16[5], kb[5];
  // The keying functions write in place, so the copies must be taken before the first call changes
  // px.
  std::copy(px, px + 5, k16);
  std::copy(px, px + 5, kb);
  // Only the first three pixels are passed. Magenta matches whatever its alpha, so 0x80FF00FF is
  // cleared too.
  EXPECT_EQ(vadurov_KeyMagenta(px, 3), 1);
  EXPECT_EQ(px[0], 0u);
  EXPECT_EQ(px[1], 0u);
  uint32_t opaque[2] = {0x00123456, 0};
  // Black is no key here: with no magenta and no alpha the result is 0, the answer that lets a
  // picture be stored compressed.
  EXPECT_EQ(vadurov_KeyMagenta(opaque, 2), 0);
  uint32_t withAlpha[1] = {0x01000000};
  EXPECT_EQ(vadurov_KeyMagenta(withAlpha, 1), 1);
  vadurov_Key16(k16, 5);
  EXPECT_EQ(k16[0], 0u);
  EXPECT_EQ(k16[1], 0u);
  EXPECT_EQ(k16[2], 0u);
  EXPECT_EQ(k16[3], 0xFF123456u);
  EXPECT_EQ(k16[4], 0u);  // 16-bit magenta
  vadurov_KeyBlack(kb, 5);
  EXPECT_EQ(kb[0], 0xFFFF00FFu);  // magenta is no key for cube maps
  EXPECT_EQ(kb[2], 0u);
  EXPECT_EQ(kb[4], 0xFFF800F8u);
  EXPECT_EQ(vadurov_AlphaFromNibble(0), 0);
  EXPECT_EQ(vadurov_AlphaFromNibble(1), 31);
  EXPECT_EQ(vadurov_AlphaFromNibble(15), 255);
  EXPECT_EQ(vadurov_AlphaFrom1555(0x7FFF), (31 + 15 + 31) / 3);
  EXPECT_EQ(vadurov_AlphaFromArgb(0x00030609), 6);
}

// The magenta key at every length and position around its four-pixel
// steps, against the rule pixel by pixel: magenta (whatever its alpha)
// becomes 0, and the picture is transparent when it held magenta or alpha.
TEST(TexturePixels, MagentaKeyMatchesThePixelRuleEverywhere) {
  // Works in place on its argument, like the function under test, so the loop gives it a separate
  // copy of the input.
  auto rule = [](std::vector<uint32_t>& px) {
    int transparent = 0;
    for (uint32_t& p : px) {
      if ((p & 0x00FFFFFFu) == 0x00FF00FFu) {
        p = 0;
        transparent = 1;
      } else if (p >> 24) {
        transparent = 1;
      }
    }
    return transparent;
  };
  // Two magentas, two pixels that count only through their alpha, and one colour a single step
  // from magenta that must neither be cleared nor reported.
  const uint32_t specials[] = {0x00FF00FFu, 0x80FF00FFu, 0x01123456u, 0xFF000000u, 0x00FF00FEu};
  // Lengths 0 to 13 take in the empty picture, those shorter than one step of four, and up to
  // three full steps with one pixel left over.
  for (size_t n = 0; n <= 13; ++n)
    for (size_t at = 0; at <= n; ++at)  // at == n: no special pixel
      for (uint32_t special : specials) {
        std::vector<uint32_t> px(n);
        // The ramp reaches at most 0x001C2C3C at i = 12, so it holds no alpha and no magenta, and
        // the special pixel alone decides the result.
        for (size_t i = 0; i < n; ++i) px[i] = 0x00102030u + uint32_t(i) * 0x00010101u;
        if (at < n) px[at] = special;
        std::vector<uint32_t> expected = px;
        const int transparent = rule(expected);
        ASSERT_EQ(vadurov_KeyMagenta(px.data(), n), transparent) << n << " " << at << " " << special;
        ASSERT_EQ(px, expected) << n << " " << at << " " << special;
      }
}

TEST(TexturePixels, RectangleConversions) {
  // Code 7: 3-byte B, G, R with the magenta key.
  const uint8_t bgr[6] = {0xFF, 0x00, 0xFF, 0x10, 0x20, 0x30};
  uint32_t out[2];
  ASSERT_EQ(vadurov_ConvertRect(7, bgr, 2, 1, nullptr, VADUROV_RECT_BGRA, out), 1);
  // This path clears only the alpha and keeps the magenta colour, where vadurov_KeyMagenta turns
  // the whole word to 0.
  EXPECT_EQ(out[0], 0x00FF00FFu);
  EXPECT_EQ(out[1], 0xFF302010u);
  // Code 0: nibbles through a palette, high nibble first.
  uint8_t palette[48] = {};
  // Palette entries are 3 bytes with red first, so entry i begins at byte 3 * i: 3 for entry 1, 45
  // for entry 15.
  palette[3] = 0xAA;   // entry 1 red
  palette[45] = 0x11;  // entry 15 red
  const uint8_t nib[1] = {0x1F};
  ASSERT_EQ(vadurov_ConvertRect(0, nib, 2, 1, palette, VADUROV_RECT_BGRA, out), 1);
  EXPECT_EQ(out[0], 0x00AA0000u);
  EXPECT_EQ(out[1], 0x00110000u);
  uint8_t idx[2];
  // In byte form the indices come out unpacked, one a byte, and the palette is not applied.
  ASSERT_EQ(vadurov_ConvertRect(0, nib, 2, 1, palette, VADUROV_RECT_BYTES, idx), 1);
  EXPECT_EQ(idx[0], 1);
  EXPECT_EQ(idx[1], 15);
  // DXT blocks are refused with 0, yet their source size is still computed: 8 * 8 / 2 = 32 bytes.
  EXPECT_EQ(vadurov_ConvertRect(15, nib, 4, 4, nullptr, VADUROV_RECT_BGRA, out), 0);
  EXPECT_EQ(vadurov_RectSourceBytes(15, 8, 8), 32u);
  // Each row is padded to a whole byte: 3 nibbles take 2 bytes, times 2 rows is 4. Packing across
  // rows would give 3.
  EXPECT_EQ(vadurov_RectSourceBytes(0, 3, 2), 4u);
}
}  // namespace

namespace {
TEST_F(TextureUpload, TextureFormatProbeFillsWordB) {
  StartTextures(8, 2, 0, false, false);
  // The mask isolates the eight bits from bit 10 up, so the check also proves that no other bit in
  // that range is set.
  EXPECT_EQ(vadurov_CapsRecord()->wordB & (0xFFu << 10), VADUROV_CAPS_B_BIT16);
  StartTextures(8, 2, 0, true, true);
  const uint32_t b = vadurov_CapsRecord()->wordB;
  EXPECT_EQ(b & VADUROV_CAPS_B_PALETTED, uint32_t(VADUROV_CAPS_B_PALETTED));
  // Having both the DXT and the paletted extensions does not imply compressed paletted textures.
  EXPECT_EQ(b & VADUROV_CAPS_B_COMPRESSED_PALETTED, 0u);
  EXPECT_TRUE(b & VADUROV_CAPS_B_DXT);
  EXPECT_FALSE(b & VADUROV_CAPS_B_BIT15);
  EXPECT_TRUE(b & VADUROV_CAPS_B_BIT16);
}

TEST_F(TextureUpload, DepthCopiesAreCopiedFromTheScreenAndMadeAgain) {
  StartTextures(8, 2, 70000);
  uint32_t depth = vadurov_MakeTextureFlags(0, 0, 0, 1, 0, 0);
  // Keeping is asked for with the last argument, but a depth copy has no pixels of its own, so the
  // record below must show none kept.
  int n = vadurov_CreateTexture(nullptr, 600, 480, 7, "shadow", 0, 0, 0, 0, depth, 1, nullptr, 1);
  ASSERT_GE(n, 0);
  EXPECT_EQ(Rec(n).desc.width, 512);
  // Depth copies round down: 480 gives 256, though the nearer power would be 512.
  EXPECT_EQ(Rec(n).desc.height, 256);
  EXPECT_EQ(g_vadurov.depthCopyWidth, 512u);
  EXPECT_EQ(g_vadurov.depthCopyHeight, 256u);
  EXPECT_TRUE(Rec(n).desc.flags & VADUROV_TEX_LOCKED);
  EXPECT_TRUE(Rec(n).desc.flags & VADUROV_TEX_DEPTH_COPY);
  EXPECT_EQ(Rec(n).desc.keptPixels, uint32_t(VADUROV_NO_KEPT_PIXELS));
  EXPECT_EQ(vadurov_CapsRecord()->textureBytes, 0u);
  const std::string copy = "glCopyTexImage2D(3553,0," + std::to_string(VR_GL_DEPTH_COMPONENT24) + ",0,0,512,256,0)";
  EXPECT_EQ(Calls("glCopyTexImage2D"), std::vector<std::string>{copy});
  gl.clear();
  // With no kept pixels to send again, the new GL texture is filled by a second copy from the
  // screen with the same rectangle.
  vadurov_RecreateTextures();
  EXPECT_EQ(Calls("glCopyTexImage2D"), std::vector<std::string>{copy});
  EXPECT_EQ(Count("glGenTextures"), 1u);
}

TEST_F(TextureUpload, PathLevelZeroTakesCubeAndTwoPartAsPlain2D) {
  StartTextures(8, 2, 0, false, false, 0, 0);
  std::vector<uint32_t> page(64 * 384, 0x80102030);
  int n = vadurov_CreateTexture(page.data(), 64, 384, 8, "sky", 0, 0, 0, 0, vadurov_MakeTextureFlags(0, 1, 1, 0, 0, 0),
                                1, nullptr, 0);
  ASSERT_GE(n, 0);
  EXPECT_EQ(Count("glGenTextures"), 1u);
  // The picture goes up whole, without splitting into faces or halves. 384 is midway between 256
  // and 512, so the height rounds up to 512.
  EXPECT_EQ(Calls("glTexImage2D"), std::vector<std::string>{Image(64, 512, VR_GL_RGBA, VR_GL_BGRA)});
  EXPECT_EQ(vadurov_SecondTextureName(n), 0u);
  // Binding at level 0 works on unit 0 only.
  gl.clear();
  vadurov_BindTexture(1, n, 0);
  EXPECT_EQ(Count("glBindTexture"), 0u);
  vadurov_BindTexture(0, n, 0);
  EXPECT_EQ(Count("glBindTexture"), 1u);
  EXPECT_EQ(Count("glActiveTextureARB"), 0u);
}
}  // namespace
