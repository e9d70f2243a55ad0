// Opening the window and the renderer's default GL state.
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/gl/gl_loader.h"
#include "platform/gl/gl_values.h"
#include "platform/window/glfw.h"
#include "render/draw/draw_tables.h"
#include "render/render_internal.h"
#include "render/screen/screen.h"
#include "render/state/render_states.h"
#include "render/texture/texture_internal.h"
#include "render/texture/texture_record.h"

namespace {
// Replaces the window and rebuilds what its GL context held: path level, draw tables, render
// states, textures, vertex pools, viewport and defaults. vadurov_SetScreen does the work; the
// other two entry points pass it sizes from a mode record or a table. It fills the shared screen
// descriptions first, then runs the steps that need the new context. Later steps branch on the
// path level and the software-renderer flag, so both are settled before them.
int FormatOf(int bits) {
  return bits == 16 ? VADUROV_FORMAT_16BIT : bits == 24 ? VADUROV_FORMAT_24BIT : VADUROV_FORMAT_32BIT;
}

// Path level: 0, 1 with the extension entry points of GL 1.2, 4 with the
// vertex-program and buffer-object entry points on a hardware renderer.
void ChoosePathLevel() {
  vadurovModule& r = g_vadurov;
  r.pathLevel = 0;
  vrInitGLExtEntryPoints();
  if (g_vrGLLevel > VR_GL_LEVEL_1_1) r.pathLevel = 1;
  // Must sit between the two level tests: it clears the unit count if the level is still 0, and it
  // sets softwareRenderer, which the next test reads.
  vadurov_QueryCaps();
  if (vrInitGLVertexProgramARB() && !r.softwareRenderer) {
    r.pathLevel = 4;
    std::printf("\nOPENGLARB");
    std::fflush(stdout);
  }
}

void SetDefaults() {
  vadurovModule& r = g_vadurov;
  if (vrGLExtSupported("GL_EXT_clip_volume_hint"))
    vrGL.glHint(VR_GL_CLIP_VOLUME_CLIPPING_HINT_EXT, VR_GL_DONT_CARE);
  // softwareRenderer comes from vadurov_QueryCaps, so this must run after ChoosePathLevel.
  GLenum hint = r.softwareRenderer ? VR_GL_FASTEST : VR_GL_NICEST;
  vrGL.glHint(VR_GL_PERSPECTIVE_CORRECTION_HINT, hint);
  vrGL.glHint(VR_GL_POINT_SMOOTH_HINT, hint);
  // A software renderer never filters linearly.
  g_vadurovFilterTable[1] = r.softwareRenderer ? VR_GL_NEAREST : VR_GL_LINEAR;

  vrGL.glDrawBuffer(VR_GL_BACK);
  // Rows are read as tightly packed: three 24-bit pixels take 9 bytes, where GL's default
  // alignment of 4 would step 12.
  vrGL.glPixelStorei(VR_GL_UNPACK_ALIGNMENT, 1);
  vrGL.glLightModeli(VR_GL_LIGHT_MODEL_TWO_SIDE, 1);
  vrGL.glLightModeli(VR_GL_LIGHT_MODEL_COLOR_CONTROL, VR_GL_SEPARATE_SPECULAR_COLOR);
  vrGL.glLightModeli(VR_GL_LIGHT_MODEL_COLOR_CONTROL, VR_GL_SINGLE_COLOR);
  vrGL.glPolygonOffset(1.1f, 4.0f);
  vrGL.glTexGeni(VR_GL_S, VR_GL_TEXTURE_GEN_MODE, VR_GL_SPHERE_MAP);
  vrGL.glTexGeni(VR_GL_T, VR_GL_TEXTURE_GEN_MODE, VR_GL_SPHERE_MAP);
}
}  // namespace

int vadurov_SetScreen(int width, int height, int colourBits, int refresh, int fullscreen) {
  vadurovModule& r = g_vadurov;
  if (width < 1 || height < 1) return 0;
  GLFWvidmode desktop = {};
  glfwGetDesktopMode(&desktop);
  int orientation = vadurov_Orientation();
  if (!fullscreen) {
    // A desktop size left at 0 sets no limit.
    if (desktop.Width > 0 && width > desktop.Width) width = desktop.Width;
    if (desktop.Height > 0 && height > desktop.Height) height = desktop.Height;
    // In orientation 2 a request for 640 x 480 opens a 480 x 640 window. Full screen keeps the
    // window size and swaps only the display size, further down.
    if (orientation == 2) std::swap(width, height);
    // vadurov_QueryCaps sets this bit even when there is no context yet. While it is clear, the
    // call ends before the old window is touched.
    if (!(r.caps.wordA & VADUROV_CAPS_A_WINDOWED_OK)) return 0;
  }

  // A new context starts with GL's own defaults, so the mask is taken here and applied again after
  // the opening.
  uint32_t keptStates = vadurov_GetStateMask();
  if (glfwGetWindowParam(GLFW_OPENED)) glfwCloseWindow();

  int red, green, blue, alpha;
  switch (colourBits) {
    case 16: red = 5, green = 6, blue = 5, alpha = 0; break;
    case 24: red = green = blue = 8, alpha = 0; break;
    case 32: red = green = blue = alpha = 8; break;
    default: return 0;
  }
  // pathLevel still describes the old window here; ChoosePathLevel replaces it later.
  if (r.pathLevel == 4) vadurov_ReleaseBufferObjects();
  // A turned screen would draw the picture turned: no backdrop then.
  glfwOpenWindowBackdrop(orientation == 0 ? vadurov_OpeningBackdrop() : nullptr);
  if (!fullscreen) {
    glfwOpenWindow(width, height, red, green, blue, alpha, 32, 0, GLFW_WINDOW);
  } else if (!glfwOpenWindow(width, height, red, green, blue, 8, 32, 0, GLFW_FULLSCREEN)) {
    return 0;
  }

  // The screen's description.
  int rate = refresh;
  if (!rate) rate = glfwGetWindowParam(GLFW_REFRESH_RATE);
  if (!rate) rate = 60;
  r.screen.format = static_cast<uint32_t>(FormatOf(colourBits));
  r.screen.bits = static_cast<uint8_t>(colourBits);
  r.screen.extra = static_cast<uint8_t>(rate);
  // Windowed in orientation 2 gives 0x08 | 2 << 4 = 0x28.
  r.screen.flags = static_cast<uint16_t>((fullscreen ? 0 : VADUROV_DISPLAY_WINDOWED) |
                                         (orientation << VADUROV_DISPLAY_ORIENTATION_SHIFT));
  std::memset(&r.desktop, 0, sizeof r.desktop);
  r.desktop.width = static_cast<uint16_t>(desktop.Width);
  r.desktop.height = static_cast<uint16_t>(desktop.Height);
  r.desktop.bits = static_cast<uint8_t>(desktop.RedBits + desktop.GreenBits + desktop.BlueBits);
  r.backBuffer.format = VADUROV_FORMAT_BACK_BUFFER;
  r.backBuffer.bits = 32;
  r.backBuffer.flags = 0;
  // Uses the window width, not the display width: 640 pixels at 16 bits give 2 x 640 = 1280 bytes.
  r.screen.pitch = static_cast<uint16_t>(colourBits / 8 * width);
  r.screen.spare0 = static_cast<uint16_t>(width);
  r.screen.spare1 = static_cast<uint16_t>(height);
  r.windowWidth = width;

  int displayWidth = width, displayHeight = height;
  switch (orientation) {
    case 0:
      r.storedAspect = 1.0f / (vrIntToFloat(width) / vrIntToFloat(height));
      break;
    case 1:
      // A 640 x 480 window shows a 360 x 480 picture, and the viewport below starts at (640 - 360)
      // / 2 = 140 to centre it. storedAspect keeps its earlier value in this case.
      displayWidth = vrFloatToInt(static_cast<float>(height) * 0.75f);
      break;
    default:
      // A windowed orientation 2 already had its sizes swapped above, so only full screen swaps
      // here.
      if (fullscreen) displayWidth = height, displayHeight = width;
      r.storedAspect = 4.0f / 3.0f;
      break;
  }
  r.screen.width = static_cast<uint16_t>(displayWidth);
  r.screen.height = static_cast<uint16_t>(displayHeight);
  r.backBuffer.width = r.screen.width;
  r.backBuffer.height = r.screen.height;
  r.aspect = orientation == 1 ? 4.0f / 3.0f : r.storedAspect;

  ChoosePathLevel();
  vadurov_FillDrawTables();
  if (r.pathLevel == 3) {
    std::printf("\nOPENGLNV");
    std::fflush(stdout);
    if (!vadurov_SetupVertexArrayRange()) return 0;
  }

  vadurov_EnableState(0);
  vadurov_ApplyStateMask(keptStates);
  // Copies the bit straight from the kept mask into the enable word, so the record agrees with the
  // mask whatever the call above left there.
  r.enableWord = (r.enableWord & ~VADUROV_BIT_STATE13) | (keptStates & VADUROV_BIT_STATE13);

  // Texture objects went with the old context, so they have to be made again in this one.
  vadurov_RecreateTextures();
  if (r.pathLevel >= 3) vadurov_RebuildVertexPools();

  vrGL.glMatrixMode(VR_GL_PROJECTION);
  vrGL.glLoadIdentity();
  if (orientation == 1)
    vadurov_SetViewport((r.windowWidth - displayWidth) / 2, 0, displayWidth, displayHeight);
  else
    vadurov_SetViewport(0, 0, width, height);
  SetDefaults();
  return 1;
}

int vadurov_SetScreenFromMode(const vadurov_DisplayMode* mode, int fullscreen) {
  if (!mode) return 0;
  return vadurov_SetScreen(mode->width, mode->height, mode->colourBits, mode->refreshRate, fullscreen);
}

int vadurov_SetScreenByIndex(int index, int fullscreen) {
  static const int kSizes[10][2] = {{320, 240}, {512, 384},  {640, 240},  {640, 480},   {800, 300},
                                    {800, 600}, {1024, 384}, {1024, 768}, {1280, 1024}, {1280, 1024}};
  int w = 0, h = 0;
  // Any other index leaves 0 x 0, which vadurov_SetScreen refuses before it closes the window.
  if (index >= 0 && index < 10) w = kSizes[index][0], h = kSizes[index][1];
  return vadurov_SetScreen(w, h, 16, 0, fullscreen);
}
