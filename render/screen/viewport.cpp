// The viewport with its screen-tile counts.
#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/render_internal.h"
#include "render/screen/screen.h"

namespace {
// Sets GL's scissor and viewport to one rectangle and stores how many 256-pixel tiles cover it at
// several scales. Tile lookups read those stored counts, while vadurov_GetViewport asks GL itself.
const int kTile = 256;
// Rounds up: 640 pixels need 2 + 1 = 3 tiles, 512 need exactly 2.
int TilesOf(int pixels) { return pixels / kTile + (pixels % kTile ? 1 : 0); }
}  // namespace

void vadurov_SetViewport(int x, int y, int width, int height) {
  vadurovModule& r = g_vadurov;
  vrGL.glScissor(x, y, width, height);
  vrGL.glViewport(x, y, width, height);
  r.viewport[0] = x, r.viewport[1] = y, r.viewport[2] = width, r.viewport[3] = height;
  static const int kDivisors[5] = {1, 1, 2, 4, 8};  // the full-size pair is kept twice
  for (int i = 0; i < 5; ++i) {
    // The division drops fractions first, so a width below 8 gives 0 tiles in slot 4.
    r.tiles[i][0] = TilesOf(width / kDivisors[i]);
    r.tiles[i][1] = TilesOf(height / kDivisors[i]);
  }
}

void vadurov_GetViewport(int* out) {
  if (!out) return;
  GLint v[4] = {0, 0, 0, 0};
  vrGL.glGetIntegerv(VR_GL_VIEWPORT, v);
  for (int i = 0; i < 4; ++i) out[i] = v[i];
}

int vadurov_GetTileCount(int slot, int which) {
  if (slot < 0 || slot > 4 || which < 0 || which > 1) return 0;
  return g_vadurov.tiles[slot][which];
}
