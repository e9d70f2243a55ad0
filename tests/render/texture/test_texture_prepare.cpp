// A picture decoded ahead of its load (vadurov_PrepareTexture) on the fake
// GL: the load that takes it uploads what a fresh load uploads, and only a
// plain load at the picture's own size takes it, while the picture library's
// buffers have not been handed out since. The file is copied to a scratch path and removed once
// prepared, so a load that reads the file again fails and shows it.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/render/texture/texture_fixture.h"

namespace {
const std::string kBmp24 = std::string(VIVAR_SOURCE_DIR) + "/tests/render/texture/fixtures/quads_64x64.bmp";

class TexturePrepare : public TextureFixture {
 public:
  // The fixture copied to a scratch file of this process.
  std::string Scratch() {
    const std::string path = "/tmp/vivar_prepare_" + std::to_string(getpid()) + ".bmp";
    std::ifstream in(kBmp24, std::ios::binary);
    std::ofstream out(path, std::ios::binary);
    out << in.rdbuf();
    return path;
  }
  struct Upload {
    std::vector<uint32_t> words;
    uint32_t format, bits, width, height, flags;
  };
  Upload Loaded(int n) {
    const vadurov_TextureRecord& r = Rec(n);
    return {LastWords(), r.desc.format, r.desc.bits, r.desc.width, r.desc.height, r.desc.flags};
  }
  void TearDown() override {
    vadurov_DropPreparedTexture();
    TextureFixture::TearDown();
  }
};

void ExpectSame(const TexturePrepare::Upload& a, const TexturePrepare::Upload& b) {
  EXPECT_EQ(a.words, b.words);
  EXPECT_EQ(a.format, b.format);
  EXPECT_EQ(a.bits, b.bits);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.flags, b.flags);
}

TEST_F(TexturePrepare, TakenLoadUploadsWhatAFreshLoadDoes) {
  StartTextures();
  const int fresh = vadurov_LoadTexture(kBmp24.c_str(), 0, 0, 0, 0, 0, 0);
  ASSERT_GE(fresh, 0);
  const Upload expected = Loaded(fresh);
  ASSERT_EQ(expected.words.size(), 64u * 64u);
  vadurov_ReleaseTexture(fresh);

  const std::string path = Scratch();
  ASSERT_EQ(vadurov_PrepareTexture(path.c_str()), 1);
  std::remove(path.c_str());
  const int taken = vadurov_LoadTexture(path.c_str(), 0, 0, 0, 0, 0, 0);
  ASSERT_GE(taken, 0) << "the file was read again";
  ExpectSame(Loaded(taken), expected);
  // Taken once: the next load of the path reads the (removed) file.
  vadurov_ReleaseTexture(taken);
  EXPECT_EQ(vadurov_LoadTexture(path.c_str(), 0, 0, 0, 0, 0, 0), -1);
}

TEST_F(TexturePrepare, OnlyAPlainLoadAtItsOwnSizeWithThePictureStillThereTakesIt) {
  const struct {
    const char* what;
    uint32_t kind;
    int maxSize;     // the driver's texture limit
    bool otherPath;  // another picture file loaded in between
    bool created;    // a texture made from pixels in between
  } cases[] = {
      {"alpha kind", VADUROV_KIND_ALPHA, 2048, false, false},
      {"capped below the picture's size", 0, 32, false, false},
      {"another picture file loaded first", 0, 2048, true, false},
      {"a texture made from pixels first", 0, 2048, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartTextures();
    if (c.maxSize != 2048) {
      gl.integers[VR_GL_MAX_TEXTURE_SIZE] = c.maxSize;
      testing::internal::CaptureStdout();
      vadurov_QueryCaps();
      testing::internal::GetCapturedStdout();
    }
    const std::string path = Scratch();
    ASSERT_EQ(vadurov_PrepareTexture(path.c_str()), 1);
    std::remove(path.c_str());
    if (c.otherPath) EXPECT_GE(vadurov_LoadTexture(kBmp24.c_str(), 0, 0, 0, 0, 0, 0), 0);
    if (c.created) EXPECT_GE(Create32("other.tga", 64, 64, 0x80FF00FFu), 0);
    // Not taken: the removed file is read and the load fails; the
    // preparation is forgotten all the same.
    EXPECT_EQ(vadurov_LoadTexture(path.c_str(), 0, 0, 0, 0, c.kind, 0), -1);
    EXPECT_EQ(vadurov_LoadTexture(path.c_str(), 0, 0, 0, 0, 0, 0), -1);
  }
}

TEST_F(TexturePrepare, RefusedWithoutAReadablePicture) {
  StartTextures();
  EXPECT_EQ(vadurov_PrepareTexture(nullptr), 0);
  EXPECT_EQ(vadurov_PrepareTexture("/no/such/picture.bmp"), 0);
  EXPECT_EQ(vadurov_PrepareTexture(std::string(VADUROV_PREPARED_PATH_MAX, 'a').c_str()), 0);
  // A failed preparation drops the one held before.
  const std::string path = Scratch();
  ASSERT_EQ(vadurov_PrepareTexture(path.c_str()), 1);
  std::remove(path.c_str());
  EXPECT_EQ(vadurov_PrepareTexture("/no/such/picture.bmp"), 0);
  EXPECT_EQ(vadurov_LoadTexture(path.c_str(), 0, 0, 0, 0, 0, 0), -1);
}
}  // namespace
