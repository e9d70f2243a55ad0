// Quaternions, rotation matrices, copies and the rectangle overlap test.
#include "scene/maths/transform.h"

#include <cstring>

#include "core/util/maths.h"

namespace {
// Half a 4096-step angle from degrees, through 16.16 fixed point.
int32_t HalfSteps(float degrees) {
  // Ninety degrees gives 90 x 2048 / 360 = 512 steps. The angle must stay within about 5760
  // degrees either way, or the 16.16 value no longer fits an int32.
  const int32_t fixed = static_cast<int32_t>(degrees * 2048.0f / 360.0f * 65536.0f);
  // The shift rounds down, not towards zero: 0.5 degrees (2.84 steps) becomes 2, but -0.5 degrees
  // becomes -3.
  return fixed >> 16;
}
}  // namespace

void core_EulerToQuaternion(core_cQuat* out, float x, float y, float z) {
  // y and z are negated after rounding, so passing a negated angle instead can differ by one step.
  const int32_t hx = HalfSteps(x), hy = -HalfSteps(y), hz = -HalfSteps(z);
  const float sx = core_Sin(hx), cx = core_Cos(hx);
  const float sy = core_Sin(hy), cy = core_Cos(hy);
  const float sz = core_Sin(hz), cz = core_Cos(hz);
  out->x = sx * cz * cy - sz * cx * sy;
  out->y = -(cx * cz * sy + sx * sz * cy);
  out->z = sz * cx * cy - sx * cz * sy;
  out->w = sx * sz * sy + cx * cz * cy;
}

void core_QuaternionToMatrix(float out[9], const core_cQuat& q) {
  // q need not have unit length, because dividing by n takes the length out. With w = z = 1 and x
  // = y = 0, n is 2 and s is 1, giving the quarter turn out[0] = 0, out[1] = -1, out[3] = 1.
  const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  const float s = n == 0.0f ? 0.0f : 2.0f / n;
  out[0] = 1.0f - s * (q.y * q.y + q.z * q.z);
  out[1] = s * (q.x * q.y - q.w * q.z);
  out[2] = s * (q.x * q.z + q.w * q.y);
  out[3] = s * (q.x * q.y + q.w * q.z);
  out[4] = 1.0f - s * (q.x * q.x + q.z * q.z);
  out[5] = s * (q.y * q.z - q.w * q.x);
  out[6] = s * (q.x * q.z - q.w * q.y);
  out[7] = s * (q.y * q.z + q.w * q.x);
  out[8] = 1.0f - s * (q.x * q.x + q.y * q.y);
}

void core_MatrixScaleRows(core_cMatrix3x4* m, const float scale[3]) {
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) m->m[row * 3 + col] *= scale[row];
    m->t[row] *= scale[row];
  }
}

// out is written while m is still being read, so the two must not share storage.
void core_Matrix3x4To4x4(float out[16], const core_cMatrix3x4& m) {
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) out[row * 4 + col] = m.m[row * 3 + col];
    out[row * 4 + 3] = 0.0f;
  }
  out[12] = m.t[0];
  out[13] = m.t[1];
  out[14] = m.t[2];
  out[15] = 1.0f;
}

// memmove lets out and in overlap or be the same matrix.
void core_MatrixCopy4x4(float out[16], const float in[16]) { std::memmove(out, in, 16 * sizeof(float)); }

void core_TransformCopy(core_cMatrix3x4* out, const core_cMatrix3x4& in) {
  if (out != &in) *out = in;
}

// An invalid record's values are compared like any others, so callers that care test the flag
// first; core_BoxOverlap tests it itself.
bool core_RectOverlap(const zov_cRect& a, const zov_cRect& b) {
  if (a.x1 < b.x0) return false;
  if (a.y1 < b.y0) return false;
  if (a.x0 > b.x1) return false;
  if (a.y0 > b.y1) return false;
  return true;
}

// An invalid b is skipped so that its leftover values cannot stretch a.
void zov_RectMerge(zov_cRect* a, const zov_cRect& b) {
  if (!b.valid) return;
  if (!a->valid) {
    *a = b;
    return;
  }
  a->x0 = core_FMin(a->x0, b.x0);
  a->y0 = core_FMin(a->y0, b.y0);
  a->x1 = core_FMax(a->x1, b.x1);
  a->y1 = core_FMax(a->y1, b.y1);
}
