// The projected-texture pass over the fake GL: with no projectors every call
// returns at once; with one, the capture keeps the light's matrices, the
// projection sets eye planes from them, and a GL error after the copy leaves
// the capture state in place.
#include "render/frame/projected_pass.h"
#include "render/texture/texture_record.h"
#include "tests/render/draw_fixture.h"

namespace {

class ProjectedPass : public DrawFixture {
 protected:
  void SetUp() override {}
};

TEST_F(ProjectedPass, NoProjectorsNoCalls) {
  Start(4, 2, 0, 0, 0, 0);
  gl.clear();
  vadurov_ShadowBeginCapture();
  vadurov_ShadowEndCapture();
  vadurov_ShadowBind(0, 1, 1, 1.0f, 1.0f);
  vadurov_ShadowBind(0, 1, 0, 1.0f, 1.0f);
  vadurov_ShadowSetPlanes(0);
  vadurov_ShadowResetPlanes();
  vadurov_ShadowCompareOff();
  EXPECT_TRUE(gl.calls.empty());
  EXPECT_EQ(vadurov_ShadowSlotTexture(0), -1);
}

TEST_F(ProjectedPass, CaptureAndProjectOneSlot) {
  Start(4, 2, 0, 0, 0, 1);
  Level(1, 2);
  g_vadurov.depthCopyWidth = 128;
  g_vadurov.depthCopyHeight = 64;
  reinterpret_cast<vadurov_TextureRecord*>(g_vadurov.tables.textures)[1].glName = 77;
  vadurov_ShadowBeginCapture();
  EXPECT_EQ(Calls("glViewport"), std::vector<std::string>{"glViewport(0,0,128,64)"});
  EXPECT_EQ(Calls("glColorMask"), std::vector<std::string>{"glColorMask(0,0,0,0)"});
  // A GL error after the copy leaves the capture state as it is.
  gl.error = VR_GL_INVALID_OPERATION;
  gl.clear();
  vadurov_ShadowEndCapture();
  EXPECT_EQ(Calls("glCopyTexSubImage2D"), std::vector<std::string>{"glCopyTexSubImage2D(3553,0,0,0,0,0,128,64)"});
  EXPECT_EQ(Count("glColorMask"), 0u);
  EXPECT_EQ(Count("glViewport"), 0u);
  gl.clear();
  vadurov_ShadowEndCapture();
  EXPECT_EQ(Calls("glColorMask"), std::vector<std::string>{"glColorMask(1,1,1,1)"});
  // Capture (phase 0): the light's matrices are kept; compare off.
  g_vadurov.projection[0] = 2.0f;
  gl.clear();
  vadurov_ShadowBind(0, 1, 0, 1.0f, 4.0f);
  EXPECT_EQ(Calls("glBindTexture"), std::vector<std::string>{"glBindTexture(3553,77)"});
  EXPECT_NE(IndexOf("glTexParameteri(3553,33178,0)"), std::string::npos);
  // Projection (phase 1): compare on, polygon offset, planes from bias x
  // projection x view: the S plane's x is 0.5 x 2.
  gl.clear();
  vadurov_ShadowBind(0, 1, 1, 1.0f, 4.0f);
  EXPECT_NE(IndexOf("glTexParameteri(3553,33178,1)"), std::string::npos);
  EXPECT_EQ(Calls("glPolygonOffset"), std::vector<std::string>{"glPolygonOffset(1,4)"});
  EXPECT_EQ(Count("glTexGenfv"), 4u);
  EXPECT_EQ(gl.enabled.count(VR_GL_TEXTURE_GEN_Q), 1u);
  EXPECT_EQ(vadurov_ShadowSlotTexture(0), 1);
  // The same texture again does nothing; a texture outside the table resets.
  gl.clear();
  vadurov_ShadowBind(0, 1, 1, 1.0f, 4.0f);
  EXPECT_TRUE(gl.calls.empty());
  vadurov_ShadowBind(0, -1, 1, 1.0f, 4.0f);
  EXPECT_EQ(gl.enabled.count(VR_GL_TEXTURE_GEN_Q), 0u);
}

}  // namespace
