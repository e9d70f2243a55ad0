// Kept copies in the spare area on the fake GL: offsets from 0, compaction of
// adjacent and separate released copies with the offsets above lowered,
// re-creation from the copies, and rectangle updates patched at (x, y).
#include "tests/render/texture/texture_fixture.h"

namespace {
class KeptPixels : public TextureFixture {
 protected:
  // A kept 32 x 32 32-bit texture (4096 bytes) whose every pixel is colour.
  int Kept(const char* name, uint32_t colour) { return Create32(name, 32, 32, colour | 0x01000000u, 1); }
  uint32_t Offset(int n) { return Rec(n).desc.keptPixels; }
  uint32_t FirstWord(int n) {
    uint32_t w;
    std::memcpy(&w, vadurov_KeptPixels(&Rec(n)), 4);
    return w;
  }
};

TEST_F(KeptPixels, CopiesFollowEachOtherFromOffsetZero) {
  StartTextures(8, 2, 70000);
  int a = Kept("a", 0x0A), b = Kept("b", 0x0B);
  EXPECT_EQ(Offset(a), 0u);
  EXPECT_EQ(Offset(b), 4096u);
  EXPECT_EQ(vadurov_SpareUsed(), 8192u);
  EXPECT_EQ(vadurov_CapsRecord()->compactionCounter, 8192u);
  EXPECT_EQ(FirstWord(b), 0x0100000Bu);
  // Not kept: no copy.
  int c = Create32("c", 32, 32, 1, 0);
  EXPECT_EQ(Offset(c), uint32_t(VADUROV_NO_KEPT_PIXELS));
}

TEST_F(KeptPixels, WithoutASpareAreaNothingIsKept) {
  StartTextures(8, 2, 65535);  // under 64 KB past the tables: no area
  int a = Kept("a", 1);
  EXPECT_EQ(Offset(a), uint32_t(VADUROV_NO_KEPT_PIXELS));
  vadurov_ReleaseTexture(a);
  vadurov_CompactKeptPixels();
  EXPECT_EQ(vadurov_SpareUsed(), 0u);
  // A copy that would fill the area exactly is refused too.
  StartTextures(8, 2, 65536 + 8192);
  const uint32_t area = g_vadurov.tables.spareSize;
  ASSERT_GE(area, 65536u);
  int big = vadurov_CreateTexture(nullptr, 128, 128, 8, "big", 0, 0, 0, 0, 0, 1, nullptr, 1);
  EXPECT_EQ(Offset(big), area > 65536u ? 0u : uint32_t(VADUROV_NO_KEPT_PIXELS));
}

TEST_F(KeptPixels, AdjacentReleasedCopiesGoInOneMove) {
  StartTextures(8, 2, 70000);
  int keep0 = Kept("k0", 0x10);
  int r1 = Kept("r1", 0x11), r2 = Kept("r2", 0x12), r3 = Kept("r3", 0x13);
  int keep4 = Kept("k4", 0x14), keep5 = Kept("k5", 0x15);
  ASSERT_EQ(Offset(keep5), 5u * 4096);
  vadurov_ReleaseTexture(r1);
  vadurov_ReleaseTexture(r2);
  vadurov_ReleaseTexture(r3);
  const uint32_t created = vadurov_CapsRecord()->texturesInUse;
  const uint32_t bytes = vadurov_CapsRecord()->textureBytes;
  // The next texture's allocation squeezes them out.
  int fresh = Create32("fresh", 32, 32, 7, 0);
  EXPECT_EQ(fresh, r1);
  EXPECT_EQ(vadurov_SpareUsed(), 3u * 4096);
  EXPECT_EQ(Offset(keep0), 0u);
  EXPECT_EQ(Offset(keep4), 4096u);
  EXPECT_EQ(Offset(keep5), 2u * 4096);
  EXPECT_EQ(FirstWord(keep4), 0x01000014u);
  EXPECT_EQ(FirstWord(keep5), 0x01000015u);
  EXPECT_EQ(Offset(r2), uint32_t(VADUROV_NO_KEPT_PIXELS));
  EXPECT_EQ(Offset(r3), uint32_t(VADUROV_NO_KEPT_PIXELS));
  EXPECT_EQ(vadurov_CapsRecord()->texturesInUse, created - 3 + 1);
  EXPECT_EQ(vadurov_CapsRecord()->textureBytes, bytes - 3 * 4096 + 4096);
  EXPECT_EQ(vadurov_CapsRecord()->compactionCounter, 3u * 4096);
}

TEST_F(KeptPixels, SeparateReleasedCopiesFormRunsOfTheirOwn) {
  StartTextures(8, 2, 70000);
  int a = Kept("a", 0xA0), b = Kept("b", 0xB0), c = Kept("c", 0xC0), d = Kept("d", 0xD0);
  vadurov_ReleaseTexture(a);
  vadurov_ReleaseTexture(c);
  vadurov_CompactKeptPixels();
  EXPECT_EQ(vadurov_SpareUsed(), 2u * 4096);
  EXPECT_EQ(Offset(b), 0u);
  EXPECT_EQ(Offset(d), 4096u);
  EXPECT_EQ(FirstWord(b), 0x010000B0u);
  EXPECT_EQ(FirstWord(d), 0x010000D0u);
  // Dropping one copy lowers the ones above it.
  vadurov_DropKeptPixels(const_cast<vadurov_TextureRecord*>(&Rec(b)));
  EXPECT_EQ(Offset(b), uint32_t(VADUROV_NO_KEPT_PIXELS));
  EXPECT_EQ(Offset(d), 0u);
  EXPECT_EQ(FirstWord(d), 0x010000D0u);
}

TEST_F(KeptPixels, RecreateGivesKeptTexturesNewNames) {
  StartTextures(8, 2, 70000);
  int kept = Kept("kept", 0x20);
  int plain = Create32("plain", 32, 32, 0x30, 0);
  const uint32_t oldName = Rec(kept).glName, plainName = Rec(plain).glName;
  gl.clear();
  vadurov_RecreateTextures();
  EXPECT_EQ(Count("glGenTextures"), 1u);
  EXPECT_NE(Rec(kept).glName, oldName);
  EXPECT_EQ(Rec(plain).glName, plainName);
  std::vector<uint32_t> w = LastWords();
  ASSERT_EQ(w.size(), 32u * 32u);
  EXPECT_EQ(w[0], 0x01000020u);

  // A two-part texture makes both its names again.
  uint32_t twoPart = vadurov_MakeTextureFlags(0, 1, 0, 0, 0, 0);
  int halves = vadurov_CreateTexture(nullptr, 32, 64, 8, "halves", 0, 0, 0, 0, twoPart, 1, nullptr, 1);
  ASSERT_GE(halves, 0);
  const uint32_t second = vadurov_SecondTextureName(halves);
  gl.clear();
  vadurov_RecreateTextures();
  EXPECT_EQ(Count("glGenTextures"), 3u);  // kept, then the two parts
  EXPECT_NE(vadurov_SecondTextureName(halves), second);
  EXPECT_NE(vadurov_SecondTextureName(halves), 0u);
}

TEST_F(KeptPixels, RectangleUpdatesPatchTheCopyAtXY) {
  StartTextures(8, 2, 70000);
  int n = Kept("page", 0x00);
  gl.clear();
  // A 2 x 2 rectangle of 3-byte pixels at (5, 3): magenta keyed, others opaque.
  const uint8_t bgr[12] = {0xFF, 0x00, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  vadurov_UpdateTexture(n, 5, 3, 2, 2, bgr, 7, 1, 1, 1, 1, 0, nullptr);
  EXPECT_EQ(Calls("glTexSubImage2D"),
            std::vector<std::string>{"glTexSubImage2D(3553,0,5,3,2,2," + std::to_string(VR_GL_BGRA) + ",5121,ptr)"});
  std::vector<uint32_t> sent = LastWords();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0], 0x00FF00FFu);
  EXPECT_EQ(sent[1], 0xFF030201u);
  const uint32_t* kept = reinterpret_cast<const uint32_t*>(vadurov_KeptPixels(&Rec(n)));
  EXPECT_EQ(kept[3 * 32 + 5], 0x00FF00FFu);
  EXPECT_EQ(kept[3 * 32 + 6], 0xFF030201u);
  EXPECT_EQ(kept[4 * 32 + 5], 0xFF060504u);
  EXPECT_EQ(kept[4 * 32 + 7], 0x01000000u);  // beside the rectangle: untouched
  EXPECT_EQ(kept[0], 0x01000000u);
  EXPECT_EQ(Rec(n).wrapS, 1u);

  // 32-bit rows as they are.
  const uint32_t words[2] = {0x11223344, 0x55667788};
  vadurov_UpdateTexture2(n, 30, 31, 2, 1, words, 8, 0, 0, 0, 0, 0, nullptr);
  EXPECT_EQ(kept[31 * 32 + 30], 0x11223344u);
  EXPECT_EQ(kept[31 * 32 + 31], 0x55667788u);
}

// Code 7 as the VRAM cluster cache uses it: the page is made with no pixels
// (4-byte white texels) and filled with rectangles of 3-byte pixels, which
// land as whole 4-byte texels, in GL and in the copy a new window re-creates.
TEST_F(KeptPixels, CodeSevenPagesTakeThreeBytePixelsAsWholeTexels) {
  StartTextures(8, 2, 70000);
  int n = vadurov_CreateTexture(nullptr, 32, 32, 7, "page7", 1, 1, 0, 0, 0, 1, nullptr, 1);
  ASSERT_GE(n, 0);
  EXPECT_EQ(Rec(n).desc.format, VADUROV_STORED_RGBA);
  EXPECT_EQ(Rec(n).desc.bits, 32u);
  const uint8_t bgr[9] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0xFF, 0x00, 0xFF};
  vadurov_UpdateTexture2(n, 7, 9, 3, 1, bgr, 7, 1, 1, 0, 0, 0, nullptr);
  const uint32_t* kept = reinterpret_cast<const uint32_t*>(vadurov_KeptPixels(&Rec(n)));
  EXPECT_EQ(kept[9 * 32 + 6], 0xFFFFFFFFu);
  EXPECT_EQ(kept[9 * 32 + 7], 0xFF302010u);
  EXPECT_EQ(kept[9 * 32 + 8], 0xFF605040u);
  EXPECT_EQ(kept[9 * 32 + 9], 0x00FF00FFu);
  EXPECT_EQ(kept[9 * 32 + 10], 0xFFFFFFFFu);
  gl.clear();
  vadurov_RecreateTextures();
  std::vector<uint32_t> w = LastWords();
  ASSERT_EQ(w.size(), 32u * 32u);
  EXPECT_EQ(w[9 * 32 + 7], 0xFF302010u);
  EXPECT_EQ(w[9 * 32 + 8], 0xFF605040u);
  EXPECT_EQ(w[9 * 32 + 9] >> 24, 0u);
  EXPECT_EQ(w[0], 0xFFFFFFFFu);
}

TEST_F(KeptPixels, RectanglesOutsideTheRecordAreRefused) {
  StartTextures(8, 2, 70000);
  int n = Kept("page", 0x00);
  std::vector<uint32_t> px(64 * 64, 0xFFFFFFFF);
  gl.clear();
  const int rects[][4] = {{31, 0, 2, 1}, {0, 31, 1, 2}, {-1, 0, 1, 1}, {0, 0, 0, 1}, {0, 0, 64, 64}, {0, -5, 1, 1}};
  for (auto& r : rects) vadurov_UpdateTexture(n, r[0], r[1], r[2], r[3], px.data(), 8, 0, 0, 0, 0, 0, nullptr);
  vadurov_UpdateTexture(n, 0, 0, 1, 1, nullptr, 8, 0, 0, 0, 0, 0, nullptr);
  vadurov_UpdateTexture(7, 0, 0, 1, 1, px.data(), 8, 0, 0, 0, 0, 0, nullptr);  // not in use
  EXPECT_TRUE(gl.calls.empty());
  const uint32_t* kept = reinterpret_cast<const uint32_t*>(vadurov_KeptPixels(&Rec(n)));
  for (int i = 0; i < 32 * 32; ++i) ASSERT_EQ(kept[i], 0x01000000u) << i;
}

TEST_F(KeptPixels, UpdatesWithoutACopyGoToGLOnly) {
  StartTextures(8, 2, 0);
  int n = Create32("page", 64, 64, 0, 0);
  gl.clear();
  const uint8_t bgr[3 * 4] = {};
  vadurov_UpdateTexture(n, 62, 63, 2, 1, bgr, 7, 0, 0, 0, 0, 0, nullptr);
  EXPECT_EQ(Calls("glTexSubImage2D"),
            std::vector<std::string>{"glTexSubImage2D(3553,0,62,63,2,1," + std::to_string(VR_GL_BGRA) + ",5121,ptr)"});
  // Three-byte rows are sent as whole 4-byte pixels from the scratch buffer.
  EXPECT_EQ(gl.lastTexData.size(), 8u);
  EXPECT_EQ(LastWords()[0], 0xFF000000u);  // black is no key for 3-byte pixels
}
}  // namespace
