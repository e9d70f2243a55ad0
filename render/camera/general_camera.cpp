// The general and orthographic cameras (kept for 3D views; the game draws
// through the 2D view).
#include <cstring>

#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/camera/camera.h"
#include "render/render_internal.h"

namespace {
// Copies bits instead of converting the value, because the words are unsigned: a scale of 1.0f is
// kept as 0x3F800000, not as 1.
void KeepFrustumWords(const float* projection) {
  static const int kElements[4] = {0, 5, 8, 9};
  for (int i = 0; i < 4; ++i) std::memcpy(&g_vadurov.frustumPlanes[i], &projection[kElements[i]], 4);
}

// Leaves GL's matrix mode on the given mode.
void LoadOrIdentity(GLenum mode, const float* m) {
  vrGL.glMatrixMode(mode);
  if (m)
    vrGL.glLoadMatrixf(m);
  else
    vrGL.glLoadIdentity();
}
}  // namespace

const float* vadurov_SetCamera(const float* camera, const float* scene, const float* projection) {
  float view[16], modelView[16], sceneM[16], proj[16];
  vadurov_MatrixIdentity(view);
  if (camera) {
    // The inverse is taken in place, so it works on a copy and the caller's camera stays as it
    // was.
    vadurov_MatrixCopy(view, camera);
    vadurov_MatrixInverse(view);
  }
  vadurov_MatrixIdentity(sceneM);
  if (scene) vadurov_MatrixCopy(sceneM, scene);
  vadurov_MatrixMultiply(modelView, view, sceneM);
  vadurov_MatrixIdentity(proj);
  if (projection) vadurov_MatrixCopy(proj, projection);
  KeepFrustumWords(proj);
  // The model-view goes last, which leaves GL in model-view mode.
  vadurov_LoadProjection(proj);
  vadurov_LoadModelView(modelView);
  return g_vadurov.projection;
}

void vadurov_LoadCamera(const float* modelView, const float* projection) {
  LoadOrIdentity(VR_GL_PROJECTION, projection);
  LoadOrIdentity(VR_GL_MODELVIEW, modelView);
  // The loads above went straight to GL, so the caches are stale until this read; the frustum
  // words are then taken from the fresh projection.
  vadurov_RefreshMatrixCaches();
  KeepFrustumWords(g_vadurov.projection);
}

void vadurov_SetOrthoCamera(float l, float r, float b, float t, float n, float f, const float* modelView,
                            const float* projection) {
  // The aspect is height over width: a 640 by 480 box gives 0.75. A box of no width uses 1 to
  // avoid dividing by zero.
  vadurov_SetFieldOfView(90.0f, n, r != l ? (t - b) / (r - l) : 1.0f);
  LoadOrIdentity(VR_GL_PROJECTION, projection);
  // Multiplies onto the projection just loaded; loading afterwards would discard the box.
  vadurov_MultOrtho(l, r, b, t, n, f);
  LoadOrIdentity(VR_GL_MODELVIEW, modelView);
  vadurov_RefreshMatrixCaches();
}

const unsigned* vadurov_GetFrustumWords() { return g_vadurov.frustumPlanes; }
