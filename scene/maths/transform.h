// Transform routines shared by the camera and the 3D nodes: Euler angles to
// a quaternion, a quaternion to a rotation matrix, matrix copies and row
// scaling, and the overlap test of two axis-aligned rectangles. Angles go
// through the shared 4096-step sine table (core/util/maths.h).
//
// Matrices here are row-major: a 3 x 3 is nine floats row by row; a 3 x 4 is
// the 3 x 3 followed by a translation row; a 4 x 4 is four rows of four whose
// last column is (0, 0, 0, 1) and whose translation is the fourth row
// (elements 12, 13, 14: the same words as the renderer's column-major form).
#pragma once
#include <cstdint>

// A quaternion by named parts (nothing depends on their order in memory).
struct core_cQuat {
  float w, x, y, z;
};

// A 3 x 3 rotation-and-scale part with a translation row.
struct core_cMatrix3x4 {
  float m[9];
  float t[3];
};

// A bounding rectangle of the 2D scene: left, top, right, bottom, and a
// valid flag (an invalid record is empty).
struct zov_cRect {
  float x0, y0, x1, y1;
  uint8_t valid;
};

// Angles in degrees about x, y and z; each becomes half a 4096-step angle
// (degrees x 2048 / 360, in 16.16 fixed point, its integer part) and the
// y and z halves are negated before the sines and cosines are read.
void core_EulerToQuaternion(core_cQuat* out, float x, float y, float z);
// The 3 x 3 rotation of q scaled by s = 2 / |q|^2; a zero quaternion (s = 0)
// gives the identity.
void core_QuaternionToMatrix(float out[9], const core_cQuat& q);
// Rows 0, 1, 2 and the translation's x, y, z multiplied by scale x, y, z.
void core_MatrixScaleRows(core_cMatrix3x4* m, const float scale[3]);
// The 3 x 4 as a 4 x 4 (last column 0, 0, 0, 1).
void core_Matrix3x4To4x4(float out[16], const core_cMatrix3x4& m);
void core_MatrixCopy4x4(float out[16], const float in[16]);
void core_TransformCopy(core_cMatrix3x4* out, const core_cMatrix3x4& in);
// False when a lies wholly left of, above, right of or below b; true
// otherwise (touching edges overlap). Only the four values are compared.
bool core_RectOverlap(const zov_cRect& a, const zov_cRect& b);
// a grows to hold b; an invalid record takes the other's values.
void zov_RectMerge(zov_cRect* a, const zov_cRect& b);
