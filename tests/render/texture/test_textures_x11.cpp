// Textures on Mesa under a real X server: pictures from TGA, PNG, BMP and DDS
// files uploaded through the renderer, their sizes, formats and texels read
// back from GL, a textured quad drawn with vrGL's own calls and read back at
// known pixels, and a kept texture drawn again after the window reopens.
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on

#include <cstdlib>
#include <string>
#include <vector>

#include "core/files/file_layer.h"
#include "picture/picture.h"
#include "platform/gl/gl_loader.h"
#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/x11/x11_backend.h"
#include "render/render_internal.h"
#include "render/vadurov.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_gl_fixture.h"

namespace {
const std::string kFixtures = std::string(VIVAR_SOURCE_DIR) + "/tests/render/texture/fixtures/";

uint32_t Argb(int r, int g, int b, int a) { return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

class TexturesX11 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    X11GlOptions options;
    options.spareBytes = 4u << 20;  // a 4 MiB spare area, as the profile gives
    if (!gl_.Open(options)) return;
    opened_ = vadurov_SetScreen(640, 480, 24, 0, 0) == 1;
  }
  static void TearDownTestSuite() {
    if (opened_) vrRenderShutdown();
    gl_.Close();
  }
  void SetUp() override {
    if (!gl_.display()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(opened_) << "no GL window";
  }

  // Level 0 of record n: width, height, internal format and BGRA words.
  struct Level {
    GLint width = 0, height = 0, internal = 0, compressed = 0;
    std::vector<uint32_t> words;
    uint32_t at(int x, int y) const { return words[size_t(y) * width + x]; }
  };
  Level Read(int n) {
    Level l;
    const vadurov_TextureRecord* rec = vadurov_TextureRecordAt(n);
    vrGL.glBindTexture(VR_GL_TEXTURE_2D, rec->glName);
    vrGL.glGetTexLevelParameteriv(VR_GL_TEXTURE_2D, 0, VR_GL_TEXTURE_WIDTH, &l.width);
    vrGL.glGetTexLevelParameteriv(VR_GL_TEXTURE_2D, 0, VR_GL_TEXTURE_HEIGHT, &l.height);
    vrGL.glGetTexLevelParameteriv(VR_GL_TEXTURE_2D, 0, VR_GL_TEXTURE_INTERNAL_FORMAT, &l.internal);
    vrGL.glGetTexLevelParameteriv(VR_GL_TEXTURE_2D, 0, VR_GL_TEXTURE_COMPRESSED_ARB, &l.compressed);
    l.words.assign(size_t(l.width) * l.height, 0xDEADBEEF);
    vrGL.glPixelStorei(VR_GL_PACK_ALIGNMENT, 1);
    vrGL.glGetTexImage(VR_GL_TEXTURE_2D, 0, VR_GL_BGRA, VR_GL_UNSIGNED_BYTE, l.words.data());
    return l;
  }

  // Draws record n over the window rectangle (x, y, w, h), y from the
  // bottom, texel row 0 at the top, blended over a grey background.
  void DrawQuad(int n, int x, int y, int w, int h) {
    vrGL.glViewport(0, 0, 640, 480);
    vrGL.glMatrixMode(VR_GL_PROJECTION);
    vrGL.glLoadIdentity();
    vrGL.glOrtho(0, 640, 0, 480, -1, 1);
    vrGL.glMatrixMode(VR_GL_MODELVIEW);
    vrGL.glLoadIdentity();
    vrGL.glDisable(VR_GL_DEPTH_TEST);
    vrGL.glDisable(VR_GL_CULL_FACE);
    vrGL.glDisable(VR_GL_LIGHTING);
    vrGL.glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    vrGL.glClear(VR_GL_COLOR_BUFFER_BIT);
    vrGL.glEnable(VR_GL_BLEND);
    vrGL.glBlendFunc(VR_GL_SRC_ALPHA, VR_GL_ONE_MINUS_SRC_ALPHA);
    vadurov_BindTexture(0, n, 0);
    vrGL.glTexEnvi(VR_GL_TEXTURE_ENV, VR_GL_TEXTURE_ENV_MODE, VR_GL_REPLACE);
    vrGL.glBegin(VR_GL_QUADS);
    vrGL.glTexCoord2f(0, 0);
    vrGL.glVertex2f(float(x), float(y + h));
    vrGL.glTexCoord2f(1, 0);
    vrGL.glVertex2f(float(x + w), float(y + h));
    vrGL.glTexCoord2f(1, 1);
    vrGL.glVertex2f(float(x + w), float(y));
    vrGL.glTexCoord2f(0, 1);
    vrGL.glVertex2f(float(x), float(y));
    vrGL.glEnd();
    vrGL.glFinish();
    vadurov_BindTexture(0, -1, 0);
    vrGL.glDisable(VR_GL_BLEND);
  }
  static void ExpectPixel(int x, int y, int r, int g, int b, int tolerance = 0) {
    vrPixel p = vrReadPixel(x, y);
    EXPECT_NEAR(p.r, r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(p.g, g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(p.b, b, tolerance) << "at " << x << "," << y;
  }
  static void ExpectNear(uint32_t word, uint32_t want, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8)
      EXPECT_NEAR(int(word >> shift & 255), int(want >> shift & 255), tolerance) << std::hex << word << " vs " << want;
  }

  static X11GlSession gl_;
  static bool opened_;
};
X11GlSession TexturesX11::gl_;
bool TexturesX11::opened_ = false;

TEST_F(TexturesX11, PictureFilesUploadAsRgbaAndReadBackExactly) {
  for (const char* file : {"quads_64x64.tga", "quads_64x64.png", "quads_64x64.bmp"}) {
    int n = vadurov_LoadTexture((kFixtures + file).c_str(), 0, 0, 0, 0, 0, 0);
    ASSERT_GE(n, 0) << file;
    EXPECT_EQ(vadurov_TextureRecordAt(n)->desc.format, uint32_t(VADUROV_STORED_RGBA)) << file;
    Level l = Read(n);
    EXPECT_EQ(l.width, 64) << file;
    EXPECT_EQ(l.height, 64) << file;
    EXPECT_TRUE(l.internal == GLint(VR_GL_RGBA) || l.internal == GLint(VR_GL_RGBA8)) << file << " " << l.internal;
    EXPECT_EQ(l.compressed, 0) << file;
    ASSERT_EQ(l.words.size(), 64u * 64u);
    EXPECT_EQ(l.at(0, 0), Argb(255, 0, 0, 255)) << file;
    EXPECT_EQ(l.at(63, 0), Argb(0, 255, 0, 255)) << file;
    EXPECT_EQ(l.at(0, 63), Argb(0, 0, 255, 255)) << file;
    EXPECT_EQ(l.at(40, 40), 0u) << file << ": magenta keyed to alpha 0";
    vadurov_ReleaseTexture(n);
  }
}

TEST_F(TexturesX11, PictureFromAnOpenFileSharesByItsBaseName) {
  vrFile file = vrFileOpen((kFixtures + "quads_64x64.png").c_str());
  ASSERT_NE(file, nullptr);
  int n = vadurov_LoadTextureMemory("pages/quads_64x64.png", file, uint32_t(vrFileSize(file)), 0, 0, 0, 0, 0, 0);
  vrFileClose(file);
  ASSERT_GE(n, 0);
  EXPECT_STREQ(vadurov_TextureRecordAt(n)->name, "quads_64x64.png");
  Level l = Read(n);
  EXPECT_EQ(l.at(0, 0), Argb(255, 0, 0, 255));
  // The same base name by path: one record, two references.
  EXPECT_EQ(vadurov_LoadTexture((kFixtures + "quads_64x64.png").c_str(), 0, 0, 0, 0, 0, 0), n);
  EXPECT_EQ(vadurov_TextureRecordAt(n)->references, 2);
  EXPECT_EQ(vadurov_LoadTextureMemory("x.png", nullptr, 10, 0, 0, 0, 0, 0, 0), -1);
  vadurov_ReleaseTexture(n);
  vadurov_ReleaseTexture(n);
}

TEST_F(TexturesX11, SizesRoundToTheNearerPowerOfTwo) {
  int n = vadurov_LoadTexture((kFixtures + "tall_600x800.png").c_str(), 0, 0, 0, 0, 0, 0);
  ASSERT_GE(n, 0);
  Level l = Read(n);
  EXPECT_EQ(l.width, 512);
  EXPECT_EQ(l.height, 1024);
  // The bands keep their places: red at the top, white at the bottom.
  EXPECT_EQ(l.at(256, 10), Argb(255, 0, 0, 255));
  EXPECT_EQ(l.at(256, 1013), Argb(255, 255, 255, 255));
  vadurov_ReleaseTexture(n);
}

TEST_F(TexturesX11, DdsPagesUploadCompressed) {
  if (!(vadurov_CapsRecord()->wordB & VADUROV_CAPS_B_DXT)) GTEST_SKIP() << "no DXT on this driver";
  int n = vadurov_LoadTexture((kFixtures + "quads_64x64.dds").c_str(), 0, 0, 0, 0, 0, 0);
  ASSERT_GE(n, 0);
  EXPECT_EQ(vadurov_TextureRecordAt(n)->desc.format, uint32_t(VADUROV_STORED_DXT1));
  Level l = Read(n);
  EXPECT_EQ(l.width, 64);
  EXPECT_EQ(l.internal, GLint(VR_GL_COMPRESSED_RGBA_S3TC_DXT1_EXT));
  EXPECT_EQ(l.compressed, 1);
  ExpectNear(l.at(0, 0), Argb(255, 0, 0, 255), 8);
  ExpectNear(l.at(63, 0), Argb(0, 255, 0, 255), 8);
  ExpectNear(l.at(0, 63), Argb(0, 0, 255, 255), 8);
  ExpectNear(l.at(63, 63), Argb(255, 0, 255, 255), 8);
  vadurov_ReleaseTexture(n);
}

TEST_F(TexturesX11, OpaquePicturesAreStoredCompressed) {
  if (!(vadurov_CapsRecord()->wordB & VADUROV_CAPS_B_DXT)) GTEST_SKIP() << "no DXT on this driver";
  // Every alpha 0 and no magenta: S3TC, which really compresses.
  std::vector<uint32_t> flat(64 * 64, Argb(200, 100, 50, 0));
  int n = vadurov_CreateTexture(flat.data(), 64, 64, 8, "flat", 0, 0, 0, 0, 0, 1, nullptr, 0);
  ASSERT_GE(n, 0);
  EXPECT_TRUE(vadurov_TextureRecordAt(n)->desc.flags & VADUROV_TEX_COMPRESSED);
  EXPECT_EQ(vadurov_TextureRecordAt(n)->alphaMarker, 0);
  Level l = Read(n);
  EXPECT_EQ(l.compressed, 1);
  ExpectNear(l.at(10, 10) & 0x00FFFFFFu, Argb(200, 100, 50, 0), 8);
  // One magenta pixel: RGBA, and that pixel transparent.
  flat[5] = Argb(255, 0, 255, 0);
  int keyed = vadurov_CreateTexture(flat.data(), 64, 64, 8, "keyed", 0, 0, 0, 0, 0, 1, nullptr, 0);
  Level k = Read(keyed);
  EXPECT_EQ(k.compressed, 0);
  EXPECT_EQ(k.at(5, 0), 0u);
  EXPECT_EQ(k.at(6, 0), Argb(200, 100, 50, 0));
  vadurov_ReleaseTexture(n);
  vadurov_ReleaseTexture(keyed);
}

TEST_F(TexturesX11, TexturedQuadReadsBackAtKnownPixels) {
  int n = vadurov_LoadTexture((kFixtures + "quads_64x64.tga").c_str(), 0, 0, 0, 0, 0, 0);
  ASSERT_GE(n, 0);
  DrawQuad(n, 100, 100, 256, 256);  // 4 window pixels a texel
  ExpectPixel(150, 300, 255, 0, 0);    // top left: red
  ExpectPixel(300, 300, 0, 255, 0);    // top right: green
  ExpectPixel(150, 150, 0, 0, 255);    // bottom left: blue
  ExpectPixel(300, 150, 128, 128, 128, 1);  // bottom right: magenta keyed, the grey shows
  ExpectPixel(50, 50, 128, 128, 128, 1);    // outside the quad
  std::string error = vrWriteScreenshot("render_textures_x11.png", 0, 0, 640, 480);
  EXPECT_EQ(error, "");
  vadurov_ReleaseTexture(n);
}

TEST_F(TexturesX11, KeptTextureDrawsAgainAfterTheWindowReopens) {
  int kept = vadurov_LoadTexture((kFixtures + "quads_64x64.png").c_str(), 0, 0, 0, 0, 0, 1);
  ASSERT_GE(kept, 0);
  ASSERT_NE(vadurov_TextureRecordAt(kept)->desc.keptPixels, uint32_t(VADUROV_NO_KEPT_PIXELS));
  // A rectangle update goes into the kept copy too: a white 8 x 8 square at
  // (8, 8) of the red quadrant.
  std::vector<uint32_t> white(8 * 8, 0xFFFFFFFFu);
  vadurov_UpdateTexture(kept, 8, 8, 8, 8, white.data(), 8, 0, 0, 0, 0, 0, nullptr);
  int plain = vadurov_LoadTexture((kFixtures + "quads_64x64.bmp").c_str(), 0, 0, 0, 0, 0, 0);
  ASSERT_GE(plain, 0);

  ASSERT_EQ(vadurov_SetScreen(640, 480, 24, 0, 0), 1);
  EXPECT_NE(vadurov_TextureRecordAt(kept)->glName, 0u);
  Level l = Read(kept);
  EXPECT_EQ(l.width, 64);
  ASSERT_EQ(l.words.size(), 64u * 64u);
  EXPECT_EQ(l.at(0, 0), Argb(255, 0, 0, 255));
  EXPECT_EQ(l.at(10, 10), 0xFFFFFFFFu);
  EXPECT_EQ(l.at(63, 0), Argb(0, 255, 0, 255));

  DrawQuad(kept, 100, 100, 256, 256);
  ExpectPixel(110, 345, 255, 0, 0);  // texel (2, 2)
  ExpectPixel(100 + 4 * 10, 100 + 256 - 4 * 10, 255, 255, 255);  // the updated square
  ExpectPixel(300, 300, 0, 255, 0);
  ExpectPixel(150, 150, 0, 0, 255);
  std::string error = vrWriteScreenshot("render_textures_reopened_x11.png", 0, 0, 640, 480);
  EXPECT_EQ(error, "");
  vadurov_ReleaseTexture(kept);
  vadurov_ReleaseTexture(plain);
}
}  // namespace
