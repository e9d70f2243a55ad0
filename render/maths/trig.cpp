// Table and runtime trigonometry and the field of view.
#include <cmath>
#include <cstring>

#include "core/util/math_tables.h"
#include "render/maths/render_maths.h"

namespace {
vadurov_FieldOfView g_fov;

// The start-up sine table when it was made, else one of our own made on
// first use with the same values, so the renderer works before (and without)
// the framework's tables.
const float* SinTable() {
  const vrMathTables* t = vrMathGetTables();
  if (t && t->sinTable) return t->sinTable;
  static float own[VR_MATH_TABLE_SIZE];
  static bool made = false;
  if (!made) {
    for (int i = 0; i < VR_MATH_TABLE_SIZE; ++i)
      own[i] = vadurov_Sin(static_cast<float>(2.0 * 3.14159265358979323846 * i / VR_MATH_TABLE_SIZE));
    made = true;
  }
  return own;
}
}  // namespace

float vadurov_ToFloat(float f) { return f; }
float vadurov_Sin(float a) { return std::sin(a); }
float vadurov_Cos(float a) { return std::cos(a); }
float vadurov_DegToRad(float d) { return 3.1415927f * d / 180.0f; }
int32_t vadurov_AngleToIndex(float a) { return vrFloatToInt(651.8986f * a); }
float vadurov_TableSin(int32_t i) { return SinTable()[i & 0xFFF]; }
float vadurov_TableCos(int32_t i) { return SinTable()[(i + 1024) & 0xFFF]; }
float vadurov_FastSin(float a) { return vadurov_TableSin(vadurov_AngleToIndex(a)); }
float vadurov_FastCos(float a) { return vadurov_TableCos(vadurov_AngleToIndex(a)); }

float vadurov_FastTan(float a) {
  float c = vadurov_FastCos(a);
  uint32_t bits;
  std::memcpy(&bits, &c, sizeof bits);
  if (bits == 0) return 3.4028235e38f;
  return vadurov_FastSin(a) / c;
}

float vadurov_Atan(float x) {
  float x2 = x * x;
  return x * (0.999866f + x2 * (-0.3302995f + x2 * (0.180141f + x2 * (-0.085133f + x2 * 0.0208351f))));
}

void vadurov_SetFieldOfView(float fov, float nearDistance, float aspect) {
  g_fov.negNear = -nearDistance;
  g_fov.halfAngle = vadurov_DegToRad(fov * 0.5f);
  float t = vadurov_FastTan(g_fov.halfAngle);
  g_fov.verticalHalfAngle = vadurov_Atan(t * aspect);
  g_fov.halfWidth = t * -nearDistance;
  g_fov.halfHeight = t * aspect * nearDistance;
  g_fov.negNear = -nearDistance;
}

const vadurov_FieldOfView* vadurov_GetFieldOfView() { return &g_fov; }
