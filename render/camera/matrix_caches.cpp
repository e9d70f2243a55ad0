// The cached model-view, projection and texture-generation matrices.
#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/camera/camera.h"
#include "render/render_internal.h"

// Needed after GL itself has changed a matrix, as with glMultMatrixf or glRotatef; the reads do
// not depend on the matrix mode.
void vadurov_RefreshMatrixCaches() {
  vrGL.glGetFloatv(VR_GL_MODELVIEW_MATRIX, g_vadurov.modelView);
  vrGL.glGetFloatv(VR_GL_PROJECTION_MATRIX, g_vadurov.projection);
}

// Leaves GL in model-view mode.
void vadurov_LoadModelView(const float* m) {
  if (!m) return;
  vadurov_MatrixCopy(g_vadurov.modelView, m);
  vrGL.glMatrixMode(VR_GL_MODELVIEW);
  vrGL.glLoadMatrixf(g_vadurov.modelView);
}

void vadurov_LoadProjection(const float* m) {
  if (!m) return;
  vadurov_MatrixCopy(g_vadurov.projection, m);
  vrGL.glMatrixMode(VR_GL_PROJECTION);
  vrGL.glLoadMatrixf(g_vadurov.projection);
}

// These return the live caches: writing through the pointer changes no GL matrix.
float* vadurov_GetModelView() { return g_vadurov.modelView; }
float* vadurov_GetProjection() { return g_vadurov.projection; }
float* vadurov_GetTexGenMatrix() { return g_vadurov.texGenMatrix; }

// Changes the cache alone; null keeps the old matrix.
void vadurov_SetTexGenMatrix(const float* m) {
  if (m) vadurov_MatrixCopy(g_vadurov.texGenMatrix, m);
}
