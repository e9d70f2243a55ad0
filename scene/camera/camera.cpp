// The camera's rectangle, zoom, visible rectangle and matrix.
#include "scene/camera/camera.h"

#include <cmath>

#include "core/util/maths.h"
#include "render/maths/render_maths.h"

// Turns a camera's rectangle, zoom, angle and position into the scene area it shows and into a 4 x
// 4 matrix. A change to any of these ends in Recompute, which refreshes the visible rectangle at
// once and marks the matrix stale; ComputeMatrix rebuilds it on the next request. The zooms must
// be non-zero before SetSize runs here, because Recompute divides by them.
zov_cCamera::zov_cCamera(void* scene, uint32_t kind)
    : m_ScaleX(1), m_ScaleY(1), m_CenterX(0), m_CenterY(0), m_ZoomX(1), m_ZoomY(1), m_Angle(0), m_PosX(0), m_PosY(0),
      m_Rect(0, 0, 0, 0), m_Transformed{0, 0, 0, 0, 0}, m_Visible{0, 0, 0, 0, 0}, m_Stale(1), m_MatrixStale(1), m_Layer(nullptr) {
  Init(scene, kind);
  vadurov_MatrixIdentity(m_Matrix);
  SetSize(256, 192);
}

void zov_cCamera::SetPos(float x, float y) {
  m_PosX = x;
  m_PosY = y;
  Recompute();
}

void zov_cCamera::SetCenter(const float point[2]) {
  m_CenterX = point[0];
  m_CenterY = point[1];
  Recompute();
}

void zov_cCamera::SetZoom(float x, float y) {
  m_ZoomX = x;
  m_ZoomY = y;
  Recompute();
}

void zov_cCamera::SetAngle(int32_t angle) {
  // The mask wraps the angle into 0 to 4095: 4097 becomes 1 and -1 becomes 4095.
  m_Angle = angle & 0xFFF;
  Recompute();
}

void zov_cCamera::SetRect(float left, float top, float right, float bottom) {
  // Truncation goes toward zero, so an odd size shrinks: SetSize with width 255 gives -127 to 127.
  m_Rect = zov_cBox2D(std::trunc(left), std::trunc(top), std::trunc(right), std::trunc(bottom));
  Recompute();
}

void zov_cCamera::SetSize(float width, float height) { SetRect(-width / 2, -height / 2, width / 2, height / 2); }

void zov_cCamera::ToScene(const float point[2], float out[2]) const {
  const float c = core_Cos(m_Angle), s = core_Sin(m_Angle);
  // Copied before out is written, so point and out may be the same array.
  const float px = point[0], py = point[1];
  out[0] = (c / m_ZoomX) * px - (s / m_ZoomY) * py + m_PosX;
  out[1] = (s / m_ZoomX) * px + (c / m_ZoomY) * py + m_PosY;
}

// Zoom 2 and angle 0 shrink the default rectangle to -64..64 by -48..48; position (100, 50) then
// makes the visible one 36..164 by 2..98.
void zov_cCamera::Recompute() {
  const float c = core_Cos(m_Angle), s = core_Sin(m_Angle);
  const float a = c / m_ZoomX, b = s / m_ZoomX, cc = -s / m_ZoomY, d = c / m_ZoomY;
  for (int i = 0; i < 4; ++i) {
    const float px = m_Rect.m_Corners[i][0], py = m_Rect.m_Corners[i][1];
    const float x = a * px + cc * py, y = b * px + d * py;
    if (i == 0) {
      // The first corner seeds the box; growing it from zeros would force the origin in.
      m_Transformed = zov_cRect{x, y, x, y, 1};
    } else {
      m_Transformed.x0 = core_FMin(m_Transformed.x0, x);
      m_Transformed.y0 = core_FMin(m_Transformed.y0, y);
      m_Transformed.x1 = core_FMax(m_Transformed.x1, x);
      m_Transformed.y1 = core_FMax(m_Transformed.y1, y);
    }
  }
  // The visible part of the scene lies where the camera stands, as ToScene
  // maps the view into it.
  m_Visible = zov_cRect{m_Transformed.x0 + m_PosX, m_Transformed.y0 + m_PosY, m_Transformed.x1 + m_PosX,
                        m_Transformed.y1 + m_PosY, 1};
  m_Stale = 0;
  m_MatrixStale = 1;
}

bool zov_cCamera::IsVisible(const zov_cRect& bounds) {
  if (m_Stale) Recompute();
  return core_RectOverlap(m_Visible, bounds);
}

bool zov_cCamera::ComputeMatrix() {
  if (!m_MatrixStale) return false;
  core_cQuat q;
  // The 4096 steps become degrees: 1024 gives 90.
  core_EulerToQuaternion(&q, 0.0f, 0.0f, static_cast<float>(m_Angle) * 360.0f / 4096.0f);
  core_cMatrix3x4 m;
  core_QuaternionToMatrix(m.m, q);
  m.t[0] = -m_PosX;
  m.t[1] = -m_PosY;
  m.t[2] = 0.0f;
  const float scale[3] = {m_ScaleX * m_ZoomX, m_ScaleY * m_ZoomY, 1.0f};
  core_MatrixScaleRows(&m, scale);
  core_Matrix3x4To4x4(m_Matrix, m);
  m_MatrixStale = 0;
  return true;
}
