// The renderer over a block of its own with the fake GL, the picture library
// over a work area of its own, and a chosen capability set, for the texture
// tests.
#pragma once
#include <cstring>
#include <vector>

#include "picture/picture.h"
#include "platform/gl/gl_loader.h"
#include "platform/gl/gl_values.h"
#include "render/texture/texture_internal.h"
#include "tests/render/render_fixture.h"

class TextureFixture : public RenderFixture {
 protected:
  // n records, u units, `extra` bytes past the tables (65536 or more gives a
  // spare area); path level 1 with `driverUnits` GL units; DXT and paletted
  // textures as asked.
  void StartTextures(uint32_t n = 8, uint32_t u = 4, uint32_t extra = 0, bool dxt = false, bool paletted = false,
                     int driverUnits = 4, int level = 1, uint32_t meshes = 0) {
    gl.extensions = "GL_ARB_multitexture GL_EXT_compiled_vertex_array GL_EXT_texture3D";
    if (dxt) gl.extensions += " GL_ARB_texture_compression GL_EXT_texture_compression_s3tc";
    if (paletted) gl.extensions += " GL_EXT_paletted_texture";
    gl.integers[VR_GL_MAX_TEXTURE_SIZE] = 2048;
    gl.integers[VR_GL_MAX_3D_TEXTURE_SIZE] = 64;
    gl.integers[VR_GL_MAX_TEXTURE_UNITS_ARB] = driverUnits;
    Start(n, u, extra, 0, meshes);
    vrInitGLExtEntryPoints();
    vrInitGLVertexProgramARB();
    testing::internal::CaptureStdout();
    vadurov_QueryCaps();
    testing::internal::GetCapturedStdout();
    g_vadurov.pathLevel = level;
    StartPictures();
    gl.clear();
  }
  void StartPictures(uint32_t side = 1024) {
    picSettings s = {};
    s.width = side;
    s.height = side;
    s.bytesPerPixel = 4;
    ASSERT_EQ(picGetBufferSize(&s), 1);
    pictureMemory.assign(s.bufferSize, 0);
    s.memory = pictureMemory.data();
    ASSERT_EQ(picInit(&s), 1);
  }
  const vadurov_TextureRecord& Rec(int n) { return *vadurov_TextureRecordAt(n); }
  // A 32-bit texture of w x h filled with one colour.
  int Create32(const char* name, int w, int h, uint32_t colour, int keep = 0, uint32_t kind = 0) {
    std::vector<uint32_t> px(size_t(w) * h, colour);
    return vadurov_CreateTexture(px.data(), w, h, 8, name, 0, 0, 0, 0, kind, 1, nullptr, keep);
  }
  // The words of the last texture image the fake received.
  std::vector<uint32_t> LastWords() const {
    std::vector<uint32_t> w(gl.lastTexData.size() / 4);
    if (!w.empty()) std::memcpy(w.data(), gl.lastTexData.data(), w.size() * 4);
    return w;
  }
  std::vector<uint8_t> pictureMemory;
};
