// The 2D orthographic view.
#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/camera/camera.h"
#include "render/render_internal.h"

// The box needs a nonzero extent on each axis. With l = 0 and r = 640, m[0] is 2/640 and m[12] is
// -1, so x = 0 lands on -1 and x = 640 on 1.
void vadurov_MultOrtho(float l, float r, float b, float t, float n, float f) {
  float m[16] = {};
  m[0] = 2.0f / (r - l);
  m[5] = 2.0f / (t - b);
  m[10] = -2.0f / (f - n);
  m[12] = -(r + l) / (r - l);
  m[13] = -(t + b) / (t - b);
  m[14] = -(f + n) / (f - n);
  m[15] = 1.0f;
  vrGL.glMatrixMode(VR_GL_PROJECTION);
  vrGL.glMultMatrixf(m);
}

const float* vadurov_SetOrtho2D(float l, float r, float b, float t, float n, float f, float angle) {
  vrGL.glDepthRange(0.0, 1.0);
  vrGL.glMatrixMode(VR_GL_MODELVIEW);
  vrGL.glLoadIdentity();
  vrGL.glMatrixMode(VR_GL_PROJECTION);
  vrGL.glLoadIdentity();
  // Multiplied in before the box, so it turns the box's output.
  if (vadurov_QuarterTurned()) vrGL.glRotatef(angle == 0.0f ? -90.0f : angle, 0.0f, 0.0f, -1.0f);
  vadurov_MultOrtho(l, r, b, t, n, f);
  vadurov_RefreshMatrixCaches();
  return g_vadurov.projection;
}
