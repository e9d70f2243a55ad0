// The screen set-up against Mesa under a real X server. Each case runs in a
// child process of its own, because Mesa reads MESA_EXTENSION_OVERRIDE once
// per process; the child reports its findings as lines on a pipe.
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gl/gl_loader.h"
#include "platform/gl/gl_table.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/x11/x11_backend.h"
#include "render/vadurov.h"
#include "tests/support/child_run.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_child_suite.h"
#include "tests/support/x11_gl_fixture.h"

namespace {

// The renderer started and a 640 x 480 window opened through it, with what
// the set-up printed kept in a file the child reads back.
bool OpenScreen(FILE* out, std::vector<uint8_t>* block) {
  if (!X11GlStartWindowLayer()) {
    std::fprintf(out, "opened no-display\n");
    return false;
  }
  X11GlOptions options;
  options.textureHandles = 16;
  options.blockPadding = 0;
  char path[] = "/tmp/render_x11_XXXXXX";
  int fd = mkstemp(path);
  fflush(stdout);
  int saved = dup(1);
  dup2(fd, 1);
  X11GlStartRenderer(options, block);
  int ok = vadurov_SetScreen(640, 480, 24, 0, 0);
  fflush(stdout);
  dup2(saved, 1);
  close(saved);
  std::string printed;
  lseek(fd, 0, SEEK_SET);
  char buffer[1024];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) printed.append(buffer, static_cast<size_t>(n));
  close(fd);
  unlink(path);
  std::fprintf(out, "opened %d\n", ok);
  std::fprintf(out, "arb %d\n", printed.find("\nOPENGLARB") != std::string::npos ? 1 : 0);
  std::fprintf(out, "level %d\n", vadurov_GetPathLevel());
  std::fprintf(out, "description %s\n", vadurov_CapsRecord()->description);
  std::fprintf(out, "units %u\n", (vadurov_CapsRecord()->wordA >> VADUROV_CAPS_A_UNITS_SHIFT) & 7);
  std::fprintf(out, "software %d\n", vadurov_IsSoftwareRenderer());
  // What the context advertises, for the level the set-up should choose.
  int lists = vrGLExtSupported("GL_EXT_compiled_vertex_array") && vrGLExtSupported("GL_ARB_multitexture");
  int buffers = vrGLExtSupported("GL_ARB_texture_compression") && vrGLExtSupported("GL_ARB_vertex_buffer_object");
  std::fprintf(out, "expected %d\n", !lists ? 0 : buffers ? 4 : 1);
  return ok == 1;
}

class ScreenX11 : public X11ChildSuite {};

TEST_F(ScreenX11, OpensTheWindowClearsAndShowsIt) {
  auto found = RunInChild("", [](FILE* out) {
    std::vector<uint8_t> block;
    if (!OpenScreen(out, &block)) return;
    glfwSetWindowTitle("render screen test");
    vadurov_SetClearColor(1.0f, 0.25f, 0.5f, 0.75f);
    vadurov_Clear(VADUROV_CLEAR_COLOUR | VADUROV_CLEAR_DEPTH);
    int v[4];
    vadurov_GetViewport(v);
    std::fprintf(out, "viewport %d %d %d %d\n", v[0], v[1], v[2], v[3]);
    // A second colour through the scissor state over the middle quarter.
    vadurov_EnableState(VADUROV_STATE_SCISSOR);
    vadurov_SetViewport(160, 120, 320, 240);
    vadurov_SetClearColorPacked(0xFFFF8000u);
    vadurov_Clear(VADUROV_CLEAR_COLOUR);
    vadurov_DisableState(VADUROV_STATE_SCISSOR);
    vadurov_GetViewport(v);
    std::fprintf(out, "inner %d %d %d %d\n", v[0], v[1], v[2], v[3]);
    vrGL.glFinish();
    vrGL.glReadBuffer(VR_GL_BACK);
    const int at[6][2] = {{0, 0}, {639, 0}, {0, 479}, {639, 479}, {159, 240}, {320, 240}};
    for (const auto& p : at) {
      vrPixel px = vrReadPixel(p[0], p[1]);
      std::fprintf(out, "pixel%d,%d %d %d %d\n", p[0], p[1], px.r, px.g, px.b);
    }
    std::string error = vrWriteScreenshot("render_screen_x11.png", 0, 0, 640, 480);
    std::fprintf(out, "screenshot %s\n", error.empty() ? "written" : error.c_str());
    vadurov_SwapBuffers(1);
    glfwTerminate();
  });
  ASSERT_EQ(found["opened"], "1") << "child exit " << found["exit"];
  // llvmpipe is no software renderer by its name: buffer objects give level 4.
  EXPECT_EQ(found["software"], "0");
  EXPECT_EQ(found["arb"], "1");
  EXPECT_EQ(found["level"], "4");
  EXPECT_EQ(found["description"].rfind("REF GL 1.2: -", 0), 0u) << found["description"];
  auto rgb = [&](const char* p) {
    std::istringstream in(found[p]);
    std::vector<int> c(3, -1);
    in >> c[0] >> c[1] >> c[2];
    return c;
  };
  // Corners and the column left of the inner rectangle keep the first colour
  // (0.25, 0.5, 0.75 of 255, within one step); the centre has the second.
  for (const char* p : {"pixel0,0", "pixel639,0", "pixel0,479", "pixel639,479", "pixel159,240"}) {
    std::vector<int> c = rgb(p);
    EXPECT_NEAR(c[0], 64, 1) << p;
    EXPECT_NEAR(c[1], 128, 1) << p;
    EXPECT_NEAR(c[2], 191, 1) << p;
  }
  EXPECT_EQ(rgb("pixel320,240"), (std::vector<int>{255, 128, 0}));
  EXPECT_EQ(found["viewport"], "0 0 640 480");
  EXPECT_EQ(found["inner"], "160 120 320 240");
  EXPECT_EQ(found["screenshot"], "written");
}

// On a real frame buffer: the glow mode with no tile textures keeps the
// image at both ends of the frame; capture only leaves the colour buffer
// black, with the clear colour as it was.
TEST_F(ScreenX11, CaptureOnlyStartsBlackAndGlowWithoutTilesKeepsTheImage) {
  auto found = RunInChild("", [](FILE* out) {
    std::vector<uint8_t> block;
    if (!OpenScreen(out, &block)) return;
    vadurov_SetClearColorPacked(0xFFFF8000u);
    vadurov_Clear(VADUROV_CLEAR_COLOUR);
    const uint32_t packed = vadurov_GetClearColorPacked();
    vrGL.glReadBuffer(VR_GL_BACK);
    auto report = [out](const char* key) {
      vrGL.glFinish();
      vrPixel px = vrReadPixel(320, 240);
      std::fprintf(out, "%s %d %d %d\n", key, px.r, px.g, px.b);
    };
    vadurov_BeginFrame(VADUROV_EFFECT_GLOW);
    report("glow-begin");
    vadurov_EndFrame();
    report("glow-end");
    vadurov_BeginFrame(VADUROV_EFFECT_CAPTURE);
    report("capture");
    vadurov_EndFrame();
    std::fprintf(out, "clear-kept %d\n", vadurov_GetClearColorPacked() == packed ? 1 : 0);
    glfwTerminate();
  });
  ASSERT_EQ(found["opened"], "1") << "child exit " << found["exit"];
  EXPECT_EQ(found["glow-begin"], "255 128 0");
  EXPECT_EQ(found["glow-end"], "255 128 0");
  EXPECT_EQ(found["capture"], "0 0 0");
  EXPECT_EQ(found["clear-kept"], "1");
}

TEST_F(ScreenX11, PathLevelFollowsTheAdvertisedExtensions) {
  // Mesa 22 refuses to take these two out of its list ("cannot be
  // disabled") and then advertises none of its always-on extensions, the
  // compiled vertex arrays and multitexture among them: both overrides give
  // level 0 here. The level is checked against what the context advertises,
  // and the description and unit count against the level.
  for (const char* override : {"-GL_ARB_vertex_buffer_object",
                               "-GL_ARB_vertex_buffer_object -GL_EXT_compiled_vertex_array"}) {
    auto found = RunInChild(override, [](FILE* out) {
      std::vector<uint8_t> block;
      OpenScreen(out, &block);
      glfwTerminate();
    });
    ASSERT_EQ(found["opened"], "1") << override << ", child exit " << found["exit"];
    EXPECT_EQ(found["level"], found["expected"]) << override;
    EXPECT_EQ(found["arb"], found["level"] == "4" ? "1" : "0") << override;
    if (found["level"] == "0") {
      EXPECT_EQ(found["description"].rfind("REF GL 1.1: -", 0), 0u) << found["description"];
      EXPECT_EQ(found["units"], "0");
    } else if (found["level"] == "1") {
      EXPECT_EQ(found["description"].rfind("REF GL 1.2: -", 0), 0u) << found["description"];
      EXPECT_EQ(found["units"], "7");
    }
    std::printf("%s: level %s, %s\n", override, found["level"].c_str(), found["description"].c_str());
  }
}

}  // namespace
