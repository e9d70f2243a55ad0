// Boxes and region codes.
#include "scene/objects/box2d.h"

// Builds boxes and sorts points into regions around them; the coordinates are stored as given, so
// an inverted box stays inverted.
zov_cBox2D::zov_cBox2D(float x0, float y0, float x1, float y1)
    : m_X0(x0),
      m_Y0(y0),
      m_X1(x1),
      m_Y1(y1),
      m_Filled(1),
      m_Corners{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}} {}

int zov_BoxOutcode(const zov_cBox2D& box, const float point[2]) {
  int code = 0;
  if (point[0] < box.m_X0)
    code += ZOV_OUT_LEFT;
  else if (point[0] > box.m_X1)
    code += ZOV_OUT_RIGHT;
  // For a box (0, 0) to (10, 10), the point (12, -3) gives 2 + 4 = 6.
  if (point[1] < box.m_Y0)
    code += ZOV_OUT_TOP;
  else if (point[1] > box.m_Y1)
    code += ZOV_OUT_BOTTOM;
  return code;
}
