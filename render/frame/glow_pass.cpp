// The glow pass of effect mode 3: the image drawn at an eighth of its size,
// blurred back up by weighted taps in the glow colour, blended with the
// image and added to the image captured at frame begin.
#include <cstring>

#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/camera/camera.h"
#include "render/draw/gl_ext_calls.h"
#include "render/draw/vector_ops.h"
#include "render/frame/frame_internal.h"
#include "render/maths/render_maths.h"
#include "render/mesh/mesh.h"
#include "render/texture/texture.h"
#include "render/render_internal.h"
#include "render/screen/screen.h"
#include "render/state/render_states.h"

namespace {
const float kTile = 256.0f;

float Word(int k) {
  float f;
  std::memcpy(&f, &g_vadurovFrame.params[k - 1], sizeof f);
  return f;
}
void Unpack(uint32_t packed, float* rgb) {
  for (int i = 0; i < 3; ++i) rgb[i] = static_cast<float>((packed >> (8 * i)) & 0xFF) / 255.0f;
}
int Tile(int table, int c, int r) { return g_vadurovFrame.tiles[table][c][r]; }
int Across(int slot) {
  int n = vadurov_GetTileCount(slot, 0);
  return n < VADUROV_TILE_COLUMNS ? n : VADUROV_TILE_COLUMNS;
}
int Down(int slot) {
  int n = vadurov_GetTileCount(slot, 1);
  return n < VADUROV_TILE_ROWS ? n : VADUROV_TILE_ROWS;
}

void ModelViewScaled(float s) {
  float m[16];
  vadurov_MatrixIdentity(m);
  const float v[3] = {s, s, s};
  vadurov_MatrixScale(m, v);
  vadurov_LoadModelView(m);
}

// One 256 x 256 quad through the quad stream, one colour at every corner.
void Quad(float x0, float y0, float u, float v, float a, const float* rgb, int units) {
  for (int i = 0; i < units; ++i) vadurov_SetQuadTexCoords(i, u, v, 1.0f + u, 1.0f + v);
  for (int i = 0; i < 4; ++i) vadurov_PushCommand(a, rgb[0], rgb[1], rgb[2]);
  vadurov_Begin(3, nullptr);
  vadurov_ReplayCommands(x0, y0, x0 + kTile, y0 + kTile, 0, 0, 0, 0);
  vadurov_End();
}

struct Tap {
  int ox, oy;
  float u, v;  // in half texels: (u, v) / (W, H)
};
const Tap kTaps[7][4] = {
    {{0, 0, 0.5f, 0.5f}},
    {{1, 0, 0.5f, 0.5f}, {0, 1, 0.5f, 0.5f}, {0, 0, 1.5f, 0.5f}, {0, 0, 0.5f, 1.5f}},
    {{1, 0, 0.5f, 1.5f}, {1, 1, 0.5f, 0.5f}, {0, 1, 1.5f, 0.5f}, {0, 0, 1.5f, 1.5f}},
    {{2, 0, 0.5f, 0.5f}, {0, 2, 0.5f, 0.5f}, {0, 0, 2.5f, 0.5f}, {0, 0, 0.5f, 2.5f}},
    {{2, 0, 0.5f, 2.5f}, {2, 2, 0.5f, 0.5f}, {0, 2, 2.5f, 0.5f}, {0, 0, 2.5f, 2.5f}},
    {{3, 0, 0.5f, 0.5f}, {0, 3, 0.5f, 0.5f}, {0, 0, 3.5f, 0.5f}, {0, 0, 0.5f, 3.5f}},
    {{4, 0, 0.5f, 0.5f}, {0, 4, 0.5f, 0.5f}, {0, 0, 4.5f, 0.5f}, {0, 0, 0.5f, 4.5f}},
};

// The taps over a table at a scale, in the glow colour or white.
void Taps(int table, int slot, float scale, bool white) {
  int w = g_vadurov.viewport[2], h = g_vadurov.viewport[3];
  float W = static_cast<float>(w), H = static_cast<float>(h);
  ModelViewScaled(scale);
  float rgb[3] = {1, 1, 1};
  if (!white) Unpack(g_vadurovFrame.params[12], rgb);
  float factor = Word(21);
  for (int k = 1; k <= 7; ++k) {
    float weight = Word(13 + k);
    if (k > 1 && !(weight > 0.0f)) continue;
    int taps = k == 1 ? 1 : 4;
    for (int t = 0; t < taps; ++t) {
      const Tap& tap = kTaps[k - 1][t];
      for (int c = 0; c < Across(slot); ++c)
        for (int r = 0; r < Down(slot); ++r) {
          vadurov_BindTexture(0, Tile(table, c, r), 0);
          vadurov_SetTexEnv(0, 1);
          float x0 = static_cast<float>(-w / 16 + 256 * c + tap.ox);
          float y0 = static_cast<float>(-h / 16 + 256 * r + tap.oy);
          Quad(x0, y0, tap.u / W, tap.v / H, weight * factor, rgb, 1);
        }
    }
  }
}

void FullOrtho() {
  vadurov_SetOrtho2D(0, static_cast<float>(g_vadurov.viewport[2]), 0, static_cast<float>(g_vadurov.viewport[3]),
                     -1, 1, 0);
}

void SecondUnitEnv(GLenum mode, bool scale) {
  vadurov_glActiveTexture(VR_GL_TEXTURE0_ARB + 1);
  vrGL.glTexEnvi(VR_GL_TEXTURE_ENV, VR_GL_TEXTURE_ENV_MODE, static_cast<GLint>(mode));
  if (scale) vrGL.glTexEnvf(VR_GL_TEXTURE_ENV, VR_GL_RGB_SCALE_ARB, 1.0f);
}

// Every full-size tile: first on unit 0 (environment 0), the source tile on
// unit 1 in the given mode, one colour.
void Combine(int first, GLenum mode, bool scale, float a, const float* rgb) {
  FullOrtho();
  vadurov_MatrixIdentity(g_vadurov.modelView);
  vadurov_LoadModelView(g_vadurov.modelView);
  for (int c = 0; c < Across(0); ++c)
    for (int r = 0; r < Down(0); ++r) {
      vadurov_BindTexture(0, Tile(first, c, r), 0);
      vadurov_SetTexEnv(0, 0);
      vadurov_BindTexture(1, Tile(VADUROV_TILES_SOURCE, c, r), 0);
      SecondUnitEnv(mode, scale);
      Quad(kTile * c, kTile * r, 0, 0, a, rgb, 2);
    }
}
}  // namespace

void vadurov_GlowPass() {
  vadurovKeptClear kept = vadurov_KeepClearColour();
  // 1. The image into the source and result tables.
  vadurov_CopyTiles(VADUROV_TILES_SOURCE, 0);
  vadurov_CopyTiles(VADUROV_TILES_RESULT, 0);
  // 2. The image at an eighth of its size in the lower left corner.
  float tint[3];
  Unpack(g_vadurovFrame.params[11], tint);
  vadurov_DisableState(VADUROV_STATE_BLEND);
  FullOrtho();
  ModelViewScaled(0.125f);
  for (int c = 0; c < Across(0); ++c)
    for (int r = 0; r < Down(0); ++r) {
      vadurov_BindTexture(0, Tile(VADUROV_TILES_SOURCE, c, r), 0);
      vadurov_SetTexEnv(0, 1);
      Quad(kTile * c, kTile * r, 0, 0, 1.0f, tint, 1);
    }
  // 3. The small image into the eighth-size table; blending on to the end.
  vadurov_CopyTiles(VADUROV_TILES_EIGHTH, 4);
  vadurov_SetClearColorPacked(0);
  vadurov_EnableState(VADUROV_STATE_BLEND);
  vrGL.glClear(VR_GL_COLOR_BUFFER_BIT);
  // 4. The taps, centred on the viewport.
  float w = static_cast<float>(g_vadurov.viewport[2]), h = static_cast<float>(g_vadurov.viewport[3]);
  vadurov_SetOrtho2D(-w / 2, w / 2, -h / 2, h / 2, -1, 1, 0);
  Taps(VADUROV_TILES_EIGHTH, 4, 8.25f, false);
  // 5-6. The blur into the result table, then result blended with source.
  vadurov_CopyTiles(VADUROV_TILES_RESULT, 0);
  const float white[3] = {1, 1, 1}, black[3] = {0, 0, 0};
  Combine(VADUROV_TILES_RESULT, VR_GL_BLEND, false, 1.0f, white);
  // 7-8. That into the source table, added to the captured image.
  vadurov_CopyTiles(VADUROV_TILES_SOURCE, 0);
  Combine(VADUROV_TILES_CAPTURE, VR_GL_ADD, true, 1.0f, black);
  vadurov_BindTexture(0, -1, 0);
  // 9.
  vadurov_RestoreClearColour(kept);
}

// The tap variants nothing calls: full size unscaled, half, quarter, and the
// eighth size in white.
void vadurov_GlowTapsFull() { Taps(VADUROV_TILES_RESULT, 0, 1.0f, false); }
void vadurov_GlowTapsHalf() { Taps(VADUROV_TILES_HALF, 2, 2.0f, false); }
void vadurov_GlowTapsQuarter() { Taps(VADUROV_TILES_QUARTER, 3, 4.0f, false); }
void vadurov_GlowTapsWhite() { Taps(VADUROV_TILES_EIGHTH, 4, 8.25f, true); }
