// 4 x 4 column-major float matrices.
#include <cmath>
#include <cstring>

#include "core/util/math_tables.h"
#include "render/maths/matrix4_internal.h"
#include "render/maths/render_maths.h"

// Wraps the shared 4 x 4 routines with null checks and adds the affine helpers. A null matrix or
// vector makes a call do nothing, and the inverse then reports 0. Results go straight into the
// caller's array, so whether input and output may overlap depends on each routine taking a copy
// first.
void vadurov_MatrixIdentity(float* m) {
  if (!m) return;
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void vadurov_MatrixMultiply(float* out, const float* a, const float* b) {
  if (!out || !a || !b) return;
  vadurov_Matrix4Multiply(out, a, b);
}

void vadurov_MatrixCopy(float* dst, const float* src) {
  if (dst && src) std::memmove(dst, src, 16 * sizeof(float));
}

void vadurov_MatrixScale(float* m, const float* v) {
  if (!m || !v) return;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 4; ++r) m[r + 4 * c] *= v[c];
}

int vadurov_MatrixInverse(float* m) {
  if (!m) return 0;
  // Inverting in place works because the routine computes in its own array and writes the result
  // last.
  return vadurov_Matrix4Invert(m, m) ? 1 : 0;
}

void vadurov_MatrixInverseRigid(float* out, const float* m) {
  if (!out || !m) return;
  float src[16];
  vadurov_MatrixCopy(src, m);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out[r + 4 * c] = src[c + 4 * r];
  // Uses the transposed rotation just written to out, so it must follow that loop. With no
  // rotation, a translation of (5, 0, 0) becomes (-5, 0, 0).
  for (int r = 0; r < 3; ++r)
    out[12 + r] = -(out[r] * src[12] + out[r + 4] * src[13] + out[r + 8] * src[14]);
  out[3] = out[7] = out[11] = 0.0f;
  out[15] = 1.0f;
}

void vadurov_TransformPoint(float* out, const float* p, const float* m) {
  if (!out || !p || !m) return;
  // Read up front so that out may be p.
  float x = p[0], y = p[1], z = p[2];
  for (int r = 0; r < 3; ++r) out[r] = m[r] * x + m[r + 4] * y + m[r + 8] * z + m[r + 12];
}

void vadurov_TransformVector4(float* out, const float* v, const float* m) {
  if (!out || !v || !m) return;
  float in[4] = {v[0], v[1], v[2], v[3]};
  for (int r = 0; r < 4; ++r) out[r] = m[r] * in[0] + m[r + 4] * in[1] + m[r + 8] * in[2] + m[r + 12] * in[3];
}

float* vadurov_ScratchMatrix(int n) {
  const vrMathTables* t = vrMathGetTables();
  if (!t || !t->matrixBlock || n < 0 || n >= VR_MATH_MATRIX_COUNT) return nullptr;
  return t->matrixBlock + 16 * n;
}
