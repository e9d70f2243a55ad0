// The camera: rectangle, fit to the view, view-to-scene mapping, visible
// rectangle and matrix.
#include <gtest/gtest.h>

#include "scene/camera/camera.h"
#include "core/framework/frame_figures.h"
#include "core/text/engine_string.h"
#include "core/util/link.h"
#include "scene/items/render_item.h"
#include "scene/nodes/updater.h"
#include "scene/objects/box2d.h"
#include "scene/objects/scene_object.h"
#include "scene/primitives/movable_2d.h"
#include "scene/device/draw_device_2d.h"
#include "scene/device/display_device.h"
#include "scene/scenes/scene_2d.h"
#include "scene/scenes/scene_3d.h"
#include "scene/device/view_2d.h"

namespace {

// Checks the camera's arithmetic without a display or a window. Each test builds its own camera
// with a null first argument, changes size, zoom, angle or position, and reads back the derived
// rectangle, scale, mapped point or matrix. Angles count 4096 to a full turn.
TEST(Camera, StartsCentredAndSizesWholeNumbers) {
  zov_cCamera camera(nullptr, 2);
  EXPECT_EQ(camera.GetUserWord(), 2u);
  const zov_cBox2D& r = camera.GetRect();
  EXPECT_EQ(r.m_X0, -128);
  EXPECT_EQ(r.m_Y0, -96);
  EXPECT_EQ(r.m_X1, 128);
  EXPECT_EQ(r.m_Y1, 96);
  // Fractions are cut toward zero, not floored: -10.9 becomes -10, and 0.5 becomes 0.
  camera.SetRect(-10.9f, 0.5f, 20.7f, 30.2f);
  EXPECT_EQ(camera.GetRect().m_X0, -10);
  EXPECT_EQ(camera.GetRect().m_Y0, 0);
  EXPECT_EQ(camera.GetRect().m_X1, 20);
  EXPECT_EQ(camera.GetRect().m_Y1, 30);
  EXPECT_EQ(camera.GetRect().m_Corners[2][0], 20);
  camera.SetSize(3072, 4096);
  // SetSize centres the rectangle on the origin again, whatever SetRect left: 3072 / 2 = 1536 to
  // each side.
  EXPECT_EQ(camera.GetRect().m_X0, -1536);
  EXPECT_EQ(camera.GetRect().m_Y1, 2048);
}

TEST(Camera, FitsTheView) {
  zov_cCamera camera(nullptr, 0);
  camera.SetSize(3072, 4096);
  zov_c2DView view(nullptr, nullptr, 0, 0, 0, 768, 1024, /*ratio=*/0);  // in pixels
  camera.FitView(&view);
  // The scale is view size over camera size: 768 / 3072 and 1024 / 4096.
  EXPECT_FLOAT_EQ(camera.GetScaleX(), 0.25f);
  EXPECT_FLOAT_EQ(camera.GetScaleY(), 0.25f);
  camera.FitView(nullptr);
  EXPECT_FLOAT_EQ(camera.GetScaleX(), 0.25f);
}

TEST(Camera, ToSceneTable) {
  struct Case {
    float zoomX, zoomY;
    int32_t angle;
    float posX, posY;
    float inX, inY, outX, outY;
  } cases[] = {
      {2, 2, 0, 0, 0, 10, 10, 5, 5},
      {2, 2, 0, 100, -50, 10, 10, 105, -45},
      {1, 1, 0, 0, 0, -7, 3, -7, 3},
      {1, 1, 1024, 0, 0, 10, 0, 0, 10},
      {1, 4, 0, 0, 0, 8, 8, 8, 2},
  };
  for (const Case& k : cases) {
    zov_cCamera camera(nullptr, 0);
    camera.SetZoom(k.zoomX, k.zoomY);
    camera.SetAngle(k.angle);
    camera.SetPos(k.posX, k.posY);
    const float in[2] = {k.inX, k.inY};
    float out[2];
    // The point is divided by the zoom, turned, and then moved by the position. In the second case
    // 10 / 2 + 100 = 105; adding the position before dividing would give 55.
    camera.ToScene(in, out);
    EXPECT_NEAR(out[0], k.outX, 1e-4) << k.zoomX << " " << k.angle;
    EXPECT_NEAR(out[1], k.outY, 1e-4) << k.zoomX << " " << k.angle;
  }
}

TEST(Camera, VisibleRectangleFollowsZoomAngleAndPosition) {
  zov_cCamera camera(nullptr, 0);
  camera.SetZoom(2, 2);
  zov_cRect v = camera.GetVisibleRect();
  // Zoom 2 halves the 256 x 192 rectangle to 128 x 96 around the origin.
  EXPECT_FLOAT_EQ(v.x0, -64);
  EXPECT_FLOAT_EQ(v.y1, 48);
  camera.SetZoom(1, 1);
  camera.SetAngle(1024);  // a quarter turn: width and height swap
  v = camera.GetVisibleRect();
  EXPECT_NEAR(v.x0, -96, 1e-4);
  EXPECT_NEAR(v.y1, 128, 1e-4);
  camera.SetAngle(0);
  camera.SetPos(1000, 0);
  // At x = 1000 and zoom 1 the visible range is 872 to 1128 across and -96 to 96 down.
  EXPECT_TRUE(camera.IsVisible(zov_cRect{900, -10, 910, 10, 1}));
  EXPECT_FALSE(camera.IsVisible(zov_cRect{0, 0, 10, 10, 1}));
  // Touching edges count as overlapping.
  EXPECT_TRUE(camera.IsVisible(zov_cRect{1128, 96, 1200, 200, 1}));
  EXPECT_FALSE(camera.IsVisible(zov_cRect{1128.5f, 0, 1200, 10, 1}));
}

TEST(Camera, MatrixIsRebuiltOnlyAfterAChange) {
  zov_cCamera camera(nullptr, 0);
  EXPECT_TRUE(camera.ComputeMatrix());
  EXPECT_FALSE(camera.ComputeMatrix());
  // The pointer is fetched once and read again after the second rebuild, so the matrix must be
  // rebuilt in place.
  const float* m = camera.GetMatrix();
  EXPECT_FLOAT_EQ(m[0], 1);
  EXPECT_FLOAT_EQ(m[5], 1);
  EXPECT_FLOAT_EQ(m[15], 1);
  camera.SetZoom(2, 3);
  camera.SetPos(4, 5);
  EXPECT_TRUE(camera.ComputeMatrix());
  EXPECT_FLOAT_EQ(m[0], 2);
  EXPECT_FLOAT_EQ(m[5], 3);
  // The translation is the negated position times the zoom: -4 * 2 and -5 * 3.
  EXPECT_FLOAT_EQ(m[12], -8);
  EXPECT_FLOAT_EQ(m[13], -15);
  EXPECT_FLOAT_EQ(m[3], 0);
}
}  // namespace
