// Views and the viewport: rectangles, cameras, and pointer points turned
// into scene coordinates on their way to the current screen.
#include "core/params/param.h"
#include "scene/camera/camera.h"
#include "scene/objects/draw_packet.h"
#include "scene/primitives/movable_2d.h"
#include "scene/primitives/primitives_2d.h"
#include "scene/scenes/scene_2d.h"
#include "scene/task/creator.h"
#include "scene/task/factory.h"
#include "scene/task/input_dispatch.h"
#include "scene/task/task_messages.h"
#include "scene/view/viewport.h"
#include "tests/scene/device/device_fixture.h"

namespace {

// The parent the viewport hands scene points to.
class Screen : public zov_cTask {
 public:
  Screen(zov_cCreator* creator, const char* name, const core_cParam* params) : zov_cTask(creator, name, params) {}
  int Update() override { return 0; }
  bool Create(int restart) override { return MarkStarted(restart); }
  void Stop() override { zov_cTask::Stop(); }
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    if (code == ZOV_MSG_POINTER_PRESSED) {
      ++presses;
      x = zov_IntOf(a);
      y = zov_IntOf(b);
      return 1;  // handled, as the mode manager does: not passed back down
    }
    return zov_cTask::OnMessage(code, a, b, c);
  }
  int presses = 0, x = 0, y = 0;
};
zov_cCreatorOf<Screen> g_screenCreator("TestScreen");

class Viewport : public DeviceFixture {
 protected:
  void SetUp() override {
    core_ParamPoolInit(2000, 0);
    DeviceFixture::SetUp();
    core_ClearCreatorList();
    core_RegisterCreators();
    core_RegisterCreator(&g_screenCreator);
    scene = static_cast<zov_c2DScene*>(registry->CreateLayer(1));
    core_SetCurrentScene(scene);
    screen = static_cast<Screen*>(core_CreateItem("Screen", "TestScreen", nullptr));
    screen->Create(0);
  }
  void TearDown() override {
    core_ClearListeners();
    screen->Destroy();
    delete screen;
    core_SetCurrentScene(nullptr);
    registry->DestroyLayer(scene);
    core_ClearCreatorList();
    DeviceFixture::TearDown();
  }
  zov_c2DViewport* Make(const char* text) {
    core_cParam params(text);
    return static_cast<zov_c2DViewport*>(screen->CreateChild("ViewPortBook", "2DViewport", 1, &params, 1, 0));
  }
  zov_c2DScene* scene = nullptr;
  Screen* screen = nullptr;
};

TEST_F(Viewport, RectangleByRatioOrInPixels) {
  display->SetSize(1023, 769);
  zov_c2DView* byRatio = display->AddView(nullptr, 0, 0, 0, 1, 1, 1);
  ASSERT_NE(byRatio, nullptr);
  EXPECT_EQ(byRatio->GetWidth(), 1022);
  EXPECT_EQ(byRatio->GetHeight(), 768);
  zov_c2DView* inPixels = display->AddView(nullptr, 0, 10.9f, 0, 320.7f, 200, 0);
  EXPECT_EQ(inPixels->GetX(), 10);
  EXPECT_EQ(inPixels->GetWidth(), 320);
  EXPECT_EQ(display->GetFirstView()->m_Payload, byRatio);  // views in the order added
}

TEST_F(Viewport, GameViewportTurnsWindowPointsIntoSceneCoordinates) {
  zov_c2DViewport* viewport = Make(
      "Width=768 Height=1024 WidthTarget=3072 HeightTarget=4096 TopX=0 TopY=0 Center=1 Ratio=0 Clear=1 Input=1 HasHud=1");
  ASSERT_NE(viewport, nullptr);
  zov_c2DView* view = viewport->GetView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetWidth(), 768);
  EXPECT_EQ(view->GetHeight(), 1024);
  zov_cCamera* camera = viewport->GetViewEntry(0);
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(viewport->GetViewEntry(1), nullptr);
  EXPECT_FLOAT_EQ(camera->GetScaleX(), 0.25f);
  EXPECT_EQ(camera->GetPosX(), 1536.0f);
  // The head-up layer is the viewport's render node, and its "Liner" child
  // is there.
  EXPECT_EQ(viewport->GetRenderNode(), viewport->GetViewEntry(1)->GetLayer());
  ASSERT_NE(viewport->GetFirstChild(), nullptr);
  EXPECT_STREQ(viewport->GetFirstChild()->GetName().Text(), "Liner");
  // The head-up line primitive, magenta.
  auto* line = dynamic_cast<zov_cLine*>(viewport->GetLine());
  ASSERT_NE(line, nullptr);
  EXPECT_STREQ(line->GetName().Text(), "Lines");
  EXPECT_EQ(line->GetColor()[0], 0xFF);
  EXPECT_EQ(line->GetColor()[1], 0);
  EXPECT_EQ(line->GetColor()[2], 0xFF);

  // The centre stands at the middle of the target: window (100, 200) is
  // scene (400, 800).
  viewport->SendMessage(ZOV_MSG_POINTER_PRESSED, zov_WordOfInt(100), zov_WordOfInt(200), 0, 0);
  EXPECT_EQ(screen->presses, 1);
  EXPECT_EQ(screen->x, 400);
  EXPECT_EQ(screen->y, 800);
  // The game puts the main camera at (0, 0): scene coordinates are centred.
  camera->SetPos(0, 0);
  viewport->SendMessage(ZOV_MSG_POINTER_PRESSED, zov_WordOfInt(384), zov_WordOfInt(0), 0, 0);
  EXPECT_EQ(screen->x, 0);
  EXPECT_EQ(screen->y, -2048);
}

// A flat sprite for the frame's wiring.
class Flat : public zov_c2DMovable {
 public:
  Flat() {
    record = {};
    record.width = record.height = 8;
    record.textures[0] = record.textures[1] = -1;
    SetBounds(0, 0, 8, 8);
  }
  bool Draw(zov_cDrawPacket* packet) override {
    packet->m_Kind = ZOV_KIND_SPRITE;
    packet->m_Sprite = &record;
    return true;
  }
  zov_cSpriteDraw record;
};

TEST_F(Viewport, FrameDrawsThroughTheDeviceOnceWithOneFade) {
  zov_c2DViewport* viewport = Make("Width=768 Height=1024 WidthTarget=3072 HeightTarget=4096 Center=1 Ratio=0 HasHud=1");
  ASSERT_NE(viewport, nullptr);
  Flat sprite;
  zov_cRenderItem* item = scene->CreateLayer(100, 100, 0, 1.0f, 1.0f);
  item->SetDevice(&sprite);
  item->SetVisible(true);
  item->SetDrawable(true);
  scene->GetRootNode()->AddChild(item);
  g_FadeLevel = 0.5f;
  g_FadeEnabled = 1;
  // The layers' step is the tree update alone: nothing is drawn.
  gl.clear();
  zov_cResRegistry::DrawLayers();
  EXPECT_EQ(Count("glBegin"), 0u);
  // The device's frame: the view's two cameras, one strip for the sprite,
  // and one fade rectangle after the head-up camera.
  zov_cResRegistry::BeginFrame();
  const std::vector<std::string> begins = gl.callTexts("glBegin");
  EXPECT_EQ(begins, (std::vector<std::string>{"glBegin(5)", "glBegin(4)"}));
  EXPECT_EQ(device->GetSpriteCount(), 1u);
  EXPECT_FALSE(device->IsSceneOpen());
  scene->DestroyLayer(item);
}

TEST_F(Viewport, WithoutChildrenOrCameraPointerMessagesAreSwallowed) {
  zov_c2DViewport* viewport = Make("NoCamera=1");
  ASSERT_NE(viewport, nullptr);
  EXPECT_EQ(viewport->GetViewEntry(0), nullptr);
  EXPECT_EQ(viewport->SendMessage(ZOV_MSG_POINTER_PRESSED, zov_WordOfInt(5), zov_WordOfInt(5), 0, 0), 1);
  EXPECT_EQ(screen->presses, 0);
}

}  // namespace
