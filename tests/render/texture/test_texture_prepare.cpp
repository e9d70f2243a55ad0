// A picture decoded ahead of its load (vadurov_PrepareTexture) on the fake
// GL: the load that takes it uploads what a fresh load uploads, and only a
// plain load at the picture's own size takes it, while the picture library's
// buffers have not been handed out since. The file is copied to a scratch path and removed once
// prepared, so a load that reads the file again fails and shows it.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/window/glfw_null_backend.h"
#include "render/screen/screen.h"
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

// A 24-bit picture of w x h with no magenta: texel (x, y) is
// (4x, 8y, 128), written bottom row first as the format has it.
std::string GradientBmp(int w, int h) {
  const std::string path = "/tmp/vivar_backdrop_" + std::to_string(getpid()) + ".bmp";
  const int row = (w * 3 + 3) & ~3;
  const uint32_t size = 54u + static_cast<uint32_t>(row * h);
  std::vector<uint8_t> b(size, 0);
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put(2, size, 4), put(10, 54, 4), put(14, 40, 4), put(18, static_cast<uint32_t>(w), 4);
  put(22, static_cast<uint32_t>(h), 4), put(26, 1, 2), put(28, 24, 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &b[54 + static_cast<size_t>(h - 1 - y) * row + static_cast<size_t>(x) * 3];
      p[0] = 128, p[1] = static_cast<uint8_t>(8 * y), p[2] = static_cast<uint8_t>(4 * x);
    }
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(size));
  return path;
}

// The windows opened while the picture is prepared show it until their first
// frame: the prepared words themselves (the top row first), the asked part.
// Its load, or the picture library's buffers handed out, ends that; a
// picture holding magenta (drawn black once keyed) is not shown.
TEST_F(TexturePrepare, WindowsOpenedWhilePreparedShowItAsBackdrop) {
  glfw_NullBackend window;
  glfw_SetBackend(&window);
  ASSERT_EQ(glfwInit(), 1);
  auto open = [&] {
    testing::internal::CaptureStdout();
    const int ok = vadurov_SetScreen(320, 240, 24, 0, 0);
    testing::internal::GetCapturedStdout();
    return ok;
  };
  for (bool handedOut : {false, true}) {
    SCOPED_TRACE(handedOut ? "buffers handed out" : "taken by its load");
    StartTextures();
    const std::string path = GradientBmp(64, 32);
    EXPECT_EQ(vadurov_ShowPreparedOnOpen(path.c_str(), 0, 0, 0.75f, 1), 0) << "nothing prepared";
    ASSERT_EQ(vadurov_PrepareTexture(path.c_str()), 1);
    EXPECT_EQ(vadurov_ShowPreparedOnOpen(kBmp24.c_str(), 0, 0, 0.75f, 1), 0) << "another path";
    ASSERT_EQ(open(), 1);
    EXPECT_EQ(window.lastConfig.backdrop, nullptr) << "not asked";
    ASSERT_EQ(vadurov_ShowPreparedOnOpen(path.c_str(), 0, 0.25f, 0.75f, 1), 1);
    std::vector<uint32_t> shown;
    for (int reopen = 0; reopen < 2; ++reopen) {
      ASSERT_EQ(open(), 1);
      const GLFWbackdrop* b = window.lastConfig.backdrop;
      ASSERT_NE(b, nullptr);
      ASSERT_EQ(b->width, 64);
      ASSERT_EQ(b->height, 32);
      EXPECT_EQ(std::vector<float>({b->s0, b->t0, b->s1, b->t1}), std::vector<float>({0, 0.25f, 0.75f, 1}));
      EXPECT_EQ(b->pixels[0] & 0xFFFFFFu, 0x000080u);
      EXPECT_EQ(b->pixels[31 * 64 + 63] & 0xFFFFFFu, 0xFCF880u);
      shown.assign(b->pixels, b->pixels + 64 * 32);
    }
    if (handedOut) {
      EXPECT_GE(Create32("other.tga", 8, 8, 0xFF00FF00u), 0);
    } else {
      std::remove(path.c_str());
      const int taken = vadurov_LoadTexture(path.c_str(), 0, 0, 0, 0, 0, 0);
      ASSERT_GE(taken, 0);
      EXPECT_EQ(LastWords(), shown) << "the window showed the words the load uploads";
    }
    ASSERT_EQ(open(), 1);
    EXPECT_EQ(window.lastConfig.backdrop, nullptr);
    std::remove(path.c_str());
  }
  // Magenta in the picture: not shown.
  StartTextures();
  ASSERT_EQ(vadurov_PrepareTexture(kBmp24.c_str()), 1);
  EXPECT_EQ(vadurov_ShowPreparedOnOpen(kBmp24.c_str(), 0, 0, 1, 1), 0);
  ASSERT_EQ(open(), 1);
  EXPECT_EQ(window.lastConfig.backdrop, nullptr);
  glfwTerminate();
  glfw_SetBackend(nullptr);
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
