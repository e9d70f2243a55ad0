// A real window over X11 and GLX: it opens at the asked size with a current
// GL context, input injected with XTest shows in the window layer, a close
// request ends it. Prints what the GL table reads of the context.
#include <gtest/gtest.h>
// X headers after the test framework's: they define None and Bool.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <GL/glx.h>
#include <time.h>

#include <cstdio>
#include <vector>

#include "platform/gl/gl_ext_names.h"
#include "platform/gl/gl_loader.h"
#include "platform/gl/gl_values.h"
#include "platform/window/glfw.h"
#include "platform/window/window_backdrop.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11/x11_gamma.h"
#include "platform/x11/x11_host.h"

namespace {

// Clears the current context's back buffer to (r, g, b) and reads back the
// pixel at (x, y): the context draws.
struct Rgba {
  unsigned char r, g, b, a;
};
Rgba ClearAndRead(float r, float g, float b, int x, int y) {
  vrGL.glClearColor(r, g, b, 1);
  vrGL.glClear(VR_GL_COLOR_BUFFER_BIT);
  unsigned char pixel[4] = {};
  vrGL.glReadPixels(x, y, 1, 1, VR_GL_RGBA, VR_GL_UNSIGNED_BYTE, pixel);
  return Rgba{pixel[0], pixel[1], pixel[2], pixel[3]};
}

void SleepMs(int ms) {
  timespec t = {0, ms * 1000000L};
  nanosleep(&t, nullptr);
}

// Polls the window layer until the condition holds (at most about 2 s).
template <typename F>
bool PollUntil(F condition) {
  for (int i = 0; i < 200; ++i) {
    glfwPollEvents();
    if (condition()) return true;
    SleepMs(10);
  }
  return false;
}

class X11WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    injector = XOpenDisplay(nullptr);
    if (!injector) GTEST_SKIP() << "no X display";
    glfw_SetBackend(glfw_X11Backend());
    ASSERT_EQ(glfwInit(), 1);
    vrLoadGLLibrary("opengl32.dll");
    ASSERT_EQ(glfwOpenWindow(640, 480, 8, 8, 8, 8, 24, 0, GLFW_WINDOW), 1);
    glfwSetWindowTitle("window test");
    window = glfw_X11Host()->Window();
  }
  void TearDown() override {
    if (!injector) return;
    glfwTerminate();
    glfw_SetBackend(nullptr);
    XCloseDisplay(injector);
  }
  // The window's client origin on the screen.
  void Origin(int* x, int* y) {
    Window child;
    XTranslateCoordinates(injector, window, DefaultRootWindow(injector), 0, 0, x, y, &child);
  }

  Display* injector = nullptr;
  unsigned long window = 0;
};

TEST_F(X11WindowTest, OpensWithAGLContext) {
  int w = 0, h = 0;
  glfwGetWindowSize(&w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(glfwGetWindowParam(GLFW_OPENED), 1);
  EXPECT_GE(glfwGetWindowParam(GLFW_RED_BITS), 8);
  EXPECT_GE(glfwGetWindowParam(GLFW_DEPTH_BITS), 16);

  const char* version = reinterpret_cast<const char*>(vrGL.glGetString(VR_GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(vrGL.glGetString(VR_GL_RENDERER));
  ASSERT_NE(version, nullptr);
  ASSERT_NE(renderer, nullptr);
  int major = 0, minor = 0, rev = 0;
  glfwGetGLVersion(&major, &minor, &rev);
  EXPECT_GE(major, 1);

  int entryPoints = vrInitGLExtEntryPoints();
  int vertexProgram = vrInitGLVertexProgramARB();
  std::vector<unsigned char> flags(VR_GL_EXT_COUNT);
  vrGetGLExtFlags(flags.data());
  int supported = 0;
  for (unsigned char f : flags) supported += f;
  std::printf("GL version: %s\nGL renderer: %s\nGL level: 0x%x, extension entry points %d, "
              "vertex program and buffers %d\n%d of %d known extensions:",
              version, renderer, g_vrGLLevel, entryPoints, vertexProgram, supported, VR_GL_EXT_COUNT);
  for (int i = 0; i < VR_GL_EXT_COUNT; ++i)
    if (flags[i]) std::printf(" %d", i);
  std::printf("\n");
  EXPECT_EQ(flags[0], glfwExtensionSupported("GL_ARB_multitexture"));
  EXPECT_EQ(flags[0] != 0, vrGLExt.glActiveTextureARB != nullptr || entryPoints == 0);

  // The context draws: a red clear reads back red.
  const Rgba red = ClearAndRead(1, 0, 0, 320, 240);
  EXPECT_EQ(red.r, 255);
  EXPECT_EQ(red.g, 0);
  glfwSwapBuffers();
}

// The 0xRRGGBB pixels of a drawable's area, rows top first.
std::vector<uint32_t> Pixels(Display* d, Drawable drawable, int x, int y, int width, int height) {
  std::vector<uint32_t> out;
  XImage* image = XGetImage(d, drawable, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                            ZPixmap);
  if (!image) return out;
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) out.push_back(static_cast<uint32_t>(XGetPixel(image, i, j) & 0xFFFFFF));
  XDestroyImage(image);
  return out;
}

// The current context's back buffer as 0xRRGGBB, rows top first.
std::vector<uint32_t> BackBuffer(int width, int height) {
  std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
  vrGL.glPixelStorei(VR_GL_PACK_ALIGNMENT, 1);
  vrGL.glReadPixels(0, 0, width, height, VR_GL_RGBA, VR_GL_UNSIGNED_BYTE, rgba.data());
  std::vector<uint32_t> out;
  for (int j = height - 1; j >= 0; --j)
    for (int i = 0; i < width; ++i) {
      const unsigned char* p = &rgba[(static_cast<size_t>(j) * width + i) * 4];
      out.push_back(static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]);
    }
  return out;
}

// The backdrop is on screen from the window's mapping, before any frame,
// and the frame GL then draws of the same part with nearest filtering holds
// the same pixels, so the hand-over shows no change; the first present takes
// the backdrop away, and the next window opens without one.
TEST_F(X11WindowTest, BackdropShowsFromTheMappingAndGLTakesOverWithTheSamePixels) {
  glfwCloseWindow();
  // Sizes that put no pixel centre on a texel edge: 30 texels across over
  // 210 pixels, 49 rows over 147.
  const int pw = 50, ph = 49, w = 210, h = 147;
  const float s0 = 0.2f, s1 = 0.8f;
  std::vector<unsigned int> picture(static_cast<size_t>(pw) * ph);
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x)
      picture[static_cast<size_t>(y) * pw + x] =
          0xFF000000u | (x * 5u) << 16 | (y * 5u) << 8 | ((x * 7u + y * 3u) & 0xFF);
  const GLFWbackdrop backdrop = {picture.data(), pw, ph, s0, 0.0f, s1, 1.0f};
  std::vector<uint32_t> expected(static_cast<size_t>(w) * h);
  win_ScaleBackdrop(backdrop, expected.data(), w, h);
  for (uint32_t& p : expected) p &= 0xFFFFFF;

  glfwOpenWindowBackdrop(&backdrop);
  ASSERT_EQ(glfwOpenWindow(w, h, 8, 8, 8, 0, 24, 0, GLFW_WINDOW), 1);
  x11_Host* host = glfw_X11Host();
  window = host->Window();
  ASSERT_TRUE(host->ShowsBackdrop());
  ASSERT_NE(host->Backdrop(), 0u);
  EXPECT_EQ(Pixels(injector, host->Backdrop(), 0, 0, w, h), expected);
  // The server paints it: the window's middle row, raised over any other
  // test's window (raising repaints what was covered).
  const std::vector<uint32_t> middle(expected.begin() + (h / 2) * w, expected.begin() + (h / 2 + 1) * w);
  EXPECT_TRUE(PollUntil([&] {
    XRaiseWindow(injector, window);
    XSync(injector, False);
    return Pixels(injector, window, 0, h / 2, w, 1) == middle;
  }));

  // The program's first frame: the same part as a texture, nearest filtered.
  unsigned texture = 0;
  vrGL.glGenTextures(1, &texture);
  vrGL.glBindTexture(VR_GL_TEXTURE_2D, texture);
  vrGL.glTexParameteri(VR_GL_TEXTURE_2D, VR_GL_TEXTURE_MIN_FILTER, VR_GL_NEAREST);
  vrGL.glTexParameteri(VR_GL_TEXTURE_2D, VR_GL_TEXTURE_MAG_FILTER, VR_GL_NEAREST);
  vrGL.glPixelStorei(VR_GL_UNPACK_ALIGNMENT, 1);
  vrGL.glTexImage2D(VR_GL_TEXTURE_2D, 0, VR_GL_RGBA, pw, ph, 0, VR_GL_BGRA, VR_GL_UNSIGNED_BYTE, picture.data());
  vrGL.glEnable(VR_GL_TEXTURE_2D);
  vrGL.glViewport(0, 0, w, h);
  vrGL.glMatrixMode(VR_GL_PROJECTION);
  vrGL.glLoadIdentity();
  vrGL.glOrtho(0, 1, 0, 1, -1, 1);
  vrGL.glMatrixMode(VR_GL_MODELVIEW);
  vrGL.glLoadIdentity();
  vrGL.glColor4f(1, 1, 1, 1);
  vrGL.glBegin(VR_GL_QUADS);  // the texture's first row at the top
  vrGL.glTexCoord2f(s0, 1), vrGL.glVertex2f(0, 0);
  vrGL.glTexCoord2f(s1, 1), vrGL.glVertex2f(1, 0);
  vrGL.glTexCoord2f(s1, 0), vrGL.glVertex2f(1, 1);
  vrGL.glTexCoord2f(s0, 0), vrGL.glVertex2f(0, 1);
  vrGL.glEnd();
  EXPECT_EQ(BackBuffer(w, h), expected);
  glfwSwapBuffers();
  EXPECT_FALSE(host->ShowsBackdrop());
  EXPECT_EQ(host->Backdrop(), 0u);
  vrGL.glDisable(VR_GL_TEXTURE_2D);
  vrGL.glDeleteTextures(1, &texture);

  glfwCloseWindow();
  ASSERT_EQ(glfwOpenWindow(w, h, 8, 8, 8, 0, 24, 0, GLFW_WINDOW), 1);
  EXPECT_FALSE(glfw_X11Host()->ShowsBackdrop());
}

TEST_F(X11WindowTest, InjectedKeyAndClickReachTheLayer) {
  // Other display tests may run beside this one: take the focus back first.
  XRaiseWindow(injector, window);
  XSetInputFocus(injector, window, RevertToParent, CurrentTime);
  XSync(injector, False);
  XTestFakeKeyEvent(injector, XKeysymToKeycode(injector, XK_a), True, 0);
  XFlush(injector);
  EXPECT_TRUE(PollUntil([] { return glfwGetKey('A') == GLFW_PRESS; }));
  XTestFakeKeyEvent(injector, XKeysymToKeycode(injector, XK_a), False, 0);
  XFlush(injector);
  EXPECT_TRUE(PollUntil([] { return glfwGetKey('A') == GLFW_RELEASE; }));

  XTestFakeKeyEvent(injector, XKeysymToKeycode(injector, XK_Shift_R), True, 0);
  XFlush(injector);
  EXPECT_TRUE(PollUntil([] { return glfwGetKey(GLFW_KEY_RSHIFT) == GLFW_PRESS; }));
  XTestFakeKeyEvent(injector, XKeysymToKeycode(injector, XK_Shift_R), False, 0);
  XFlush(injector);
  EXPECT_TRUE(PollUntil([] { return glfwGetKey(GLFW_KEY_RSHIFT) == GLFW_RELEASE; }));

  int x, y;
  Origin(&x, &y);
  XTestFakeMotionEvent(injector, DefaultScreen(injector), x + 100, y + 60, 0);
  XTestFakeButtonEvent(injector, 1, True, 0);
  XFlush(injector);
  EXPECT_TRUE(PollUntil([] { return glfwGetMouseButton(GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS; }));
  int mx = -1, my = -1;
  glfwGetMousePos(&mx, &my);
  EXPECT_EQ(mx, 100);
  EXPECT_EQ(my, 60);
  XTestFakeButtonEvent(injector, 1, False, 0);
  XTestFakeButtonEvent(injector, 4, True, 0);
  XTestFakeButtonEvent(injector, 4, False, 0);
  XFlush(injector);
  EXPECT_TRUE(PollUntil([] { return glfwGetMouseButton(GLFW_MOUSE_BUTTON_LEFT) == GLFW_RELEASE; }));
  EXPECT_TRUE(PollUntil([] { return glfwGetMouseWheel() == 1; }));
}

TEST_F(X11WindowTest, CloseRequestEndsTheWindow) {
  XEvent ev = {};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = XInternAtom(injector, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(injector, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(injector, window, False, NoEventMask, &ev);
  XFlush(injector);
  EXPECT_TRUE(PollUntil([] { return glfwGetWindowParam(GLFW_OPENED) == 0; }));
}

TEST_F(X11WindowTest, FullScreenIsBorderlessAtTheClosestMode) {
  glfwCloseWindow();
  GLFWvidmode modes[64];
  int n = glfwGetVideoModes(modes, 64);
  ASSERT_GE(n, 1);
  ASSERT_EQ(glfwOpenWindow(800, 600, 8, 8, 8, 0, 16, 0, GLFW_FULLSCREEN), 1);
  window = glfw_X11Host()->Window();
  int w = 0, h = 0;
  glfwGetWindowSize(&w, &h);
  // The size is one of the display's modes.
  bool listed = false;
  for (int i = 0; i < n; ++i) listed = listed || (modes[i].Width == w && modes[i].Height == h);
  EXPECT_TRUE(listed) << w << "x" << h;
  int x = -1, y = -1;
  Origin(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  glfwIconifyWindow();
  glfwRestoreWindow();
  EXPECT_EQ(glfwGetWindowParam(GLFW_ICONIFIED), 0);
  glfwCloseWindow();
  EXPECT_EQ(glfwGetWindowParam(GLFW_OPENED), 0);
}

TEST_F(X11WindowTest, DisplayModesAndGamma) {
  GLFWvidmode modes[64];
  int n = glfwGetVideoModes(modes, 64);
  ASSERT_GE(n, 1);
  GLFWvidmode desktop;
  glfwGetDesktopMode(&desktop);
  std::printf("%d video modes; desktop %dx%d, %d-%d-%d\n", n, desktop.Width, desktop.Height,
              desktop.RedBits, desktop.GreenBits, desktop.BlueBits);
  EXPECT_GT(desktop.Width, 0);
  EXPECT_EQ(desktop.RedBits + desktop.GreenBits + desktop.BlueBits, 24);

  uint16_t saved[768], ramp[768], back[768];
  ASSERT_EQ(host_GetDeviceGammaRamp(saved), 1);
  for (int i = 0; i < 768; ++i) ramp[i] = static_cast<uint16_t>((i % 256) * 200);
  ASSERT_EQ(host_SetDeviceGammaRamp(ramp), 1);
  ASSERT_EQ(host_GetDeviceGammaRamp(back), 1);
  EXPECT_EQ(back[10], ramp[10]);
  EXPECT_EQ(back[256 + 200], ramp[256 + 200]);
  host_SetDeviceGammaRamp(saved);
}

}  // namespace

namespace {
// Connecting starts GL on a thread of its own and makes a context for the
// visual of a window of colour and depth alone: such a window takes it; a
// window asking for more takes it only when GLX gives it the same visual,
// and the one not taken is released. Every window's context draws, the
// next window's too (made by itself).
TEST(X11HostGLWarmUp, FirstWindowTakesTheWarmContextWhenItsVisualIsTheWarmOnes) {
  Display* probe = XOpenDisplay(nullptr);
  if (!probe) GTEST_SKIP() << "no X display";
  XCloseDisplay(probe);
  struct Case {
    const char* what;
    win_PixelFormat format;
    bool takesWarm;  // certainly: the warm-up's own asked sizes
  };
  win_PixelFormat plain = {};
  plain.red = plain.green = plain.blue = 8;
  plain.depth = 32;
  win_PixelFormat more = plain;
  more.alpha = more.stencil = 8;
  more.accumRed = more.accumGreen = more.accumBlue = 16;
  const Case cases[] = {{"colour and depth", plain, true}, {"alpha, stencil, accumulation", more, false}};
  vrLoadGLLibrary("opengl32.dll");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x11_Host host;
    ASSERT_TRUE(host.Connect());
    void* warm = host.WarmContext();
    ASSERT_NE(warm, nullptr);
    for (int window = 0; window < 2; ++window) {
      win_WindowSpec spec = {0, 0, 64, 48, false, c.format, nullptr};
      ASSERT_TRUE(host.CreateGLWindow(spec));
      EXPECT_EQ(glXGetCurrentContext(), static_cast<GLXContext>(host.Context()));
      if (window == 0 && c.takesWarm) {
        EXPECT_EQ(host.Context(), warm);
      }
      EXPECT_EQ(host.WarmContext(), nullptr);  // taken or released
      const Rgba green = ClearAndRead(0, 1, 0, 32, 24);
      EXPECT_EQ(green.r, 0);
      EXPECT_EQ(green.g, 255);
      host.DestroyGLWindow();
    }
    host.Disconnect();
  }
}
}  // namespace
