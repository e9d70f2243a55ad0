// Window to object coordinates and back.
#include <cmath>

#include "render/camera/camera.h"
#include "render/maths/matrix4_internal.h"
#include "render/render_internal.h"
#include "render/screen/screen.h"

namespace {
void ToDouble(const float* m, double* out) {
  for (int i = 0; i < 16; ++i) out[i] = m[i];
}

// The matrix is column-major, so row r is made of elements r, r + 4, r + 8 and r + 12. The input
// is read again for each row, so in and out must not overlap.
void Transform(const double* m, const double* in, double* out) {
  for (int r = 0; r < 4; ++r) out[r] = m[r] * in[0] + m[r + 4] * in[1] + m[r + 8] * in[2] + m[r + 12] * in[3];
}

void CurrentViewport(int* v) {
  vadurov_GetViewport(v);
}
}  // namespace

int vadurov_UnProject(float winX, float winY, float winZ, const float* modelView, const float* projection,
                      const int* viewport, float* objX, float* objY, float* objZ, float* inverseOut) {
  if (!modelView || !projection || !viewport || !objX || !objY || !objZ) return 0;
  // An empty viewport would divide by zero below.
  if (viewport[2] == 0 || viewport[3] == 0) return 0;
  double mv[16], pr[16], product[16], inv[16];
  ToDouble(modelView, mv);
  ToDouble(projection, pr);
  // Projection times model-view takes object to clip coordinates, so its inverse goes the whole
  // way back in one step.
  vadurov_Matrix4Multiply(product, pr, mv);
  if (!vadurov_Matrix4Invert(product, inv)) return 0;
  // Written before the test on w, so a call that returns 0 may already have filled it.
  if (inverseOut)
    for (int i = 0; i < 16; ++i) inverseOut[i] = static_cast<float>(inv[i]);
  // Maps the window position to -1..1 on each axis: in a 640-wide viewport at 0, winX 320 gives 0.
  // The depth is taken to run from 0 to 1, so winZ 0.5 also gives 0.
  double in[4] = {2.0 * (winX - viewport[0]) / viewport[2] - 1.0, 2.0 * (winY - viewport[1]) / viewport[3] - 1.0,
                  2.0 * winZ - 1.0, 1.0};
  double out[4];
  Transform(inv, in, out);
  // The object coordinates are written after this test and stay untouched on failure.
  if (out[3] == 0.0) return 0;
  *objX = static_cast<float>(out[0] / out[3]);
  *objY = static_cast<float>(out[1] / out[3]);
  *objZ = static_cast<float>(out[2] / out[3]);
  return 1;
}

int vadurov_Project(float x, float y, float z, const float* modelView, const float* projection,
                    const int* viewport, float* winX, float* winY) {
  if (!modelView || !projection || !viewport || !winX || !winY) return 0;
  float p[4] = {x, y, z, 1.0f}, eye[4], clip[4];
  vadurov_TransformVector4(eye, p, modelView);
  vadurov_TransformVector4(clip, eye, projection);
  // Returns before winX and winY are written; vadurov_ProjectToWindow relies on the 0 to take its
  // own path. Otherwise an nx of 0.5 in a 640-wide viewport at 0 gives winX 480.
  if (clip[3] == 0.0f) return 0;
  float nx = clip[0] / clip[3], ny = clip[1] / clip[3];
  *winX = viewport[0] + (nx + 1.0f) * 0.5f * viewport[2];
  *winY = viewport[1] + (ny + 1.0f) * 0.5f * viewport[3];
  return 1;
}

void vadurov_ProjectToWindow(float* winX, float* winY, float x, float y, float z, const float* modelView,
                             const float* projection) {
  if (!winX || !winY) return;
  // Each null matrix is replaced on its own, so a caller can pass one and take the other from the
  // cache.
  const float* mv = modelView ? modelView : g_vadurov.modelView;
  const float* pr = projection ? projection : g_vadurov.projection;
  int v[4];
  CurrentViewport(v);
  if (vadurov_Project(x, y, z, mv, pr, v, winX, winY)) return;
  // w is 0: the product's x and y taken as they are.
  float product[16], p[4] = {x, y, z, 1.0f}, out[4];
  vadurov_MatrixMultiply(product, pr, mv);
  vadurov_TransformVector4(out, p, product);
  *winX = v[0] + (out[0] + 1.0f) * 0.5f * v[2];
  *winY = v[1] + (out[1] + 1.0f) * 0.5f * v[3];
}

int vadurov_UnProjectCached(float winX, float winY, float winZ, float* objX, float* objY, float* objZ,
                            float scaleX, float scaleY) {
  if (!objX || !objY || !objZ) return 0;
  int v[4];
  CurrentViewport(v);
  if (v[2] == 0 || v[3] == 0) return 0;
  float product[16];
  // Uses the caches without asking GL, so they must have been refreshed after direct changes to
  // the GL matrices.
  vadurov_MatrixMultiply(product, g_vadurov.projection, g_vadurov.modelView);
  // Inverts in place: from here on product maps clip coordinates back to object coordinates.
  if (!vadurov_MatrixInverse(product)) return 0;
  // The scale is applied before the viewport's origin is taken off: winX 400 with scaleX 0.8
  // becomes 320, the middle of a 640-wide viewport at 0.
  float in[4] = {2.0f * (winX * scaleX - v[0]) / v[2] - 1.0f, 2.0f * (winY * scaleY - v[1]) / v[3] - 1.0f,
                 2.0f * winZ - 1.0f, 1.0f};
  float out[4];
  vadurov_TransformVector4(out, in, product);
  if (out[3] == 0.0f) return 0;
  *objX = out[0] / out[3];
  *objY = out[1] / out[3];
  *objZ = out[2] / out[3];
  return 1;
}
