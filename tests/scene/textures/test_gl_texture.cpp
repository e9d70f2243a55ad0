// GL texture resources: blank textures, keyword codes, pictures of every
// pixel size, a texture the renderer already holds, JPEG colour with a TGA
// alpha, and the texture manager's sharing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/params/param.h"
#include "scene/resources/resource_managers.h"
#include "scene/textures/gl_texture.h"
#include "tests/scene/scene_files.h"

namespace {

// Get passes the name and a parameter string to the device and returns a texture that holds a
// reference for the caller, so a test releases it once for every Get. The parameters live only for
// the call.
class GLTextures : public SceneFiles {
 protected:
  zov_cTextureMgr* Manager() { return static_cast<zov_cTextureMgr*>(Device()->GetManager(ZOV_PLACE_TEXTURES)); }
  zov_cGLTexture* Get(const std::string& name, const char* params = "") {
    core_cParam p(params);
    return Device()->GetTexture(name.c_str(), &p);
  }
};

// The byte wraps: x 16 gives 256, stored as 0, so columns 16 apart carry the same values. Swapping
// x and y still shows, as (1,0) is 16 and (0,1) is 1.
uint8_t AlphaPattern(int x, int y) { return uint8_t(x * 16 + y); }

TEST_F(GLTextures, BlankTexturesArePowersOfTwoNamedInTurn) {
  // The count is static and may already have moved on, so the expected names start from its
  // present value instead of from zero.
  uint32_t first = zov_cGLTexture::BlankCount();
  zov_cGLTexture* a = Get("Target", "Create=1 Width=600 Height=300");
  ASSERT_GE(a->GetTextureNumber(), 0);
  // Sizes that are not powers of two go up to the next one: 600 to 1024 and 300 to 512.
  EXPECT_EQ(a->GetWidth(), 1024);
  EXPECT_EQ(a->GetHeight(), 512);
  EXPECT_EQ(a->GetStoredWidth(), 1024);
  EXPECT_EQ(a->GetStoredHeight(), 512);
  char name[16];
  std::snprintf(name, sizeof name, "Tex%03u", first);
  EXPECT_STREQ(Rec(a->GetTextureNumber()).name, name);
  zov_cGLTexture* b = Get("Other", "Create=1 Width=32 Height=32");
  std::snprintf(name, sizeof name, "Tex%03u", first + 1);
  EXPECT_STREQ(Rec(b->GetTextureNumber()).name, name);
  // Both fields start at 7 so that the checks below prove Describe wrote them, the zero word
  // included.
  zov_TextureDescription d = {7, 7};
  EXPECT_TRUE(b->Describe(&d));
  EXPECT_EQ(d.number, b->GetTextureNumber());
  EXPECT_EQ(d.word, 0u);
  // The number is kept because the texture must not be read after its last release; the renderer's
  // record is then looked up by number.
  int n = a->GetTextureNumber();
  a->Release();
  EXPECT_FALSE(Rec(n).desc.flags & VADUROV_TEX_IN_USE);
  b->Release();
  EXPECT_EQ(Manager()->GetList(), nullptr);
}

TEST_F(GLTextures, KeywordCodesAndWrapping) {
  core_cParam p("Type=1D Filter=LINEAR Pixel=BGRA Intensity=ALPHA Colour=RGB");
  auto* t = static_cast<zov_cGLTexture*>(Manager()->Wrap("wrapped", 5, &p));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetCode(ZOV_TEX_TYPE), 0);
  EXPECT_EQ(t->GetCode(ZOV_TEX_FILTER), 1);
  EXPECT_EQ(t->GetCode(ZOV_TEX_PIXEL), -1);  // an unknown value
  EXPECT_EQ(t->GetCode(ZOV_TEX_INTENSITY), 1);
  EXPECT_EQ(t->GetTextureNumber(), -1);  // wrapping loads nothing
  // A name already listed gives back the same object with one more reference, hence the two
  // releases of t at the end.
  EXPECT_EQ(Manager()->Wrap("wrapped", 0, nullptr), t);
  EXPECT_EQ(t->GetReferences(), 2);
  core_cParam none("");
  auto* d = static_cast<zov_cGLTexture*>(Manager()->Wrap("defaults", 0, &none));
  // A keyword left out gives code 0, unlike an unknown value, which gives -1.
  EXPECT_EQ(d->GetCode(ZOV_TEX_INTENSITY), 0);
  d->Release();
  t->Release();
  t->Release();
  EXPECT_EQ(Manager()->GetList(), nullptr);
}

TEST_F(GLTextures, TwentyFourBitPicturesUploadLikeTheirThirtyTwoBitTwins) {
  Write("rgb.tga", scenefiles::Tga(16, 8, 24));
  Write("rgba.tga", scenefiles::Tga(16, 8, 32));
  zov_cGLTexture* a = Get(Path("rgba.tga"));
  ASSERT_GE(a->GetTextureNumber(), 0);
  // Copied, since the next upload replaces lastTexData.
  std::vector<unsigned char> twin = gl.lastTexData;
  ASSERT_EQ(twin.size(), 32u * 32u * 4u);  // the renderer's smallest size
  zov_cGLTexture* b = Get(Path("rgb.tga"));
  ASSERT_GE(b->GetTextureNumber(), 0);
  // Different numbers show that the second picture had its own upload; otherwise the comparison
  // below could pass on the first one's data.
  EXPECT_NE(a->GetTextureNumber(), b->GetTextureNumber());
  EXPECT_EQ(b->GetWidth(), 16);
  EXPECT_EQ(b->GetHeight(), 8);
  EXPECT_EQ(gl.lastTexData, twin);
  a->Release();
  b->Release();
}

TEST_F(GLTextures, AnAlreadyHeldTextureIsSharedWithItsNumber) {
  Write("held.tga", scenefiles::Tga(8, 8, 32));
  int n = Create32("held.tga", 8, 8, 0xFF00FF00u);
  ASSERT_GE(n, 0);
  ASSERT_EQ(Rec(n).references, 1);
  zov_cGLTexture* t = Get(Path("held.tga"));
  EXPECT_EQ(t->GetTextureNumber(), n);
  EXPECT_EQ(Rec(n).references, 2);
  EXPECT_EQ(t->GetWidth(), 8);
  t->Release();
  EXPECT_EQ(Rec(n).references, 1);
  // Gives back the reference taken by Create32, which the texture's own release leaves in place.
  vadurov_ReleaseTexture(n);
}

TEST_F(GLTextures, MissingPictureHasNoTextureAndIsReported) {
  zov_cGLTexture* t = Get(Path("absent.png"));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetTextureNumber(), -1);
  EXPECT_EQ(t->GetWidth(), 0);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_NE(Reports()[0].find("(zov_cGLTexture) Buffer de texture sature!"), std::string::npos);
  // Listed: asked again, it is not loaded again.
  EXPECT_EQ(Get(Path("absent.png")), t);
  EXPECT_EQ(Reports().size(), 1u);
  t->Release();
  t->Release();
}

TEST_F(GLTextures, JpegTakesItsAlphaFromTheTgaBesideIt) {
  // One JPEG under three names, so that only the TGA beside it differs: matching, absent, or 16
  // wide instead of 32.
  const std::string jpeg = std::string(VIVAR_SOURCE_DIR) + "/tests/picture/fixtures/q75_420_32x32.jpg";
  std::filesystem::copy_file(jpeg, Path("photo.jpg"));
  std::filesystem::copy_file(jpeg, Path("bare.jpg"));
  std::filesystem::copy_file(jpeg, Path("small.jpg"));
  Write("photo.tga", scenefiles::Tga(32, 32, 8, scenefiles::Texel, AlphaPattern));
  Write("small.tga", scenefiles::Tga(16, 32, 8, scenefiles::Texel, AlphaPattern));

  zov_cGLTexture* t = Get(Path("photo.jpg"));
  ASSERT_GE(t->GetTextureNumber(), 0);
  EXPECT_EQ(t->GetWidth(), 32);
  // A reference, not a copy: it must be read before the next texture is loaded.
  const std::vector<unsigned char>& up = gl.lastTexData;
  ASSERT_EQ(up.size(), 32u * 32u * 4u);
  int coloured = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Four bytes per texel, alpha last: (3,2) starts at (2 * 32 + 3) * 4 = 268, and its alpha at
      // 271 is 3 * 16 + 2 = 50.
      const unsigned char* texel = &up[size_t(y * 32 + x) * 4];
      ASSERT_EQ(texel[3], AlphaPattern(x, y)) << x << "," << y;
      if (texel[0] || texel[1] || texel[2]) ++coloured;
    }
  }
  EXPECT_GT(coloured, 500);  // the JPEG's colours stayed
  // Without a TGA: no texture, nothing said; with one of another size:
  // refused, said.
  zov_cGLTexture* bare = Get(Path("bare.jpg"));
  EXPECT_EQ(bare->GetTextureNumber(), -1);
  EXPECT_TRUE(Reports().empty());
  zov_cGLTexture* small = Get(Path("small.jpg"));
  EXPECT_EQ(small->GetTextureNumber(), -1);
  // The list was still empty after the bare JPEG, so this one report comes from the size mismatch.
  EXPECT_EQ(Reports().size(), 1u);
  t->Release();
  bare->Release();
  small->Release();
}

TEST_F(GLTextures, FormatCodesByPictureFormat) {
  // Indexed by picture format, 0 to 13. Codes may repeat: formats 0 and 1 share 0, and 6 and 7
  // share 8. The numbers just outside either end give -1.
  const int expected[14] = {0, 0, 2, 3, 5, 6, 8, 8, 18, 19, 15, 16, 17, 20};
  for (int f = 0; f < 14; ++f) EXPECT_EQ(zov_cGLTexture::FormatCode(f), expected[f]) << f;
  EXPECT_EQ(zov_cGLTexture::FormatCode(14), -1);
  EXPECT_EQ(zov_cGLTexture::FormatCode(-1), -1);
}

}  // namespace
