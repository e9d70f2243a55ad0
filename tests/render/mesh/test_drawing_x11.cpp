// The drawing front, the draw routines and frame begin and end against Mesa
// under a real X server: pixels read back at known places, screenshots
// written for a person to look at. Each case runs in a child process of its
// own (Mesa reads MESA_EXTENSION_OVERRIDE once per process) and reports
// "key value" lines on a pipe.
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gl/gl_loader.h"
#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/x11/x11_backend.h"
#include "render/draw/draw_tables.h"
#include "render/texture/texture.h"
#include "render/render_internal.h"
#include "render/texture/texture_record.h"
#include "render/vadurov.h"
#include "tests/support/child_run.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_child_suite.h"
#include "tests/support/x11_gl_fixture.h"

namespace {

typedef std::map<std::string, std::string> Found;

const int kWidth = 640, kHeight = 480;

// The renderer started over a block of 32 textures, 2 units and 4 meshes, a
// 640 x 480 window opened, and a 2D view over it.
bool OpenScreen(FILE* out, std::vector<uint8_t>* block) {
  if (!X11GlStartWindowLayer()) {
    std::fprintf(out, "opened no-display\n");
    return false;
  }
  X11GlOptions options;
  options.displayLists2D = 4;
  options.blockPadding = 64;
  fflush(stdout);
  int saved = dup(1);
  int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  X11GlStartRenderer(options, block);
  int ok = vadurov_SetScreen(kWidth, kHeight, 24, 0, 0);
  fflush(stdout);
  dup2(saved, 1);
  close(saved);
  close(null);
  std::fprintf(out, "opened %d\n", ok);
  std::fprintf(out, "level %d\n", vadurov_GetPathLevel());
  vadurov_SetClearColor(1.0f, 0, 0, 0);
  vadurov_Clear(VADUROV_CLEAR_COLOUR | VADUROV_CLEAR_DEPTH);
  vadurov_SetOrtho2D(0, kWidth, 0, kHeight, -1, 1, 0);
  return ok == 1;
}

// A texture record over a GL texture of w x h pixels of one colour.
int MakeTexture(int n, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = r, pixels[i + 1] = g, pixels[i + 2] = b, pixels[i + 3] = 255;
  GLuint name = 0;
  vrGL.glGenTextures(1, &name);
  vrGL.glBindTexture(VR_GL_TEXTURE_2D, name);
  vrGL.glTexParameteri(VR_GL_TEXTURE_2D, VR_GL_TEXTURE_MIN_FILTER, VR_GL_NEAREST);
  vrGL.glTexParameteri(VR_GL_TEXTURE_2D, VR_GL_TEXTURE_MAG_FILTER, VR_GL_NEAREST);
  vrGL.glTexImage2D(VR_GL_TEXTURE_2D, 0, VR_GL_RGBA, w, h, 0, VR_GL_RGBA, VR_GL_UNSIGNED_BYTE, pixels.data());
  auto* rec = reinterpret_cast<vadurov_TextureRecord*>(g_vadurov.tables.textures) + n;
  rec->desc.format = 8;
  rec->desc.width = static_cast<uint16_t>(w);
  rec->desc.height = static_cast<uint16_t>(h);
  rec->glName = name;
  rec->references = 1;
  return n;
}

void Pixel(FILE* out, const char* key, int x, int y) {
  vrPixel p = vrReadPixel(x, y);
  std::fprintf(out, "%s %d %d %d\n", key, p.r, p.g, p.b);
}

void Finish(FILE* out, const char* shot) {
  vrGL.glFinish();
  vrGL.glReadBuffer(VR_GL_BACK);
  if (shot) {
    std::string error = vrWriteScreenshot(shot, 0, 0, kWidth, kHeight);
    std::fprintf(out, "screenshot %s\n", error.empty() ? "written" : error.c_str());
  }
}

// A static packed mesh of two triangles (kind 2) with a colour per corner,
// recorded and uploaded as the layer clusters do, drawn with vertex path 3.
void DrawPackedMesh(FILE* out, int forcedLevel) {
  if (forcedLevel >= 0) {
    g_vadurov.pathLevel = forcedLevel;
    vadurov_FillDrawTables();
  }
  std::fprintf(out, "drawn-level %d\n", vadurov_GetPathLevel());
  static vadurov_PackedVertex memory[6];
  int m = vadurov_BeginMesh(memory, 6, 1);
  const float corners[6][2] = {{100, 100}, {540, 100}, {100, 380}, {540, 100}, {540, 380}, {100, 380}};
  const uint8_t colours[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 255, 0}, {255, 255, 255}, {0, 0, 255}};
  for (int i = 0; i < 6; ++i) {
    vadurov_Color4ub(255, colours[i][0], colours[i][1], colours[i][2]);
    vadurov_Vertex3f(corners[i][0], corners[i][1], 0);
  }
  vadurov_EndMesh();
  vadurov_UploadVertexBuffer(m, memory);
  std::fprintf(out, "resident %d\n", (vadurov_MeshDescAt(m)->flags & VADUROV_DESC_RESIDENT) ? 1 : 0);
  vadurov_DrawMesh(m, 0, 6, 2, nullptr);
  Finish(out, forcedLevel == 1 ? "render_mesh_level1_x11.png" : nullptr);
  const int at[6][2] = {{101, 101}, {538, 101}, {101, 378}, {538, 378}, {320, 240}, {50, 50}};
  for (int i = 0; i < 6; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "p%d,%d", at[i][0], at[i][1]);
    Pixel(out, key, at[i][0], at[i][1]);
  }
}

std::vector<int> Rgb(Found& f, const std::string& key) {
  std::istringstream in(f[key]);
  std::vector<int> c(3, -1);
  in >> c[0] >> c[1] >> c[2];
  return c;
}

class DrawingX11 : public X11ChildSuite {};

TEST_F(DrawingX11, PackedMeshGivesTheSamePixelsAtEveryPathLevel) {
  auto run = [](const std::string& override, int forced) {
    return RunInChild(override, [forced](FILE* out) {
      std::vector<uint8_t> block;
      if (OpenScreen(out, &block)) DrawPackedMesh(out, forced);
      glfwTerminate();
    });
  };
  Found four = run("", -1);
  ASSERT_EQ(four["opened"], "1") << "child exit " << four["exit"];
  EXPECT_EQ(four["drawn-level"], "4");
  EXPECT_EQ(four["resident"], "1");
  Found one = run("", 1);
  EXPECT_EQ(one["drawn-level"], "1");
  // Mesa takes out the buffer objects and what it cannot disable with them:
  // the set-up then chooses level 0.
  Found zero = run("-GL_ARB_vertex_buffer_object", -1);
  ASSERT_EQ(zero["opened"], "1");
  EXPECT_EQ(zero["resident"], "0");
  std::printf("levels drawn: %s, %s, %s\n", four["drawn-level"].c_str(), one["drawn-level"].c_str(),
              zero["drawn-level"].c_str());
  for (const char* key : {"p101,101", "p538,101", "p101,378", "p538,378", "p320,240", "p50,50"}) {
    EXPECT_EQ(Rgb(four, key), Rgb(one, key)) << key;
    EXPECT_EQ(Rgb(four, key), Rgb(zero, key)) << key;
  }
  // The corners carry their own colours; outside the mesh is the clear colour.
  EXPECT_GT(Rgb(four, "p101,101")[0], 240);
  EXPECT_GT(Rgb(four, "p538,378")[2], 240);
  EXPECT_EQ(Rgb(four, "p50,50"), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(one["screenshot"], "written");
}

TEST_F(DrawingX11, TwoTexturesModulatedThroughTheImmediateCalls) {
  Found f = RunInChild("", [](FILE* out) {
    std::vector<uint8_t> block;
    if (!OpenScreen(out, &block)) return;
    MakeTexture(0, 4, 4, 255, 128, 255);
    MakeTexture(1, 4, 4, 128, 255, 64);
    vadurov_BindTexture(0, 0, 0);
    vadurov_BindTexture(1, 1, 0);
    vadurov_SetTexEnv(0, 1);
    vadurov_SetTexEnv(1, 1);
    // The splash's way: a strip of four corners with a colour and both units.
    vadurov_Begin(3, nullptr);
    const float c[4][2] = {{200, 140}, {440, 140}, {200, 340}, {440, 340}};
    for (int i = 0; i < 4; ++i) {
      vadurov_Color4f(1.0f, 1.0f, 1.0f, 0.5f);
      vadurov_TexCoord2f(0, i & 1 ? 1.0f : 0.0f, i & 2 ? 1.0f : 0.0f);
      vadurov_TexCoord2f(1, i & 1 ? 1.0f : 0.0f, i & 2 ? 1.0f : 0.0f);
      vadurov_Vertex3f(c[i][0], c[i][1], 0);
    }
    vadurov_End();
    vadurov_BindTexture(0, -1, 0);
    // A second, plain coloured quad beside it.
    vadurov_Begin(3, nullptr);
    for (int i = 0; i < 4; ++i) {
      vadurov_Color4f(1.0f, 0.0f, 1.0f, 0.0f);
      vadurov_Vertex3f(20.0f + (i & 1 ? 100 : 0), 20.0f + (i & 2 ? 100 : 0), 0);
    }
    vadurov_End();
    Finish(out, "render_modulated_x11.png");
    Pixel(out, "inside", 320, 240);
    Pixel(out, "plain", 70, 70);
    Pixel(out, "outside", 600, 440);
  });
  ASSERT_EQ(f["opened"], "1") << "child exit " << f["exit"];
  // 255 x 128 x 255, 128 x 255 x 255, 255 x 64 x 128 (over 255 squared).
  std::vector<int> in = Rgb(f, "inside");
  EXPECT_NEAR(in[0], 128, 2);
  EXPECT_NEAR(in[1], 128, 2);
  EXPECT_NEAR(in[2], 32, 2);
  EXPECT_EQ(Rgb(f, "plain"), (std::vector<int>{0, 255, 0}));
  EXPECT_EQ(Rgb(f, "outside"), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(f["screenshot"], "written");
}

// A white quad in the middle of a black screen.
void WhiteQuad() {
  vadurov_Begin(3, nullptr);
  for (int i = 0; i < 4; ++i) {
    vadurov_Color4f(1, 1, 1, 1);
    vadurov_Vertex3f(i & 1 ? 400.0f : 240.0f, i & 2 ? 320.0f : 160.0f, 0);
  }
  vadurov_End();
}

TEST_F(DrawingX11, FrameBeginAndEndKeepTheFrameWithEmptyTilesAndGlowWithTiles) {
  Found f = RunInChild("", [](FILE* out) {
    std::vector<uint8_t> block;
    if (!OpenScreen(out, &block)) return;
    // The drawing device's road: the quad, then begin (3) and end again
    // within the frame, with the tile tables empty as the game leaves them.
    WhiteQuad();
    vadurov_BeginFrame(3);
    vadurov_EndFrame();
    Finish(out, nullptr);
    Pixel(out, "kept", 320, 240);
    // Tile textures of the test's own: the pass captures, clears and glows.
    int n = 0;
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 2; ++r)
        for (int t : {VADUROV_TILES_CAPTURE, VADUROV_TILES_SOURCE, VADUROV_TILES_RESULT})
          vadurov_SetEffectTile(t, c, r, MakeTexture(n++, 256, 256, 0, 0, 0));
    vadurov_SetEffectTile(VADUROV_TILES_EIGHTH, 0, 0, MakeTexture(n++, 256, 256, 0, 0, 0));
    vadurov_SetOrtho2D(0, kWidth, 0, kHeight, -1, 1, 0);
    vadurov_Clear(VADUROV_CLEAR_COLOUR);
    vadurov_BeginFrame(3);
    Finish(out, nullptr);
    Pixel(out, "cleared", 320, 240);
    vadurov_SetOrtho2D(0, kWidth, 0, kHeight, -1, 1, 0);
    WhiteQuad();
    Finish(out, "render_glow_before_x11.png");
    std::vector<uint8_t> before(static_cast<size_t>(kWidth) * kHeight * 4), after(before.size());
    vrGL.glReadPixels(0, 0, kWidth, kHeight, VR_GL_RGBA, VR_GL_UNSIGNED_BYTE, before.data());
    vadurov_EndFrame();
    Finish(out, nullptr);
    vrGL.glReadPixels(0, 0, kWidth, kHeight, VR_GL_RGBA, VR_GL_UNSIGNED_BYTE, after.data());
    std::string error = vrWriteScreenshot("render_glow_after_x11.png", 0, 0, kWidth, kHeight);
    std::fprintf(out, "glow-shot %s\n", error.empty() ? "written" : error.c_str());
    int changed = 0;
    for (size_t i = 0; i < before.size(); i += 4)
      if (std::memcmp(&before[i], &after[i], 3) != 0) ++changed;
    std::fprintf(out, "changed %d\n", changed);
    Pixel(out, "glow-centre", 320, 240);
    Pixel(out, "glow-edge", 236, 240);
    glfwTerminate();
  });
  ASSERT_EQ(f["opened"], "1") << "child exit " << f["exit"];
  EXPECT_EQ(Rgb(f, "kept"), (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(Rgb(f, "cleared"), (std::vector<int>{0, 0, 0}));
  EXPECT_GT(std::stoi(f["changed"]), 1000);
  std::printf("glow: %s pixels changed, centre %s, edge %s\n", f["changed"].c_str(), f["glow-centre"].c_str(),
              f["glow-edge"].c_str());
  EXPECT_EQ(f["screenshot"], "written");
  EXPECT_EQ(f["glow-shot"], "written");
}

}  // namespace
