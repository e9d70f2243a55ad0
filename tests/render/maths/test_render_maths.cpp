// Matrices, table trigonometry, the field of view and conversions.
#include <gtest/gtest.h>

#include <cmath>

#include "render/maths/render_maths.h"

namespace {

// Checks the maths helpers against values worked out by hand or by the standard library. Matrices
// are 16 floats stored by column, with the translation in elements 12 to 14, and are compared
// element by element within a tolerance. The cases also fix the edges that callers may lean on:
// working in place, a singular input, angles past one turn and rounding near whole numbers.
void ExpectMatrixNear(const float* a, const float* b, float tolerance = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
}

TEST(TableTrig, SineTableAndItsQuarterTurn) {
  EXPECT_EQ(vadurov_AngleToIndex(0.0f), 0);
  // One turn is 4096 entries, so a cosine is the sine read 1024 entries, a quarter turn, further
  // on.
  EXPECT_EQ(vadurov_TableCos(0), vadurov_TableSin(1024));
  EXPECT_FLOAT_EQ(vadurov_FastCos(0.0f), 1.0f);
  EXPECT_NEAR(vadurov_FastSin(3.1415927f / 2), 1.0f, 1e-6f);
  EXPECT_NEAR(vadurov_FastTan(3.1415927f / 4), 1.0f, 2e-3f);
  EXPECT_EQ(vadurov_TableSin(4096 + 512), vadurov_TableSin(512));  // masked to one turn
  // 1 radian is 4096 / 6.28319 = 651.9 entries, cut down to 651.
  EXPECT_EQ(vadurov_AngleToIndex(1.0f), 651);
  EXPECT_NEAR(vadurov_Atan(1.0f), 0.785398f, 1e-4f);
  EXPECT_NEAR(vadurov_Atan(-0.5f), std::atan(-0.5f), 1e-4f);
  EXPECT_FLOAT_EQ(vadurov_DegToRad(180.0f), 3.1415927f);
}

TEST(FieldOfView, NinetyDegreesAtNearOne) {
  vadurov_SetFieldOfView(90.0f, 1.0f, 0.75f);
  const vadurov_FieldOfView* v = vadurov_GetFieldOfView();
  // The half width is tan(45 degrees) times the negated near distance, hence -1; the half height
  // is 0.75 of that size but positive.
  EXPECT_NEAR(v->halfWidth, -1.0f, 2e-3f);
  EXPECT_NEAR(v->halfHeight, 0.75f, 2e-3f);
  EXPECT_FLOAT_EQ(v->negNear, -1.0f);
  EXPECT_NEAR(v->halfAngle, 0.785398f, 1e-6f);
  EXPECT_NEAR(v->verticalHalfAngle, std::atan(0.75f), 1e-3f);
}

TEST(Matrix, MultiplyInverseAndRigidInverse) {
  // Rotation of 90 degrees about z, then a translation.
  const float rt[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  float inv[16], product[16], identity[16];
  vadurov_MatrixIdentity(identity);
  vadurov_MatrixCopy(inv, rt);
  ASSERT_EQ(vadurov_MatrixInverse(inv), 1);
  vadurov_MatrixMultiply(product, rt, inv);
  ExpectMatrixNear(product, identity);
  float rigid[16];
  // The two inverses can agree because rt is a pure rotation and translation; a scale in it would
  // break the rigid form.
  vadurov_MatrixInverseRigid(rigid, rt);
  ExpectMatrixNear(rigid, inv);
  float same[16];
  vadurov_MatrixCopy(same, rt);
  // Source and destination are the same array, so no element may be overwritten before its last
  // read.
  vadurov_MatrixInverseRigid(same, same);  // in place
  ExpectMatrixNear(same, inv);
  // Pivoting: a matrix with 0 on the diagonal still inverts.
  float swap[16] = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
  ASSERT_EQ(vadurov_MatrixInverse(swap), 1);
  EXPECT_FLOAT_EQ(swap[1], 1.0f);
  EXPECT_FLOAT_EQ(swap[10], 0.5f);
}

TEST(Matrix, SingularStaysAsItWas) {
  float m[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 1, 1, 1, 1};
  // Row 1 is every fourth element starting from 1, because storage is by column.
  m[1] = m[5] = m[9] = m[13] = 0.0f;  // row 1 all zero
  float before[16];
  vadurov_MatrixCopy(before, m);
  EXPECT_EQ(vadurov_MatrixInverse(m), 0);
  // Tolerance 0: a failed inverse must not leave half-reduced values behind.
  ExpectMatrixNear(m, before, 0.0f);
}

TEST(Matrix, TransformsAndScale) {
  const float t[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1};
  const float p[3] = {1, 1, 1};
  float out[4];
  vadurov_TransformPoint(out, p, t);
  // 2 x 1 + 1 = 3: a point takes the translation, while the vector below, with w 0, does not and
  // gives 2.
  EXPECT_FLOAT_EQ(out[0], 3.0f);
  EXPECT_FLOAT_EQ(out[1], 5.0f);
  EXPECT_FLOAT_EQ(out[2], 7.0f);
  const float v[4] = {1, 1, 1, 0};
  vadurov_TransformVector4(out, v, t);
  EXPECT_FLOAT_EQ(out[0], 2.0f);
  EXPECT_FLOAT_EQ(out[3], 0.0f);
  float m[16];
  vadurov_MatrixIdentity(m);
  m[12] = 9.0f;
  const float s[3] = {2, 3, 4};
  vadurov_MatrixScale(m, s);
  EXPECT_FLOAT_EQ(m[0], 2.0f);
  EXPECT_FLOAT_EQ(m[5], 3.0f);
  EXPECT_FLOAT_EQ(m[10], 4.0f);
  EXPECT_FLOAT_EQ(m[12], 9.0f);  // the translation column is not scaled
}

TEST(Conversions, BytesAndFloats) {
  // Both ends reach exactly 1 in size and 0 stays 0, which no single divisor could give for -128
  // and 127.
  EXPECT_FLOAT_EQ(vadurov_ByteToNormal(-128), -1.0f);
  EXPECT_FLOAT_EQ(vadurov_ByteToNormal(127), 1.0f);
  EXPECT_FLOAT_EQ(vadurov_ByteToNormal(0), 0.0f);
  EXPECT_EQ(vadurov_ByteToDouble(-5), -5.0);
  const int8_t in[3] = {-128, 1, 127};
  int16_t out[3];
  vadurov_BytesToShorts(out, in);
  // A byte is multiplied by 256, so 127 becomes 32512 and not the largest short.
  EXPECT_EQ(out[0], -32768);
  EXPECT_EQ(out[1], 256);
  EXPECT_EQ(out[2], 32512);
  struct Case {
    float x;
    int32_t expected;
  } cases[] = {{2.5f, 2}, {-2.5f, -3}, {450.0f, 450}, {1.9999999f, 2}, {-0.000001f, 0}, {-0.00001f, -1}, {-0.5f, -1}};
  // The conversion rounds down, but a value a hair below a whole number goes up to it: -0.000001
  // gives 0, while -0.00001 gives -1.
  for (const Case& c : cases) EXPECT_EQ(vrFloatToInt(c.x), c.expected) << c.x;
  // 16777217 is 2^24 + 1, which a float cannot hold, so it rounds to the even neighbour.
  EXPECT_EQ(vrIntToFloat(16777217), 16777216.0f);
  EXPECT_EQ(vadurov_ToFloat(1.5f), 1.5f);
}

TEST(ScratchMatrices, NullBeforeTheTables) {
  EXPECT_EQ(vadurov_ScratchMatrix(-1), nullptr);
  // 32 is one past the last valid index.
  EXPECT_EQ(vadurov_ScratchMatrix(32), nullptr);
}

}  // namespace
