// Small 3-vector and 3 x 4 affine-matrix operations of the draw routines
// (affine matrices are 16 floats in GL column order, translation in 12..14),
// and the side-plane test of the clipped buffer draw.
#pragma once
#include <cstdint>

void vadurov_AffineMul(float* out, const float* a, const float* b);
void vadurov_TransformAffine(float* v, const float* m);  // v = m x (v, 1)
void vadurov_RotateVector(float* v, const float* m);     // without the translation
void vadurov_Sub3(float* out, const float* a, const float* b);
void vadurov_SubFrom3(float* v, const float* a);  // v -= a
void vadurov_Add3(float* v, const float* a);      // v += a
void vadurov_Scale3(float* v, float f);
float vadurov_Dot3(const float* a, const float* b);
void vadurov_Cross3(float* out, const float* a, const float* b);
void vadurov_Zero3(float* v);
void vadurov_Copy3x4(float* out, const float* m);  // 12 floats
void vadurov_ScaleRows(float* out, const float* m, const float* s);
// 1 / sqrt(x); 0 for x <= 0 or not a number.
float vadurov_InvSqrt(float x);
// v scaled to length 1; unchanged when its length is 0 or not a number.
void vadurov_Normalize3(float* v);
// h >= 0: the float whose upper 16 bits are h; h < 0: minus that of -h.
float vadurov_HalfToFloat(int16_t h);

// The view record of the side-plane test: two field-of-view values, the
// view rotation (3 x 4), the eye and four side-plane normals.
struct vadurov_ViewPlanes {
  float fov[2];
  float rotation[16];
  float eye[3];
  float normals[4][3];
};
vadurov_ViewPlanes* vadurov_GetViewPlanes();
void vadurov_SetPlaneOffset(float d);
void vadurov_PlaneVectors(const float* point);
// 1 when the point last given lies inside all four side planes.
int vadurov_InsidePlanes();

// The quad stream: per-corner texture coordinates of units 0 and 1, queued
// colours and normals, replayed as one four-vertex strip.
void vadurov_SetQuadTexCoords(int unit, float s0, float t0, float s1, float t1);
void vadurov_PushCommand(float a, float r, float g, float b);
void vadurov_PushNormal(float x, float y, float z);
// Corners (x0, y0), (x1, y0), (x0, y1), (x1, y1) with depths zA, zC, zB, zD,
// between the caller's vadurov_Begin(3) and vadurov_End.
void vadurov_ReplayCommands(float x0, float y0, float x1, float y1, float zA, float zB, float zC, float zD);
