// Cameras against hand-computed matrices, read back through the fake GL's
// matrix model.
#include <cmath>
#include <cstring>

#include "platform/gl/gl_values.h"
#include "tests/render/render_fixture.h"

namespace {

void ExpectMatrixNear(const float* a, const float* b, float tolerance = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
}

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class Cameras : public RenderFixture {
 protected:
  void SetUp() override {
    Start();
    g_vadurov.screen.width = 800;
    g_vadurov.screen.height = 600;
    Orientation(0, true);
    gl.clear();
  }
  void Orientation(int o, bool windowed) {
    vadurov_SetOrientationBits(o);
    g_vadurov.screen.flags = windowed ? VADUROV_DISPLAY_WINDOWED : 0;
  }
};

TEST_F(Cameras, Ortho2DOverTheDisplay) {
  const float* p = vadurov_SetOrtho2D(0, 800, 0, 600, -1, 1, 0);
  EXPECT_EQ(p, vadurov_GetProjection());
  const float ortho[16] = {2.0f / 800, 0, 0, 0, 0, 2.0f / 600, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
  ExpectMatrixNear(p, ortho);
  ExpectMatrixNear(vadurov_GetModelView(), kIdentity);
  ExpectMatrixNear(gl.top(VR_GL_PROJECTION).data(), ortho);
  EXPECT_EQ(Calls("glDepthRange"), std::vector<std::string>{"glDepthRange(0,1)"});
  EXPECT_EQ(Count("glRotatef"), 0u);
}

TEST_F(Cameras, Ortho2DOnAQuarterTurnedFullScreen) {
  Orientation(2, false);
  const float* p = vadurov_SetOrtho2D(0, 800, 0, 600, -1, 1, 0);
  EXPECT_EQ(Calls("glRotatef"), std::vector<std::string>{"glRotatef(-90,0,0,-1)"});
  // Rotating -90 degrees about -z turns x into y: the rotation's columns are
  // (0, 1) and (-1, 0), applied after the box.
  const float expected[16] = {0, 2.0f / 800, 0, 0, -2.0f / 600, 0, 0, 0, 0, 0, -1, 0, 1, -1, 0, 1};
  ExpectMatrixNear(p, expected);
  // Windowed, the same orientation is not turned.
  Orientation(2, true);
  gl.clear();
  vadurov_SetOrtho2D(0, 800, 0, 600, -1, 1, 0);
  EXPECT_EQ(Count("glRotatef"), 0u);
}

TEST_F(Cameras, PerspectiveWithoutFocalIgnoresTheEyeInTheFrustum) {
  const float* p = vadurov_SetPerspective(0, 0, 0, 0, 1.0f, 100.0f, 90.0f, 0.75f, nullptr, nullptr, 0, 0, 3.0f,
                                          -2.0f, 0.0f);
  float n = 1, f = 100;
  // X = tan 45 = 1, Y = 0.75: a centred frustum.
  ASSERT_NEAR(p[0], 1.0f, 2e-3f);
  EXPECT_NEAR(p[5], 1.0f / 0.75f, 3e-3f);
  EXPECT_NEAR(p[8], 0.0f, 1e-6f);
  EXPECT_NEAR(p[9], 0.0f, 1e-6f);
  EXPECT_NEAR(p[10], -(f + n) / (f - n), 1e-5f);
  EXPECT_NEAR(p[11], -1.0f, 1e-6f);
  EXPECT_NEAR(p[14], -2 * f * n / (f - n), 1e-5f);
  const float* mv = vadurov_GetModelView();
  EXPECT_FLOAT_EQ(mv[12], -3.0f);
  EXPECT_FLOAT_EQ(mv[13], 2.0f);
}

TEST_F(Cameras, PerspectiveShiftAndEyeWithFocal) {
  // sx = -(shift x + eye x * near / focal) = -(0.1 + 2 * 1 / 4) = -0.6
  // sy = -(shift y * w / h + eye y * near / focal) = -(0.3 * 4/3 + 0) = -0.4
  const float* p = vadurov_SetPerspective(0, 0, 0, 0, 1.0f, 10.0f, 90.0f, 0.75f, nullptr, nullptr, 0.1f, 0.3f, 2.0f,
                                          0.0f, 4.0f);
  // (r + l) / (r - l) = 2 sx / 2X and 2 sy / 2Y.
  EXPECT_NEAR(p[8], -0.6f / 1.0f, 2e-3f);
  EXPECT_NEAR(p[9], -0.4f / 0.75f, 2e-3f);
}

TEST_F(Cameras, PerspectiveLoadsTheGivenMatrices) {
  float given[16];
  vadurov_MatrixIdentity(given);
  given[12] = 10.0f;
  vadurov_SetPerspective(0, 0, 0, 0, 1.0f, 10.0f, 90.0f, 1.0f, given, given, 0, 0, 1.0f, 0, 0);
  // Model-view: the given matrix, then the eye translation.
  EXPECT_FLOAT_EQ(vadurov_GetModelView()[12], 9.0f);
  // Projection: the given matrix times the frustum, whose third column ends
  // in -1 and so picks up the given translation.
  EXPECT_NEAR(vadurov_GetProjection()[8], -10.0f, 1e-4f);
  EXPECT_NEAR(vadurov_GetProjection()[12], 0.0f, 1e-6f);
}

TEST_F(Cameras, LoadsAndCaches) {
  float m[16];
  vadurov_RotationMatrix(0, 0, 1, 90.0f, m);
  vadurov_LoadModelView(m);
  ExpectMatrixNear(gl.top(VR_GL_MODELVIEW).data(), m);
  ExpectMatrixNear(vadurov_GetModelView(), m);
  vadurov_LoadProjection(kIdentity);
  ExpectMatrixNear(gl.top(VR_GL_PROJECTION).data(), kIdentity);
  vadurov_LoadModelView(nullptr);
  EXPECT_EQ(Count("glLoadMatrixf"), 2u);
  vadurov_SetTexGenMatrix(m);
  ExpectMatrixNear(vadurov_GetTexGenMatrix(), m);
  // 90 degrees about z takes x to y.
  const float px[3] = {1, 0, 0};
  float out[3];
  vadurov_ProjectPoint(out, m, px);
  EXPECT_NEAR(out[0], 0.0f, 1e-6f);
  EXPECT_NEAR(out[1], 1.0f, 1e-6f);
}

TEST_F(Cameras, ProjectAndUnprojectRoundTrip) {
  vadurov_SetPerspective(0, 0, 0, 0, 1.0f, 100.0f, 60.0f, 0.75f, nullptr, nullptr, 0, 0, 0, 0, 0);
  vadurov_SetViewport(0, 0, 800, 600);
  int v[4];
  vadurov_GetViewport(v);
  EXPECT_EQ(std::vector<int>(v, v + 4), (std::vector<int>{0, 0, 800, 600}));
  float wx, wy;
  ASSERT_EQ(vadurov_Project(1.0f, 2.0f, -10.0f, vadurov_GetModelView(), vadurov_GetProjection(), v, &wx, &wy), 1);
  // The window depth of that point, from the projection's third row.
  const float* p = vadurov_GetProjection();
  float zc = p[10] * -10.0f + p[14], wc = 10.0f;
  float wz = (zc / wc + 1.0f) / 2.0f;
  float x, y, z, inverse[16];
  ASSERT_EQ(vadurov_UnProject(wx, wy, wz, vadurov_GetModelView(), p, v, &x, &y, &z, inverse), 1);
  EXPECT_NEAR(x, 1.0f, 1e-3f);
  EXPECT_NEAR(y, 2.0f, 1e-3f);
  EXPECT_NEAR(z, -10.0f, 1e-2f);
  ASSERT_EQ(vadurov_UnProjectCached(wx / 2, wy / 2, wz, &x, &y, &z, 2.0f, 2.0f), 1);
  EXPECT_NEAR(x, 1.0f, 1e-2f);
  float px, py;
  vadurov_ProjectToWindow(&px, &py, 1.0f, 2.0f, -10.0f, nullptr, nullptr);
  EXPECT_NEAR(px, wx, 1e-3f);
  EXPECT_NEAR(py, wy, 1e-3f);
  // A singular product cannot be unprojected.
  const float zero[16] = {};
  EXPECT_EQ(vadurov_UnProject(1, 1, 0.5f, zero, p, v, &x, &y, &z, nullptr), 0);
}

TEST_F(Cameras, GeneralAndOrthoCameras) {
  float camera[16];
  vadurov_MatrixIdentity(camera);
  camera[12] = 4.0f;  // the camera stands at x = 4
  vadurov_SetCamera(camera, nullptr, nullptr);
  EXPECT_FLOAT_EQ(vadurov_GetModelView()[12], -4.0f);
  EXPECT_FLOAT_EQ(gl.top(VR_GL_MODELVIEW)[12], -4.0f);
  vadurov_SetOrthoCamera(0, 10, 0, 20, -1, 1, nullptr, nullptr);
  EXPECT_FLOAT_EQ(vadurov_GetProjection()[0], 0.2f);
  EXPECT_FLOAT_EQ(vadurov_GetProjection()[5], 0.1f);
  vadurov_LoadCamera(nullptr, nullptr);
  ExpectMatrixNear(vadurov_GetProjection(), kIdentity);
  float one = 1.0f;
  EXPECT_EQ(std::memcmp(&vadurov_GetFrustumWords()[0], &one, 4), 0);
}

}  // namespace
