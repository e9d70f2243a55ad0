// The axis-aligned box that 2D objects carry, with its four corners, and
// the region code of a point against a box (used by hit tests).
#pragma once
#include <cstdint>

class zov_cBox2D {
 public:
  // Leaves the values as they are.
  zov_cBox2D() {}
  // From two points: the four values, the corners filled.
  zov_cBox2D(float x0, float y0, float x1, float y1);

  float m_X0, m_Y0, m_X1, m_Y1;
  uint8_t m_Filled;       // 1 once the corners are filled
  float m_Corners[4][2];  // (x0, y0), (x0, y1), (x1, y1), (x1, y0)
};

// Region codes: 1 left of x0, else 2 right of x1; plus 4 above y0, else 8
// below y1. A point on an edge, or compared with a NaN, counts as inside.
enum { ZOV_OUT_LEFT = 1, ZOV_OUT_RIGHT = 2, ZOV_OUT_TOP = 4, ZOV_OUT_BOTTOM = 8 };
int zov_BoxOutcode(const zov_cBox2D& box, const float point[2]);
