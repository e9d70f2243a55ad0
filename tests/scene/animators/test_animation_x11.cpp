// Animation on Mesa under a real X server, through the game's frame road
// (tree update, DrawLayers, BeginFrame) in a 768 x 1024 window with the
// game's viewport (4 scene units a pixel): a frame-set sprite of four flat
// frames (red, green, blue, white) on a render item, stepped by a standard
// animator at 30 frames a second, shows each frame for two updates and
// loops; a doll built from a model and a doll file shows its pose (a part
// scaled by 2, a part's frame) and its next frame hides a part. Pixels are
// read back before the swap; screenshots are written beside the test.
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/framework_files.h"
#include "core/framework/framework_input.h"
#include "core/params/param.h"
#include "core/params/profile.h"
#include "picture/picture.h"
#include "platform/gl/gl_table.h"
#include "platform/window/glfw.h"
#include "platform/x11/x11_backend.h"
#include "render/vadurov.h"
#include "scene/animators/animator_doll.h"
#include "scene/animators/animator_std.h"
#include "scene/camera/camera.h"
#include "scene/device/draw_device_2d.h"
#include "scene/device/fade_words.h"
#include "scene/dolls/doll.h"
#include "scene/framesets/sprite_desc.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/task_items/item_2d_ex.h"
#include "scene/items/render_item.h"
#include "scene/resources/res_registry.h"
#include "scene/scenes/scene_2d.h"
#include "scene/task/factory.h"
#include "scene/task/input_dispatch.h"
#include "scene/task/task_messages.h"
#include "scene/device/view_2d.h"
#include "scene/view/viewport.h"
#include "tests/scene/dolls/doll_files.h"
#include "tests/scene/game_view_x11.h"
#include "tests/scene/scene_files.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_gl_fixture.h"
#include "tools/scenefiles/scene_file_writers.h"

namespace {

const int kWidth = 768, kHeight = 1024;
const uint32_t kFrameColours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};

struct Rgb {
  int r, g, b;
};
Rgb Of(uint32_t c) { return {int(c >> 16 & 255), int(c >> 8 & 255), int(c & 255)}; }
const Rgb kClear = {0, 64, 32};

// The strip picture: frame k is the 64 x 64 square at x = 64k.
uint32_t Strip(int x, int) { return kFrameColours[(x / 64) & 3]; }

class AnimationX11 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    X11GlOptions options;
    options.spareBytes = 8u << 20;
    options.paramPool = 4000;
    options.profileWidth = kWidth;
    options.profileHeight = kHeight;
    if (!gl_.Open(options)) return;
    // Every file of the test in a folder of its own.
    dir_ = new std::string(std::string(::testing::TempDir()) + "scene_animation_x11/");
    std::filesystem::remove_all(*dir_);
    std::filesystem::create_directories(*dir_);
    core_FileSetBaseFolder(dir_->c_str());
    if (!WriteFiles()) return;
    view_.OpenScene(nullptr);
    if (!view_.OpenViewport(nullptr)) return;
    view_.viewport->GetView()->SetOverlay(0, 0, 0, 0, 0, 0);
    g_FadeLevel = 0.0f;
    g_FadeEnabled = 0;
    g_BackdropTexture = -1;
    ready_ = true;
  }
  static bool WriteFiles() {
    std::vector<uint8_t> entries;
    for (int k = 0; k < 4; ++k) scenefiles::Entry(&entries, 0, 64 * k, 0, 64, 64, 32, 32);
    if (!scenefiles::WriteBytes(*dir_ + "strip.tga", scenefiles::Tga(256, 64, 32, Strip))) return false;
    if (!scenefiles::WriteTex(*dir_ + "strip.tex", {{"NbSprites", "4"}}, {"strip.tga"}, entries)) return false;
    scenefiles::AniRecord step;
    step.name = "step";
    step.framesPerSecond = 30;
    step.frames = {0, 1, 2, 3};
    if (!scenefiles::WriteBytes(*dir_ + "dance.ani", scenefiles::WriteAni("strip", {step}))) return false;
    // A model of two members on the strip; the doll poses them.
    using namespace dollfiles;
    paramwriter::Node model = N("Model", {{"NbMembers", "2"}});
    model.children.push_back(N("Img", {{"name", "strip"}}));
    model.children.push_back(N("Sprite", {{"Name", "arm"}, {"id", "0"}, {"scale_x", "100"}, {"scale_y", "100"}}));
    model.children.push_back(N("Sprite", {{"Name", "leg"}, {"id", "0"}, {"scale_x", "100"}, {"scale_y", "100"}}));
    if (!scenefiles::WriteBytes(*dir_ + "body.mdl", Bytes(model))) return false;
    zov_DollPose arm = Pose(1, 1, 400, 0, 200);
    zov_DollPose leg = Pose(0, 2, -400, 0, 100);
    zov_DollPose leg2 = Pose(0, 3, -400, 0, 100);
    zov_DollPose armHidden = Pose(1, -1, 400, 0, 200);
    if (!scenefiles::WriteBytes(
            *dir_ + "walker.dol",
            Bytes(Doll("body", {"leg", "arm"},
                       {Anim("pose", 0, {dollfiles::Frame({leg, arm}), dollfiles::Frame({leg2, armHidden})})}))))
      return false;
    // A figure whose trunk holds the arm and the leg: the animated item's
    // node takes the trunk, and the limbs come with it.
    paramwriter::Node trunk = N("Sprite", {{"Name", "trunk"}, {"id", "0"}, {"scale_x", "100"}, {"scale_y", "100"}});
    trunk.children.push_back(N("Sprite", {{"Name", "arm"}, {"id", "0"}, {"scale_x", "100"}, {"scale_y", "100"}}));
    trunk.children.push_back(N("Sprite", {{"Name", "leg"}, {"id", "0"}, {"scale_x", "100"}, {"scale_y", "100"}}));
    paramwriter::Node figure = N("Model", {{"NbMembers", "3"}});
    figure.children.push_back(N("Img", {{"name", "strip"}}));
    figure.children.push_back(trunk);
    if (!scenefiles::WriteBytes(*dir_ + "figure.mdl", Bytes(figure))) return false;
    return scenefiles::WriteBytes(
        *dir_ + "mover.dol",
        Bytes(Doll("figure", {"leg", "arm"},
                   {Anim("stride", 0, {dollfiles::Frame({leg, arm}), dollfiles::Frame({leg2, armHidden})})})));
  }
  static void TearDownTestSuite() {
    view_.CloseScene();
    view_.CloseRegistry();
    core_FileSetBaseFolder("");
    delete dir_;
    gl_.Close();
  }
  void SetUp() override {
    if (!gl_.display()) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(ready_) << "no window, viewport or files";
  }
  static void Present() { vadurov_SwapBuffers(1); }
  static Rgb At(int x, int y) {
    vrPixel p = vrReadPixel(x, kHeight - 1 - y);
    return {p.r, p.g, p.b};
  }
  static int WinX(float sx) { return static_cast<int>(kWidth / 2 + sx / 4); }
  static int WinY(float sy) { return static_cast<int>(kHeight / 2 + sy / 4); }
  static void Shot(const char* name) { EXPECT_EQ(vrWriteScreenshot(name, 0, 0, kWidth, kHeight), ""); }

  static X11GlSession gl_;
  static GameView view_;
  static std::string* dir_;
  static bool ready_;
};
X11GlSession AnimationX11::gl_;
GameView AnimationX11::view_;
std::string* AnimationX11::dir_ = nullptr;
bool AnimationX11::ready_ = false;

bool Near(int a, int b) { return std::abs(a - b) <= 2; }
#define EXPECT_RGB(pixel, want)                                                                         \
  EXPECT_TRUE(Near((pixel).r, (want).r) && Near((pixel).g, (want).g) && Near((pixel).b, (want).b))     \
      << "(" << (pixel).r << ", " << (pixel).g << ", " << (pixel).b << ") for (" << (want).r << ", " \
      << (want).g << ", " << (want).b << ")"

TEST_F(AnimationX11, AnimatorStepsTheSpriteThroughItsFramesAndLoops) {
  core_cParam params("Ani=dance Play=step");
  zov_c2DAnimatorStd* animator =
      static_cast<zov_c2DAnimatorStd*>(core_CreateItem("dancer", "2DAnimatorStd", &params));
  ASSERT_NE(animator, nullptr);
  animator->Create(0);
  ASSERT_TRUE(animator->GetTable().IsOpen());
  zov_cFrameSetEx* sprite = animator->GetFrameSet();
  ASSERT_NE(sprite, nullptr) << "the scene made the frame-set sprite";
  ASSERT_EQ(sprite->GetFrameCount(), 4);
  // What the animated item does with its animator's sprite: a render item
  // draws it (scaled by 4: 64 texels are 64 pixels).
  zov_cRenderItem* item = view_.scene->CreateLayer(0, 0, 0, 4.0f, 4.0f);
  item->SetDevice(sprite);
  view_.scene->GetRootNode()->AddChild(item);

  // 30 frames a second: each frame for two updates, then frame 0 again.
  const int expected[] = {0, 1, 1, 2, 2, 3, 3, 0, 0, 1};
  for (int u = 0; u < 10; ++u) {
    animator->Update();
    GameViewFrame();
    EXPECT_EQ(sprite->GetFrame(), expected[u]) << "update " << u + 1;
    EXPECT_RGB(At(WinX(0), WinY(0)), Of(kFrameColours[expected[u]])) << "update " << u + 1;
    EXPECT_RGB(At(WinX(0) + 30, WinY(0) - 30), Of(kFrameColours[expected[u]])) << "update " << u + 1;
    EXPECT_RGB(At(WinX(0) + 34, WinY(0)), kClear) << "64 pixels wide";
    if (u == 3) Shot("scene_animator_blue_x11.png");
    if (u == 5) Shot("scene_animator_white_x11.png");
    Present();
  }
  animator->Stop();
  delete animator;
  params.Release();
  view_.scene->DestroyLayer(item);
}

TEST_F(AnimationX11, DollShowsItsPoseAndItsNextFrameHidesAPart) {
  core_cParam params("Dol=walker");
  zov_c2DDoll* doll = dynamic_cast<zov_c2DDoll*>(view_.scene->CreateObject("walker", "2DDoll", &params));
  ASSERT_NE(doll, nullptr);
  ASSERT_TRUE(doll->LoadModel(params));
  ASSERT_TRUE(doll->SelectAnim("pose"));
  const zov_SpriteBuilt* leg = doll->GetPart(0);
  const zov_SpriteBuilt* arm = doll->GetPart(1);
  ASSERT_TRUE(leg && arm && leg->sprite && arm->sprite);
  ASSERT_EQ(leg->sprite->GetFrameCount(), 4);
  GameViewFrame();
  // The leg shows frame 2 (blue), 16 pixels wide; the arm frame 1 (green),
  // scaled by 2: 32 pixels wide.
  EXPECT_RGB(At(WinX(-400), WinY(0)), Of(kFrameColours[2]));
  EXPECT_RGB(At(WinX(-400) + 10, WinY(0)), kClear);
  EXPECT_RGB(At(WinX(400), WinY(0)), Of(kFrameColours[1]));
  EXPECT_RGB(At(WinX(400) + 14, WinY(0) + 14), Of(kFrameColours[1]));
  EXPECT_RGB(At(WinX(400) + 18, WinY(0)), kClear);
  Shot("scene_doll_pose_x11.png");
  Present();
  doll->SetFrame(1);
  GameViewFrame();
  EXPECT_RGB(At(WinX(-400), WinY(0)), Of(kFrameColours[3]));
  EXPECT_RGB(At(WinX(400), WinY(0)), kClear) << "frame -1 hides the arm";
  Shot("scene_doll_pose2_x11.png");
  Present();
  doll->GetCreator()->DestroyObject(doll);
  params.Release();
}

// The game's road: an animated item made by type name under the root task,
// its animator a child task stepped by the frame's tree update, its sprite
// drawn by the item's own node (scaled by 4 through "Scale").
TEST_F(AnimationX11, AnimatedItemStepsItsAnimatorsSpriteOnItsNode) {
  core_cParam params("Ani=dance Play=step Sync=1 Scale=4 PosY=-1200");
  auto* item = dynamic_cast<zov_c2DItemEx*>(view_.root->CreateChild("dancer", "2DItemEx", 1, &params, 1, 0));
  params.Release();
  ASSERT_NE(item, nullptr);
  auto* animator = dynamic_cast<zov_c2DAnimatorStd*>(item->GetAnimator());
  ASSERT_NE(animator, nullptr);
  zov_cFrameSetEx* sprite = animator->GetFrameSet();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(item->GetRenderNode()->GetDevice(), sprite) << "the item's node draws the animator's sprite";
  const int x = WinX(0), y = WinY(-1200);
  const int expected[] = {0, 1, 1, 2, 2, 3, 3, 0, 0, 1};
  for (int u = 0; u < 10; ++u) {
    GameViewFrame();
    EXPECT_EQ(sprite->GetFrame(), expected[u]) << "update " << u + 1;
    EXPECT_RGB(At(x, y), Of(kFrameColours[expected[u]])) << "update " << u + 1;
    EXPECT_RGB(At(x - 30, y + 30), Of(kFrameColours[expected[u]])) << "update " << u + 1;
    EXPECT_RGB(At(x + 34, y), kClear) << "64 pixels wide";
    EXPECT_RGB(At(WinX(0), WinY(0)), kClear) << "nothing at the centre";
    if (u == 1) Shot("scene_item_animator_green_x11.png");
    if (u == 5) Shot("scene_item_animator_white_x11.png");
    Present();
  }
  // "Annimate" on the item starts the animation again from its first frame.
  core_cParam again("Action=Annimate Anime=step");
  EXPECT_EQ(item->SendMessage(ZOV_MSG_ACTION, zov_WordOf(&again), 0, 0, 1), 0);
  again.Release();
  GameViewFrame();
  EXPECT_RGB(At(x, y), Of(kFrameColours[0]));
  Present();
  item->Destroy();
}

// A doll played through the animated item's "Dol": the doll animator under
// the item poses the figure, whose trunk the item's node holds.
TEST_F(AnimationX11, AnimatedItemPlaysADollPoseOnItsNode) {
  core_cParam params("Dol=mover Play=stride Sync=1 PosY=1200");
  auto* item = dynamic_cast<zov_c2DItemEx*>(view_.root->CreateChild("mover", "2DItemEx", 1, &params, 1, 0));
  params.Release();
  ASSERT_NE(item, nullptr);
  auto* animator = dynamic_cast<zov_c2DAnimatorEx*>(item->GetAnimator());
  ASSERT_NE(animator, nullptr);
  zov_c2DDoll* doll = animator->GetDoll();
  ASSERT_NE(doll, nullptr);
  ASSERT_EQ(doll->GetPartCount(), 2) << "the doll's files were refused";
  EXPECT_EQ(item->GetFrameSet(), doll);
  EXPECT_EQ(item->GetRenderNode()->GetDevice(), doll);
  const zov_SpriteBuilt* leg = doll->GetPart(0);
  const zov_SpriteBuilt* arm = doll->GetPart(1);
  ASSERT_TRUE(leg && arm && leg->item && arm->item);
  ASSERT_NE(leg->item->GetParent(), nullptr);
  EXPECT_EQ(leg->item->GetParent()->GetParent(), item->GetRenderNode()) << "the trunk hangs under the item's node";
  const int x = WinX(0), y = WinY(1200);
  // Update 1: the first pose (half a frame an update): trunk red, leg
  // blue 16 pixels wide, arm green scaled by 2.
  GameViewFrame();
  EXPECT_FALSE(item->IsAnimationDone());
  EXPECT_RGB(At(x, y), Of(kFrameColours[0]));
  EXPECT_RGB(At(x - 100, y), Of(kFrameColours[2]));
  EXPECT_RGB(At(x - 100 + 10, y), kClear);
  EXPECT_RGB(At(x + 100, y), Of(kFrameColours[1]));
  EXPECT_RGB(At(x + 100 + 14, y - 14), Of(kFrameColours[1]));
  EXPECT_RGB(At(x + 100 + 18, y), kClear);
  EXPECT_RGB(At(WinX(0), WinY(0)), kClear) << "no trunk left at the scene's root";
  Shot("scene_item_doll_pose_x11.png");
  Present();
  // Update 2: the second pose: leg white, arm hidden.
  GameViewFrame();
  EXPECT_RGB(At(x, y), Of(kFrameColours[0]));
  EXPECT_RGB(At(x - 100, y), Of(kFrameColours[3]));
  EXPECT_RGB(At(x + 100, y), kClear) << "frame -1 hides the arm";
  Shot("scene_item_doll_pose2_x11.png");
  Present();
  // The animation plays once: stopped at its end (update 4), the last pose kept.
  GameViewFrame();
  GameViewFrame();
  EXPECT_TRUE(item->IsAnimationDone());
  EXPECT_RGB(At(x - 100, y), Of(kFrameColours[3]));
  Present();
  item->Destroy();
}
}  // namespace
