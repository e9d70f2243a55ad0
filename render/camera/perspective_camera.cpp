// The perspective view, its frustum and the small point and rotation helpers.
#include <cmath>

#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/camera/camera.h"
#include "render/render_internal.h"

// Works on whichever matrix is current, unlike vadurov_MultOrtho, so the caller selects the
// projection first. The turn is multiplied in after the frustum and therefore acts on eye
// coordinates before they are projected.
void vadurov_MultFrustum(float l, float r, float b, float t, float n, float f) {
  float m[16] = {};
  m[0] = 2.0f * n / (r - l);
  m[5] = 2.0f * n / (t - b);
  m[8] = (r + l) / (r - l);
  m[9] = (t + b) / (t - b);
  m[10] = -(f + n) / (f - n);
  // Makes the clip w equal to -z of the eye space, which gives the division by distance.
  m[11] = -1.0f;
  m[14] = -2.0f * f * n / (f - n);
  vrGL.glMultMatrixf(m);
  if (vadurov_QuarterTurned()) vrGL.glRotatef(90.0f, 0.0f, 0.0f, -1.0f);
}

const float* vadurov_SetPerspective(int, int, int, int, float n, float f, float fov, float aspect,
                                    const float* modelView, const float* projection, float shiftX, float shiftY,
                                    float eyeX, float eyeY, float focal) {
  float w = static_cast<float>(g_vadurov.screen.width), h = static_cast<float>(g_vadurov.screen.height);
  vrGL.glDepthRange(0.0, 1.0);
  vrGL.glMatrixMode(VR_GL_PROJECTION);
  if (projection)
    vrGL.glLoadMatrixf(projection);
  else
    vrGL.glLoadIdentity();

  float sx, sy;
  // A focal distance of 0 would divide by zero, so it means no eye term. The w / h factor puts
  // shiftY in units of the width: 0.3 on a 640 by 480 screen becomes 0.4.
  if (focal == 0.0f) {
    sx = -shiftX;
    sy = -(shiftY * w / h);
  } else {
    // The eye offset scaled down to the near plane: eyeX 2, near 1 and focal 10 give 0.2. With an
    // identity model-view this cancels the translation below for points at the focal distance, so
    // they keep their horizontal place.
    sx = -(shiftX + eyeX * n / focal);
    sy = -(shiftY * w / h + eyeY * n / focal);
  }
  // Must run before the half sizes are read back from the field-of-view state.
  vadurov_SetFieldOfView(fov, n, aspect);
  const vadurov_FieldOfView* v = vadurov_GetFieldOfView();
  float X = -v->halfWidth, Y = v->halfHeight;
  // On a turned screen the half sizes trade axes to match the turn that vadurov_MultFrustum adds.
  if (vadurov_QuarterTurned())
    vadurov_MultFrustum(sx + Y, sx - Y, sy + X, sy - X, n, f);
  else
    vadurov_MultFrustum(sx - X, sx + X, sy - Y, sy + Y, n, f);

  vrGL.glMatrixMode(VR_GL_MODELVIEW);
  if (modelView)
    vrGL.glLoadMatrixf(modelView);
  else
    vrGL.glLoadIdentity();
  vrGL.glTranslatef(-eyeX, -eyeY, 0.0f);
  vadurov_RefreshMatrixCaches();
  return g_vadurov.projection;
}

void vadurov_ProjectPoint(float* out, const float* m, const float* p) {
  if (!out || !m || !p) return;
  // The input is copied and the result built in r, so out may be the same array as p.
  float v[4] = {p[0], p[1], p[2], 1.0f}, r[4];
  vadurov_TransformVector4(r, v, m);
  out[0] = r[0] / r[3];
  out[1] = r[1] / r[3];
  out[2] = r[2] / r[3];
}

// The axis is not normalised here. The result is column-major: 90 degrees about (0, 0, 1) gives
// out[1] = 1 and out[4] = -1, turning x towards y.
void vadurov_RotationMatrix(float x, float y, float z, float angle, float* out) {
  if (!out) return;
  double a = angle * 3.14159265358979323846 / 180.0;
  float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a)), k = 1.0f - c;
  out[0] = x * x * k + c, out[1] = x * y * k + z * s, out[2] = x * z * k - y * s, out[3] = 0.0f;
  out[4] = x * y * k - z * s, out[5] = y * y * k + c, out[6] = y * z * k + x * s, out[7] = 0.0f;
  out[8] = x * z * k + y * s, out[9] = y * z * k - x * s, out[10] = z * z * k + c, out[11] = 0.0f;
  out[12] = out[13] = out[14] = 0.0f, out[15] = 1.0f;
}
