// The drawing device on the fake GL: the main display and window, render
// defaults, views, scene opening and closing, sprites and tiled layers.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "render/render_internal.h"
#include "scene/objects/draw_packet.h"
#include "tests/scene/device/device_fixture.h"

namespace {

// Checks the drawing device by the GL calls it makes. The fixture opens the main display over a
// fake GL that records each call as text; a test clears that record, drives the device, and then
// counts calls or uses Between to pull out the arguments of one function. Views must be set on the
// device before a scene is opened, and the global fade and backdrop values steer what BeginScene
// and EndScene draw.
std::vector<std::string> Between(const std::vector<std::string>& calls, const std::string& name) {
  std::vector<std::string> out;
  // The bracket is part of the match, so glClear doesn't also pick up glClearColor. The substring
  // drops the name and both brackets: "glBegin(5)" gives "5".
  for (const std::string& c : calls)
    if (c.compare(0, name.size() + 1, name + "(") == 0) out.push_back(c.substr(name.size() + 1, c.size() - name.size() - 2));
  return out;
}

zov_cSpriteDraw Sprite() {
  zov_cSpriteDraw s{};
  s.width = 32;
  s.height = 16;
  s.u0 = 0.0f;
  s.v0 = 0.0f;
  s.u1 = 0.5f;
  s.v1 = 0.25f;
  s.textures[0] = 2;
  s.textures[1] = 3;
  s.hotspotX = 4;
  s.hotspotY = 8;
  const float colours[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
  for (int v = 0; v < 4; ++v)
    for (int i = 0; i < 3; ++i) s.colours[v][i] = colours[v][i];
  return s;
}

using DrawDevice = DeviceFixture;

TEST_F(DrawDevice, MainDisplayOpensTheTitledWindowAtTheViewportSize) {
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(zov_cResRegistry::GetMainDisplay(), display);
  EXPECT_EQ(device->GetMainDisplay(), display);
  EXPECT_EQ(host.title, "Pellucon 2.9.9.6");
  int viewport[4];
  vadurov_GetViewport(viewport);
  // The display takes the renderer's viewport.
  EXPECT_EQ(display->GetWidth(), viewport[2]);
  EXPECT_EQ(display->GetHeight(), viewport[3]);
  EXPECT_EQ(display->GetWidth(), 768);
  EXPECT_EQ(display->GetColourBits(), 32);
  EXPECT_TRUE(device->RenderDefaultsApplied());

  // A second display neither applies the render defaults again nor stays
  // anything but the main one.
  gl.clear();
  testing::internal::CaptureStdout();
  zov_cDisplayDevice* second = device->CreateDisplay(nullptr, 0, 0, 320, 200, 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Count("glShadeModel"), 0u);
  EXPECT_EQ(device->GetMainDisplay(), second);
  EXPECT_TRUE(device->DestroyDisplay(display));  // unlinks the main one, whatever it is given
  // The call before unlinked the second display, which was the main one, so the repeat has no main
  // display to unlink.
  EXPECT_FALSE(device->DestroyDisplay(display));
  delete second;
}

TEST_F(DrawDevice, BeginFrameRefreshesDisplaysAndAnUnchangedViewKeepsTheViewport) {
  zov_c2DView* view = display->AddView(nullptr, 0, 0, 0, 1, 1, 1);
  ASSERT_NE(view, nullptr);
  // With the ratio flag set, 1 x 1 means the whole display; the width is then rounded down to an
  // even number.
  EXPECT_EQ(view->GetWidth(), display->GetWidth() & ~1);
  device->BeginFrame();
  EXPECT_EQ(device->GetDisplayCount(), 1u);
  EXPECT_EQ(device->GetCurrentView(), view);
  gl.clear();
  device->SetView(view);
  EXPECT_EQ(Count("glViewport"), 0u);
  // Recomputing marks the view as changed, so setting the same view again must send its viewport
  // once more.
  view->Compute(1);
  device->SetView(view);
  EXPECT_EQ(Count("glViewport"), 1u);
}

TEST_F(DrawDevice, SpriteIsOneStripWithTwoStages) {
  const float affine[6] = {1, 0, 0, 1, 10, 20};
  device->SetModelTransform(affine);
  EXPECT_EQ(device->GetModelMatrix()[12], 10.0f);
  EXPECT_EQ(device->GetModelMatrix()[13], 20.0f);
  zov_cSpriteDraw s = Sprite();
  struct Case {
    uint8_t single;
    int32_t pair;
    int modes[2];
    size_t coordsPerVertex;
  } cases[] = {{0, 0, {1, 1}, 2}, {1, 0, {0, 1}, 1}, {0, 1, {4, 1}, 2}};
  for (const Case& c : cases) {
    s.singleTexture = c.single;
    s.modeIndex = c.pair;
    gl.clear();
    device->DrawSprite(&s, 4, 8, 0.5f, 0.0f);
    const std::vector<std::string> calls = gl.callTexts();
    EXPECT_EQ(Between(calls, "glBegin"), std::vector<std::string>{"5"});  // GL_TRIANGLE_STRIP
    // With hotspot (4, 8), x runs from -4 to -4 + 32 = 28 and y from -8 to -8 + 16 = 8. The
    // translation of 10, 20 stays in the model matrix and doesn't show here.
    EXPECT_EQ(Between(calls, "glVertex3f"), (std::vector<std::string>{"28,-8,0", "-4,-8,0", "28,8,0", "-4,8,0"}));
    EXPECT_EQ(vadurov_GetTexEnv(0), c.modes[0]);
    EXPECT_EQ(vadurov_GetTexEnv(1), c.modes[1]);
    // Unit 0 (and with it unit 1) is unbound after the strip.
    EXPECT_EQ(g_vadurov.tables.boundRecord[0], -1);
    EXPECT_EQ(g_vadurov.tables.boundRecord[1], -1);
    const std::vector<std::string> colours = Between(calls, "glColor4f");
    ASSERT_EQ(colours.size(), 4u);
    // A single-texture sprite ignores its vertex colours and is drawn white; the alpha argument
    // applies in both cases.
    if (c.single) {
      EXPECT_EQ(colours[0], "1,1,1,0.5");
    } else {
      EXPECT_EQ(colours[2], "0,0,1,0.5");
    }
  }
  EXPECT_EQ(device->GetSpriteCount(), 3u);
}

TEST_F(DrawDevice, DepthGrowsByOneThousandthPerItemOfAnyKind) {
  zov_cSpriteDraw s = Sprite();
  zov_cDrawPacket packet{};
  packet.m_Sprite = &s;
  for (int32_t kind : {5, 99, 7}) {
    packet.m_Kind = kind;
    const float before = device->GetDepth();
    device->DrawItem(&packet);
    EXPECT_EQ(device->GetDepth(), before + 0.001f) << kind;
  }
  // The packet carries a sprite for each of the three kinds, but one kind alone draws it; the
  // other two still advance the depth.
  EXPECT_EQ(device->GetSpriteCount(), 1u);
}

struct SceneCase {
  const char* name;
  uint8_t clear;
  int entry;
  uint8_t overlay;
  int32_t backdrop;
  float fade;
  size_t clears, triangles;
  const char* clearBits;
};

class SceneOpening : public DeviceFixture, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(SceneOpening, ClearsLaysOverlayAndFades) {
  const SceneCase& c = GetParam();
  zov_c2DView* view = display->AddView(nullptr, 0, 0, 0, 1, 1, 1);
  ASSERT_NE(view, nullptr);
  view->SetClear(c.clear, 0);
  view->SetOverlay(0, c.overlay, 1.0f, 0.25f, 0.5f, 0.75f);
  g_BackdropTexture = c.backdrop;
  g_FadeLevel = c.fade;
  g_FadeEnabled = 1;
  g_FadeColor = {0.0f, 0.0f, 0.0f};
  // The view is set before the record is cleared, so its viewport calls don't mix with those of
  // the scene. The globals are set here because SetUp resets them.
  device->SetView(view);
  gl.clear();
  device->BeginScene(0);
  EXPECT_TRUE(device->IsSceneOpen());
  device->EndScene();
  EXPECT_FALSE(device->IsSceneOpen());
  const std::vector<std::string> calls = gl.callTexts();
  // A clearing view clears twice, colour first and then depth; 16384 is GL_COLOR_BUFFER_BIT.
  EXPECT_EQ(Between(calls, "glClear").size(), c.clears);
  if (c.clears) {
    EXPECT_EQ(Between(calls, "glClear")[0], c.clearBits);
  }
  EXPECT_EQ(Between(calls, "glBegin").size(), c.triangles);
  for (const std::string& b : Between(calls, "glBegin")) EXPECT_EQ(b, "4");  // GL_TRIANGLES
  const std::vector<std::string> colours = Between(calls, "glColor4f");
  // The overlay's alpha is the first of SetOverlay's four floats, but it comes last in the GL
  // call.
  if (c.overlay && c.backdrop == -1) {
    EXPECT_EQ(colours.front(), "0.25,0.5,0.75,1");
  }
  if (c.overlay && c.backdrop != -1) {
    EXPECT_EQ(colours.front(), "1,1,1,1");
    // Six vertices, each with unit 0's coordinates.
    EXPECT_EQ(Between(calls, "glVertex3f").size(), 6u);
  }
  // NaN compares unequal to zero, so it needs its own exclusion here. The device still draws a
  // fade for it, as the expected count of one shows, but its alpha has no dependable text.
  if (c.fade != 0.0f && !std::isnan(c.fade)) {
    EXPECT_EQ(colours.back(), "0,0,0,0.5");
  }
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneOpening,
    ::testing::Values(SceneCase{"plain", 0, 0, 0, -1, 0.0f, 0, 0, ""},
                      SceneCase{"cleared", 1, 0, 0, -1, 0.0f, 2, 0, "16384"},
                      SceneCase{"overlay", 1, 0, 1, -1, 0.0f, 2, 1, "16384"},
                      SceneCase{"backdrop", 0, 0, 1, 2, 0.0f, 0, 1, ""},
                      SceneCase{"fade", 0, 0, 0, -1, 0.5f, 0, 1, ""},
                      SceneCase{"nan fade", 0, 0, 0, -1, kNaN, 0, 1, ""}),
    [](const ::testing::TestParamInfo<SceneCase>& info) {
      std::string n = info.param.name;
      // GoogleTest accepts only letters, digits and underscores in these names, so "nan fade"
      // becomes "nan_fade".
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST_F(DrawDevice, FadeFallsOnceAViewAfterItsLastCameraAndNotWhenSwitchedOff) {
  zov_c2DView* view = display->AddView(nullptr, 0, 0, 0, 1, 1, 1);
  ASSERT_NE(view, nullptr);
  view->SetClear(1, 0);
  g_FadeLevel = 0.5f;
  g_FadeEnabled = 0;
  device->SetView(view);
  gl.clear();
  device->BeginScene(0);
  device->EndScene();
  EXPECT_EQ(Count("glBegin"), 0u);
  // A second BeginScene while open only re-frames: no clear.
  g_FadeEnabled = 1;
  // The fade is switched on and the record cleared between the two halves, so the counts below
  // belong to the second scene alone.
  gl.clear();
  device->BeginScene(0);
  device->BeginScene(0);
  EXPECT_EQ(Count("glClear"), 2u);  // colour, then depth, once
  device->EndScene();
  EXPECT_EQ(Count("glBegin"), 1u);
}

// A tiled layer of 64 x 64 clusters (tiles of 16, 4 a side) with clusters
// at columns 0 and 1 of row 0 only.
class FakeLayer : public zov_cTiledLayerView {
 public:
  float GetTileWidth() const override { return 16; }
  float GetTileHeight() const override { return 16; }
  float GetClusterSize() const override { return 4; }
  void GetVisibleRect(float* x0, float* y0, float* x1, float* y1) const override {
    *x0 = rect[0];
    *y0 = rect[1];
    *x1 = rect[2];
    *y1 = rect[3];
  }
  // Each look-up is noted, including those that find nothing, which is why the list is mutable in
  // a const method. When 0 is returned, *runs is left untouched and must not be read.
  int GetCluster(int column, int row, const zov_cClusterRun** runs) const override {
    looked.push_back(std::to_string(column) + "," + std::to_string(row));
    if (row != 0 || column < 0 || column > 1) return 0;
    *runs = &run;
    return 1;
  }
  void GetPagePair(int, int32_t out[2]) const override {
    out[0] = 1;
    out[1] = -1;
  }
  int32_t GetModeIndex() const override { return 0; }
  int IsSingleTexture() const override { return 0; }
  // With 64-unit clusters this spans columns -2 to 1 and row 0, so it covers both empty and filled
  // columns.
  float rect[4] = {-100, 0, 100, 10};
  zov_cClusterRun run{0, 0, 6};
  mutable std::vector<std::string> looked;
};

TEST_F(DrawDevice, LayerWalkStartsOnNegativeColumnsThatLookUpNothing) {
  FakeLayer layer;
  const float affine[6] = {1, 0, 0, 1, 5, 7};
  device->SetModelTransform(affine);
  zov_cDrawPacket packet{};
  packet.m_Kind = 18;
  packet.m_Layer = &layer;
  gl.clear();
  device->DrawItem(&packet);
  // From column -2 (floor of -100 / 64); the columns before 0 find nothing.
  ASSERT_FALSE(layer.looked.empty());
  // -100 / 64 is about -1.56; cutting toward zero would start at -1 and miss the leftmost visible
  // column.
  EXPECT_EQ(layer.looked.front(), "-2,0");
  EXPECT_NE(std::find(layer.looked.begin(), layer.looked.end(), "0,0"), layer.looked.end());
  // The model matrix's translation is given back.
  EXPECT_EQ(device->GetModelMatrix()[12], 5.0f);
  // A translation left shifted by the walk would displace whatever is drawn next with the same
  // transform.
  EXPECT_EQ(device->GetModelMatrix()[13], 7.0f);
}

}  // namespace
