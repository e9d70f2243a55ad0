// Vector, matrix and quaternion routines of the small 3D layer, and its
// axis-aligned box with eight corners. Floats; matrices row-major (see
// transform.h): Mat3 is nine floats, Mat4 sixteen with the translation in
// elements 12, 13, 14.
#pragma once
#include <cstdint>

#include "scene/maths/transform.h"

// An axis-aligned 3D box: minimum and maximum corners, the eight corners
// (bit 0 of the index picks x, bit 1 y, bit 2 z from the maximum) and a
// valid flag.
struct core_cBox3D {
  float min[3];
  float max[3];
  float corners[8][3];
  uint8_t valid;
};

void core_Vec3Min(float a[3], const float b[3]);  // a = component-wise min
void core_Vec3Max(float a[3], const float b[3]);  // a = component-wise max
// (m0 vx + m3 vy + m6 vz, m1 vx + m4 vy + m7 vz, m2 vx + m5 vy + m8 vz)
void core_Mat3MulVec(float out[3], const float m[9], const float v[3]);
void core_Mat3Negate(float m[9]);
// m applied to (p, 1) and divided by the fourth component.
void core_Mat4TransformPoint(float out[3], const float m[16], const float p[3]);
// out = a x b (out may be a or b).
void core_Mat3Mul(float out[9], const float a[9], const float b[9]);
// The Hamilton product a b.
core_cQuat core_QuatMul(const core_cQuat& a, const core_cQuat& b);
// v turned by q: t = u x v, v' = v + 2 w t + 2 (u x t) with u = (x, y, z).
void core_QuatRotate(float out[3], const core_cQuat& q, const float v[3]);

// The box from two corners, its eight corners filled, valid.
void core_BoxSet(core_cBox3D* box, const float min[3], const float max[3]);
void core_BoxCopy(core_cBox3D* a, const core_cBox3D& b);
// False when either box is invalid or they are apart on any axis.
bool core_BoxOverlap(const core_cBox3D& a, const core_cBox3D& b);
// The eight corners through m; the box becomes their minimum and maximum.
void core_BoxTransform(core_cBox3D* box, const float m[16]);
// a grows to hold b; an invalid a takes b.
void core_BoxMerge(core_cBox3D* a, const core_cBox3D& b);
