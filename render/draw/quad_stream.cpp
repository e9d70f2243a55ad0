// The quad stream: four corners, each with its queued colour and normal and
// the texture coordinates of the units given, emitted in strip order.
#include "render/draw/vector_ops.h"
#include "render/mesh/mesh.h"

namespace {
struct Entry {
  float v[4];  // x/red, y/green, z/blue, alpha
};
Entry g_colours[4], g_normals[4];
int g_colourAt = 0, g_normalAt = 0;
float g_corners[4][2][2];  // corner A..D, unit 0..1, (s, t)
int g_units = 0;
}  // namespace

void vadurov_SetQuadTexCoords(int unit, float s0, float t0, float s1, float t1) {
  if (unit < 0 || unit > 1) return;
  float* a = g_corners[0][unit];
  float* b = g_corners[1][unit];
  float* c = g_corners[2][unit];
  float* d = g_corners[3][unit];
  a[0] = s0, a[1] = t0;
  b[0] = s0, b[1] = t1;
  c[0] = s1, c[1] = t0;
  d[0] = s1, d[1] = t1;
  g_units = unit + 1;
}

void vadurov_PushCommand(float a, float r, float g, float b) {
  if (g_colourAt >= 4) return;  // four corners at most
  g_colours[g_colourAt++] = Entry{{r, g, b, a}};
}

void vadurov_PushNormal(float x, float y, float z) {
  if (g_normalAt >= 4) return;
  g_normals[g_normalAt++] = Entry{{x, y, z, 0}};
}

void vadurov_ReplayCommands(float x0, float y0, float x1, float y1, float zA, float zB, float zC, float zD) {
  // Strip order: A, C, B, D.
  const float pos[4][3] = {{x0, y0, zA}, {x1, y0, zC}, {x0, y1, zB}, {x1, y1, zD}};
  const int corner[4] = {0, 2, 1, 3};
  for (int i = 0; i < 4; ++i) {
    const Entry& c = g_colours[i];
    vadurov_Color4f(c.v[3], c.v[0], c.v[1], c.v[2]);
    const Entry& n = g_normals[i];
    vadurov_Normal3f(n.v[0], n.v[1], n.v[2]);
    for (int u = 0; u < g_units; ++u) vadurov_TexCoord2f(u, g_corners[corner[i]][u][0], g_corners[corner[i]][u][1]);
    vadurov_Vertex3f(pos[i][0], pos[i][1], pos[i][2]);
  }
  g_units = 0;
  g_colourAt = g_normalAt = 0;
}
