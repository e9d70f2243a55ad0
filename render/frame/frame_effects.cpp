// Frame begin and end, the effect record and the tile tables.
#include "render/frame/frame_effects.h"

#include <cstring>

#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/camera/camera.h"
#include "render/draw/gl_ext_calls.h"
#include "render/frame/frame_internal.h"
#include "render/maths/render_maths.h"
#include "render/texture/texture.h"
#include "render/render_internal.h"
#include "render/screen/screen.h"
#include "render/state/render_states.h"

vadurovFrame g_vadurovFrame;

namespace {
uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
}  // namespace

vadurovKeptClear vadurov_KeepClearColour() {
  vadurovKeptClear k;
  std::memcpy(k.colour, g_vadurov.clearColour, sizeof k.colour);
  k.packed = g_vadurov.clearPacked;
  return k;
}

void vadurov_RestoreClearColour(const vadurovKeptClear& k) {
  std::memcpy(g_vadurov.clearColour, k.colour, sizeof k.colour);
  g_vadurov.clearPacked = k.packed;
  vrGL.glClearColor(k.colour[1], k.colour[2], k.colour[3], 0.0f);
}

int vadurov_GetEffectMode() { return g_vadurovFrame.mode; }

void vadurov_GetEffectParams(uint32_t* out) {
  if (out) std::memcpy(out, g_vadurovFrame.params, sizeof g_vadurovFrame.params);
}

void vadurov_SetEffectParams(const uint32_t* in) {
  if (in) std::memcpy(g_vadurovFrame.params, in, sizeof g_vadurovFrame.params);
}

void vadurov_SetDefaultEffectParams() {
  uint32_t* w = g_vadurovFrame.params;  // word k at index k - 1
  const uint32_t one = FloatBits(1.0f);
  w[0] = one;
  w[1] = 0;
  for (int k = 3; k <= 11; ++k) w[k - 1] = one;
  w[11] = 0xFFFFFF;  // word 12: tint
  w[12] = 0xFF0000;  // word 13: glow colour
  for (int k = 14; k <= 20; ++k) w[k - 1] = FloatBits(0.125f);
  w[20] = FloatBits(0.5f);  // word 21: weight factor
  w[21] = w[22] = one;
  w[23] = 0;
  w[24] = w[25] = one;
  w[26] = 0;
}

void vadurov_InitEffectTextureTables() {
  for (auto& table : g_vadurovFrame.tiles)
    for (auto& column : table)
      for (int& slot : column) slot = -1;
}

void vadurov_ReleaseEffectTextures() {
  for (auto& table : g_vadurovFrame.tiles)
    for (auto& column : table)
      for (int& slot : column) {
        if (slot >= 0) vadurov_ReleaseTexture(slot);
        slot = -1;
      }
}

int vadurov_GetEffectTile(int table, int column, int row) {
  if (table < 0 || table >= VADUROV_TILE_TABLES || column < 0 || column >= VADUROV_TILE_COLUMNS || row < 0 ||
      row >= VADUROV_TILE_ROWS)
    return -1;
  return g_vadurovFrame.tiles[table][column][row];
}

void vadurov_SetEffectTile(int table, int column, int row, int texture) {
  if (table < 0 || table >= VADUROV_TILE_TABLES || column < 0 || column >= VADUROV_TILE_COLUMNS || row < 0 ||
      row >= VADUROV_TILE_ROWS)
    return;
  g_vadurovFrame.tiles[table][column][row] = texture;
}

int vadurov_EffectTablesFilled() {
  static const int kUsed[4] = {VADUROV_TILES_CAPTURE, VADUROV_TILES_SOURCE, VADUROV_TILES_RESULT,
                               VADUROV_TILES_EIGHTH};
  for (int t : kUsed)
    for (auto& column : g_vadurovFrame.tiles[t])
      for (int slot : column)
        if (slot >= 0) return 1;
  return 0;
}

void vadurov_CopyTiles(int table, int sizeSlot) {
  int across = vadurov_GetTileCount(sizeSlot, 0), down = vadurov_GetTileCount(sizeSlot, 1);
  for (int c = 0; c < across && c < VADUROV_TILE_COLUMNS; ++c)
    for (int r = 0; r < down && r < VADUROV_TILE_ROWS; ++r) {
      int n = g_vadurovFrame.tiles[table][c][r];
      if (n >= 0) vadurov_CopyScreenToTexture(n, 256 * c, 256 * r, 256, 256);
    }
}

void vadurov_BeginFrame(int mode) {
  vadurovModule& r = g_vadurov;
  g_vadurovFrame.mode = mode;
  // The capture keeps the image in the capture tiles that hold textures and
  // clears the colour buffer to black. Capture only starts a frame, so its
  // clear loses nothing drawn. The glow mode is asked for in the middle of a
  // frame (the 2D device opening its scene again for the bright list): with
  // no tile textures to keep the image and carry the glow, its clear and the
  // pass's plain quads would leave every frame black, so it runs only when
  // the tables hold textures.
  const bool capture =
      mode == VADUROV_EFFECT_CAPTURE || (mode == VADUROV_EFFECT_GLOW && vadurov_EffectTablesFilled());
  if (capture) {
    vadurovKeptClear kept = vadurov_KeepClearColour();
    vadurov_CopyTiles(VADUROV_TILES_CAPTURE, 0);
    vadurov_SetClearColorPacked(0);
    vrGL.glClear(VR_GL_COLOR_BUFFER_BIT);
    vadurov_RestoreClearColour(kept);
  }
  std::memset(r.caps.drawCounters, 0, sizeof r.caps.drawCounters);
  r.caps.bindsThisFrame = 0;
  r.caps.highestUnitPlus1 = 0;
  // Every unit of the capability word, within the per-unit tables.
  uint32_t units = static_cast<uint32_t>((r.caps.wordA >> VADUROV_CAPS_A_UNITS_SHIFT) & 7);
  for (uint32_t u = 0; u < units; ++u) {
    if (u < r.unitCount && r.tables.texMatrices) vadurov_MatrixIdentity(r.tables.texMatrices + 16 * u);
    if (r.pathLevel >= 1) vadurov_glClientActiveTexture(VR_GL_TEXTURE0_ARB + u);
    vadurov_BindTexture(0, -255, 0);
    vrGL.glMatrixMode(VR_GL_TEXTURE);
    vrGL.glLoadIdentity();
  }
  vadurov_BindTexture(0, -128, 0);
  vrGL.glMatrixMode(VR_GL_PROJECTION);
  vrGL.glLoadIdentity();
  vadurov_MatrixIdentity(r.projection);
  vrGL.glMatrixMode(VR_GL_MODELVIEW);
  vrGL.glLoadIdentity();
  vadurov_MatrixIdentity(r.modelView);
}

void vadurov_EndFrame() {
  vadurovModule& r = g_vadurov;
  int mode = g_vadurovFrame.mode;
  if (mode == VADUROV_EFFECT_NONE) return;
  uint32_t states = vadurov_GetStateMask();
  float projection[16], modelView[16];
  vadurov_MatrixCopy(projection, r.projection);
  vadurov_MatrixCopy(modelView, r.modelView);
  if (mode == VADUROV_EFFECT_GLOW && vadurov_EffectTablesFilled()) vadurov_GlowPass();
  vadurov_ApplyStateMask(states);
  vadurov_LoadProjection(projection);
  vadurov_LoadModelView(modelView);
}
