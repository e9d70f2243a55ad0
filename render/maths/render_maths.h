// The renderer's small numeric routines: 4 x 4 float matrices in GL's
// column-major order (element (row r, column c) at index r + 4c, translation
// in 12, 13, 14), the table sine, cosine and tangent, a polynomial arctangent,
// the field of view of the perspective camera and the conversions used when
// vertices are packed. Single precision throughout.
#pragma once
#include <cstdint>

float vadurov_ToFloat(float f);                // f unchanged
float vadurov_Sin(float radians);              // the runtime sine
float vadurov_Cos(float radians);              // the runtime cosine
float vadurov_DegToRad(float degrees);         // pi * d / 180
int32_t vadurov_AngleToIndex(float radians);   // vrFloatToInt(651.8986 * a)
float vadurov_TableSin(int32_t index);         // table[i & 0xFFF]
float vadurov_TableCos(int32_t index);         // table[(i + 1024) & 0xFFF]
float vadurov_FastSin(float radians);
float vadurov_FastCos(float radians);
// Table sine over table cosine; the largest float when the cosine is +0.
float vadurov_FastTan(float radians);
// Polynomial arctangent, meant for -1 <= x <= 1.
float vadurov_Atan(float x);

// The field of view the perspective camera last computed.
struct vadurov_FieldOfView {
  float halfAngle;          // radians
  float verticalHalfAngle;  // radians
  float halfWidth;          // of the near plane, stored negative
  float halfHeight;         // of the near plane
  float negNear;            // -near
};
void vadurov_SetFieldOfView(float fovDegrees, float nearDistance, float aspect);
const vadurov_FieldOfView* vadurov_GetFieldOfView();

void vadurov_MatrixIdentity(float* m);
// out = a x b; out must be neither a nor b.
void vadurov_MatrixMultiply(float* out, const float* a, const float* b);
void vadurov_MatrixCopy(float* dst, const float* src);
// Scales the x, y and z axes (the first three columns) by v[0], v[1], v[2].
void vadurov_MatrixScale(float* m, const float* v);
// m replaced by its inverse; 0 and m unchanged when it is singular, else 1.
int vadurov_MatrixInverse(float* m);
// Inverse of a rotation-plus-translation matrix; out may be m.
void vadurov_MatrixInverseRigid(float* out, const float* m);
// out = x, y, z of m x (p, 1), without the division by w.
void vadurov_TransformPoint(float* out, const float* p, const float* m);
// out = m x v for a four-component v.
void vadurov_TransformVector4(float* out, const float* v, const float* m);
// Scratch matrix n of the start-up matrix block; null before the tables are
// made or for n out of range.
float* vadurov_ScratchMatrix(int n);

float vadurov_ByteToNormal(int8_t b);  // negatives / 128, the others / 127
double vadurov_ByteToDouble(int8_t b);
void vadurov_BytesToShorts(int16_t* out, const int8_t* in);  // three bytes, each x 256

// Conversions the engine shares: x * 65536 rounded to the nearest integer,
// then shifted right by 16 (rounds toward minus infinity at 1/65536); and a
// signed integer to the nearest float.
int32_t vrFloatToInt(float x);
float vrIntToFloat(int32_t value);
