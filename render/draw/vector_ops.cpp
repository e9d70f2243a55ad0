// Vector and affine-matrix operations and the side-plane test.
#include "render/draw/vector_ops.h"

#include <cmath>
#include <cstring>

#include "render/maths/render_maths.h"

namespace {
vadurov_ViewPlanes g_view = {};
float g_offset1[3], g_offset2[3], g_p1[3], g_p2[3];
}  // namespace

// Applies a first, then b: a moving x by 1 and b scaling by 2 give a translation of 2. Building in
// r lets out be a or b, and elements 3, 7, 11 and 15 of out keep their values.
void vadurov_AffineMul(float* out, const float* a, const float* b) {
  float r[16];
  std::memcpy(r, out, sizeof r);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[4 * i + j] = a[4 * i] * b[j] + a[4 * i + 1] * b[4 + j] + a[4 * i + 2] * b[8 + j];
  for (int j = 0; j < 3; ++j) r[12 + j] = a[12] * b[j] + a[13] * b[4 + j] + a[14] * b[8 + j] + b[12 + j];
  std::memcpy(out, r, sizeof r);
}

void vadurov_TransformAffine(float* v, const float* m) {
  float x = v[0], y = v[1], z = v[2];
  v[0] = m[0] * x + m[4] * y + m[8] * z + m[12];
  v[1] = m[1] * x + m[5] * y + m[9] * z + m[13];
  v[2] = m[2] * x + m[6] * y + m[10] * z + m[14];
}

void vadurov_RotateVector(float* v, const float* m) {
  float x = v[0], y = v[1], z = v[2];
  v[0] = m[0] * x + m[4] * y + m[8] * z;
  v[1] = m[1] * x + m[5] * y + m[9] * z;
  v[2] = m[2] * x + m[6] * y + m[10] * z;
}

void vadurov_Sub3(float* out, const float* a, const float* b) {
  out[0] = a[0] - b[0], out[1] = a[1] - b[1], out[2] = a[2] - b[2];
}
void vadurov_SubFrom3(float* v, const float* a) { v[0] -= a[0], v[1] -= a[1], v[2] -= a[2]; }
void vadurov_Add3(float* v, const float* a) { v[0] += a[0], v[1] += a[1], v[2] += a[2]; }
void vadurov_Scale3(float* v, float f) { v[0] *= f, v[1] *= f, v[2] *= f; }
float vadurov_Dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
void vadurov_Cross3(float* out, const float* a, const float* b) {
  float x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2], z = a[0] * b[1] - a[1] * b[0];
  out[0] = x, out[1] = y, out[2] = z;
}
void vadurov_Zero3(float* v) { v[0] = v[1] = v[2] = 0.0f; }
void vadurov_Copy3x4(float* out, const float* m) { std::memcpy(out, m, 12 * sizeof(float)); }
void vadurov_ScaleRows(float* out, const float* m, const float* s) {
  for (int i = 0; i < 3; ++i) {
    out[i] = m[i] * s[0];
    out[4 + i] = m[4 + i] * s[1];
    out[8 + i] = m[8 + i] * s[2];
  }
}

float vadurov_InvSqrt(float x) {
  if (!(x > 0.0f)) return 0.0f;
  return 1.0f / std::sqrt(x);
}

void vadurov_Normalize3(float* v) {
  float f = vadurov_InvSqrt(vadurov_Dot3(v, v));
  // A squared length that overflows to infinity gives f = 0, so a vector such as (1e20, 0, 0)
  // stays unchanged too.
  if (f == 0.0f || std::isnan(f) || std::isinf(f)) return;
  vadurov_Scale3(v, f);
}

// Widening before the negation lets -32768 through without overflow. For example, 16256 is 0x3F80,
// giving bits 0x3F800000, which is 1.0, and -16256 gives -1.0.
float vadurov_HalfToFloat(int16_t h) {
  int32_t magnitude = h < 0 ? -static_cast<int32_t>(h) : h;
  uint32_t bits = static_cast<uint32_t>(magnitude & 0xFFFF) << 16;
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return h < 0 ? -f : f;
}

vadurov_ViewPlanes* vadurov_GetViewPlanes() { return &g_view; }

// Each offset lies along the view's third axis before the rotation; d = 1 and a sine of 0.5 give
// length 2. The offsets are stored, so call this again after fov, rotation or d changes and before
// vadurov_PlaneVectors.
void vadurov_SetPlaneOffset(float d) {
  float g1 = vadurov_FastSin(g_view.fov[0]), g2 = vadurov_FastSin(g_view.fov[1]);
  g_offset1[0] = g_offset1[1] = 0, g_offset1[2] = g1 != 0.0f ? d / g1 : 0.0f;
  g_offset2[0] = g_offset2[1] = 0, g_offset2[2] = g2 != 0.0f ? d / g2 : 0.0f;
  vadurov_RotateVector(g_offset1, g_view.rotation);
  vadurov_RotateVector(g_offset2, g_view.rotation);
}

// Subtracting an offset measures the point from an eye moved by it, one moved eye for each
// field-of-view value.
void vadurov_PlaneVectors(const float* point) {
  vadurov_Sub3(g_p1, point, g_view.eye);
  vadurov_SubFrom3(g_p1, g_offset1);
  vadurov_Sub3(g_p2, point, g_view.eye);
  vadurov_SubFrom3(g_p2, g_offset2);
}

// A positive dot product rejects, so a point exactly on a plane counts as inside. Normals 0 and 2
// use the first offset, 1 and 3 the second.
int vadurov_InsidePlanes() {
  if (vadurov_Dot3(g_p2, g_view.normals[3]) > 0) return 0;
  if (vadurov_Dot3(g_p2, g_view.normals[1]) > 0) return 0;
  if (vadurov_Dot3(g_p1, g_view.normals[2]) > 0) return 0;
  if (vadurov_Dot3(g_p1, g_view.normals[0]) > 0) return 0;
  return 1;
}
