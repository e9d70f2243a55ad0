// Light setters, the four-word setter and the texture and screen locks.
#include "render/lights/lights.h"

#include <cstring>
#include <vector>

#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/render_internal.h"
#include "render/texture/texture_internal.h"

namespace {
// Passes light settings to GL through small index tables, keeping its own copy of positions and of
// the diffuse colour for later readers. The second half hands out picture descriptions under a
// lock. A lock is only a flag in the description, which nothing here tests, so it does not block a
// second caller. Unlocking the screen can also draw the caller's pixels back.
const GLenum kColours[4] = {VR_GL_DIFFUSE, VR_GL_AMBIENT, VR_GL_EMISSION, VR_GL_SPECULAR};
const GLenum kScalars[5] = {VR_GL_SPOT_EXPONENT, VR_GL_SPOT_CUTOFF, VR_GL_CONSTANT_ATTENUATION,
                            VR_GL_LINEAR_ATTENUATION, VR_GL_QUADRATIC_ATTENUATION};
const GLenum kVectors[2] = {VR_GL_POSITION, VR_GL_SPOT_DIRECTION};
const int kLights = 8;

float g_positions[kLights][4];
bool g_positionSet[kLights];
// One copy serves all eight lights, so the last diffuse colour set on any of them wins.
float g_diffuse[4];

bool LightOk(int light) { return light >= 0 && light < kLights; }
}  // namespace

void vadurov_SetVec4(float* out, float a, float b, float c, float d) {
  if (!out) return;
  out[0] = a;
  out[1] = b;
  out[2] = c;
  out[3] = d;
}

void vadurov_SetLightColor(int light, int parameter, float a, float r, float g, float b) {
  if (!LightOk(light) || parameter < 0 || parameter > 3) return;
  float colour[4];
  // Callers pass alpha first, while GL wants it last.
  vadurov_SetVec4(colour, r, g, b, a);
  if (parameter == 0) vadurov_SetVec4(g_diffuse, r, g, b, 1.0f);
  vrGL.glLightfv(VR_GL_LIGHT0 + GLenum(light), kColours[parameter], colour);
}

void vadurov_SetLightf(int light, int parameter, float value) {
  if (!LightOk(light) || parameter < 0 || parameter > 4) return;
  vrGL.glLightf(VR_GL_LIGHT0 + GLenum(light), kScalars[parameter], value);
}

void vadurov_SetLightVector(int light, int parameter, float x, float y, float z, float w) {
  if (!LightOk(light) || parameter < 0 || parameter > 1) return;
  float v[4];
  vadurov_SetVec4(v, x, y, z, w);
  if (parameter == 0) {
    // The copy keeps the caller's values, before GL transforms them.
    std::memcpy(g_positions[light], v, sizeof v);
    g_positionSet[light] = true;
  }
  // GL transforms the vector by the modelview matrix current at this call, so load the right one
  // first. The matrix mode is left at modelview.
  vrGL.glMatrixMode(VR_GL_MODELVIEW);
  vrGL.glLightfv(VR_GL_LIGHT0 + GLenum(light), kVectors[parameter], v);
}

void vadurov_EnableLight(int light, int on) {
  if (!LightOk(light)) return;
  // Only exactly 1 enables; a value such as 2 or -1 disables the light.
  if (on == 1)
    vrGL.glEnable(VR_GL_LIGHT0 + GLenum(light));
  else
    vrGL.glDisable(VR_GL_LIGHT0 + GLenum(light));
}

const float* vadurov_LightPosition(int light) {
  return LightOk(light) && g_positionSet[light] ? g_positions[light] : nullptr;
}
const float* vadurov_DiffuseCopy() { return g_diffuse; }

int vadurov_LockTexture(int n, vadurov_TextureLock* out) {
  vadurov_TextureRecord* rec = vadurov_TextureRecordRW(n);
  if (!rec || !out) return 0;
  std::memcpy(&out->desc, &rec->desc, sizeof out->desc);
  if (size_t(n) < g_vadurovTextures.lockNames.size()) g_vadurovTextures.lockNames[n] = rec->name;
  out->nameRef = uint32_t(n);
  out->glName = rec->glName;
  // Set after the copy, so out->desc shows the flags as they were before this lock.
  rec->desc.flags |= VADUROV_TEX_LOCKED;
  return 1;
}

const char* vadurov_LockedTextureName(uint32_t ref) {
  return ref < g_vadurovTextures.lockNames.size() ? g_vadurovTextures.lockNames[ref] : nullptr;
}

void vadurov_UnlockTexture(int n) {
  vadurov_TextureRecord* rec = vadurov_TextureRecordRW(n);
  if (rec) rec->desc.flags &= static_cast<uint16_t>(~VADUROV_TEX_LOCKED);
}

int vadurov_LockScreen(int which, vadurov_PictureDesc* out) {
  vadurovModule& r = g_vadurov;
  vadurov_PictureDesc& d = which == 1 ? r.screen : r.backBuffer;
  // Set before the copy, so unlike a texture lock the caller's description already carries the
  // flag.
  d.flags |= VADUROV_DISPLAY_LOCKED;
  if (out) {
    *out = d;
    // Only the caller's copy gets the window width; the stored description keeps its own.
    if (which == 1 && vadurov_Orientation() != 2) out->width = static_cast<uint16_t>(r.windowWidth);
  }
  return 0;
}

void vadurov_UnlockScreen(int which, const void* pixels, int x, int y, int w, int h) {
  vadurovModule& r = g_vadurov;
  const int width = r.screen.width, height = r.screen.height;
  if (w > width) w = width;
  if (h > height) h = height;
  if (which != 1) {
    r.backBuffer.flags &= static_cast<uint16_t>(~VADUROV_DISPLAY_LOCKED);
    if (pixels) vrGL.glDrawPixels(width, height, VR_GL_DEPTH_COMPONENT, VR_GL_FLOAT, pixels);
    return;
  }
  r.screen.flags &= static_cast<uint16_t>(~VADUROV_DISPLAY_LOCKED);
  // The flag is already cleared here, so an unlock with nothing to draw still releases the screen.
  if (!pixels || width < 1 || height < 1 || w < 1 || h < 1) return;
  // The caller's rows go bottom-up into a display-sized image; what falls
  // outside the display is left out.
  std::vector<uint32_t> image(size_t(width) * size_t(height), 0);
  const uint32_t* src = static_cast<const uint32_t*>(pixels);
  for (int row = 0; row < h; ++row) {
    const int dy = y + row;
    if (dy < 0 || dy >= height) continue;
    for (int col = 0; col < w; ++col) {
      const int dx = x + col;
      if (dx < 0 || dx >= width) continue;
      // glDrawPixels takes the bottom row first: with a height of 480, display row 0 lands in
      // image row 479 and row 479 in image row 0.
      image[size_t(height - 1 - dy) * width + dx] = src[size_t(row) * w + col];
    }
  }
  // The whole image is sent, including the zero pixels around the caller's rectangle.
  vrGL.glDrawPixels(width, height, VR_GL_BGRA, VR_GL_UNSIGNED_BYTE, image.data());
}
