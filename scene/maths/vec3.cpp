// The 3D layer's vectors, matrices, quaternions and boxes.
#include "scene/maths/vec3.h"

#include "core/util/maths.h"

void core_Vec3Min(float a[3], const float b[3]) {
  for (int i = 0; i < 3; ++i) a[i] = core_FMin(a[i], b[i]);
}

void core_Vec3Max(float a[3], const float b[3]) {
  for (int i = 0; i < 3; ++i) a[i] = core_FMax(a[i], b[i]);
}

// v acts as a row vector and is copied first, so out may be v. core_QuaternionToMatrix lays its
// matrix out for column vectors, so that matrix used here turns v the opposite way to
// core_QuatRotate.
void core_Mat3MulVec(float out[3], const float m[9], const float v[3]) {
  const float x = v[0], y = v[1], z = v[2];
  out[0] = m[0] * x + m[3] * y + m[6] * z;
  out[1] = m[1] * x + m[4] * y + m[7] * z;
  out[2] = m[2] * x + m[5] * y + m[8] * z;
}

void core_Mat3Negate(float m[9]) {
  for (int i = 0; i < 9; ++i) m[i] = -m[i];
}

// w is 1 when the last column is (0, 0, 0, 1), and the division then changes nothing. Any other
// matrix must not give w = 0 for the point.
void core_Mat4TransformPoint(float out[3], const float m[16], const float p[3]) {
  const float x = p[0], y = p[1], z = p[2];
  const float w = m[3] * x + m[7] * y + m[11] * z + m[15];
  out[0] = (m[0] * x + m[4] * y + m[8] * z + m[12]) / w;
  out[1] = (m[1] * x + m[5] * y + m[9] * z + m[13]) / w;
  out[2] = (m[2] * x + m[6] * y + m[10] * z + m[14]) / w;
}

void core_Mat3Mul(float out[9], const float a[9], const float b[9]) {
  // The product is gathered in r because out may be one of the inputs. With row vectors the result
  // applies a first, then b.
  float r[9];
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      r[row * 3 + col] = a[row * 3] * b[col] + a[row * 3 + 1] * b[3 + col] + a[row * 3 + 2] * b[6 + col];
  for (int i = 0; i < 9; ++i) out[i] = r[i];
}

// Used with core_QuatRotate, the product turns by b first and then by a, the reverse of the order
// in core_Mat3Mul.
core_cQuat core_QuatMul(const core_cQuat& a, const core_cQuat& b) {
  core_cQuat r;
  r.w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
  r.x = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
  r.y = a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z;
  r.z = a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x;
  return r;
}

// q must have unit length, since nothing here divides by it. For w = z = 0.7071 and v = (1, 0, 0),
// t is (0, 0.7071, 0), u is (-0.5, 0, 0) and the result is (0, 1, 0).
void core_QuatRotate(float out[3], const core_cQuat& q, const float v[3]) {
  const float vx = v[0], vy = v[1], vz = v[2];
  const float tx = q.y * vz - q.z * vy, ty = q.z * vx - q.x * vz, tz = q.x * vy - q.y * vx;
  const float ux = q.y * tz - q.z * ty, uy = q.z * tx - q.x * tz, uz = q.x * ty - q.y * tx;
  out[0] = vx + 2.0f * q.w * tx + 2.0f * ux;
  out[1] = vy + 2.0f * q.w * ty + 2.0f * uy;
  out[2] = vz + 2.0f * q.w * tz + 2.0f * uz;
}

// The two corners are stored as given, not sorted, and core_BoxOverlap relies on min <= max.
// Corner 5 (binary 101) takes x and z from max and y from min.
void core_BoxSet(core_cBox3D* box, const float min[3], const float max[3]) {
  for (int i = 0; i < 3; ++i) {
    box->min[i] = min[i];
    box->max[i] = max[i];
  }
  for (int c = 0; c < 8; ++c)
    for (int i = 0; i < 3; ++i) box->corners[c][i] = (c >> i) & 1 ? max[i] : min[i];
  box->valid = 1;
}

void core_BoxCopy(core_cBox3D* a, const core_cBox3D& b) {
  if (a != &b) *a = b;
}

bool core_BoxOverlap(const core_cBox3D& a, const core_cBox3D& b) {
  if (!a.valid || !b.valid) return false;
  for (int i = 0; i < 3; ++i)
    if (a.max[i] < b.min[i] || a.min[i] > b.max[i]) return false;
  return true;
}

// All eight corners are needed because a rotation can make any of them the outermost. The result
// encloses the turned box, so repeated turns make it grow: a square of half-width 1 turned 45
// degrees becomes 1.414, and 2 after a second such turn.
void core_BoxTransform(core_cBox3D* box, const float m[16]) {
  float lo[3], hi[3];
  for (int c = 0; c < 8; ++c) {
    float p[3];
    core_Mat4TransformPoint(p, m, box->corners[c]);
    // The first corner seeds both limits, so no artificial starting extremes are needed.
    if (c == 0) {
      for (int i = 0; i < 3; ++i) lo[i] = hi[i] = p[i];
    } else {
      core_Vec3Min(lo, p);
      core_Vec3Max(hi, p);
    }
  }
  // core_BoxSet marks the box valid, so the old flag is put back to keep an invalid box invalid.
  const uint8_t valid = box->valid;
  core_BoxSet(box, lo, hi);
  box->valid = valid;
}

void core_BoxMerge(core_cBox3D* a, const core_cBox3D& b) {
  if (!b.valid) return;
  if (!a->valid) {
    core_BoxCopy(a, b);
    return;
  }
  // Going through core_BoxSet rebuilds the eight corners too; core_BoxTransform reads those, not
  // min and max.
  float lo[3] = {a->min[0], a->min[1], a->min[2]}, hi[3] = {a->max[0], a->max[1], a->max[2]};
  core_Vec3Min(lo, b.min);
  core_Vec3Max(hi, b.max);
  core_BoxSet(a, lo, hi);
}
