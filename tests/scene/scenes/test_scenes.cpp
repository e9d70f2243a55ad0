// The scenes: the 2D scene's root layer and layer roots, cameras on their
// own layers, taking a layer back, shared frame-set sprites, clearing; the
// 3D scene's camera node and frame count.
#include "core/params/param.h"
#include "scene/camera/camera.h"
#include "scene/items/frame_set_ex.h"
#include "core/util/diagnostics.h"
#include "scene/nodes/context_3d.h"
#include "scene/nodes/node_3d.h"
#include "scene/scenes/scene_2d.h"
#include "scene/scenes/scene_3d.h"
#include "tests/scene/device/device_fixture.h"

namespace {

class Scenes : public DeviceFixture {
 protected:
  void SetUp() override {
    core_ParamPoolInit(2000, 0);
    DeviceFixture::SetUp();
  }
  static int RootCount(const zov_c2DScene* scene) {
    int n = 0;
    for (core_cLink* l = scene->GetLayerRoots(); l; l = l->m_Next) ++n;
    return n;
  }
};

TEST_F(Scenes, CamerasDrawTheirOwnLayersAndLayersGoBack) {
  auto* scene = static_cast<zov_c2DScene*>(registry->CreateLayer(1));
  ASSERT_NE(scene->GetRootNode(), nullptr);
  ASSERT_EQ(RootCount(scene), 1);
  EXPECT_EQ(scene->GetLayerRoots()->m_Payload, scene->GetRootNode());
  zov_cCamera* main = scene->CreateCamera(0);
  zov_cCamera* hud = scene->CreateCamera(1);
  ASSERT_TRUE(main && hud);
  EXPECT_EQ(main->GetLayer(), scene->GetRootNode());
  EXPECT_NE(hud->GetLayer(), scene->GetRootNode());
  EXPECT_EQ(RootCount(scene), 2);
  EXPECT_EQ(scene->GetObjects(), hud);  // newest first
  // The head-up layer taken back: out of the roots, its camera without it.
  scene->DestroyLayer(hud->GetLayer());
  EXPECT_EQ(RootCount(scene), 1);
  EXPECT_EQ(hud->GetLayer(), nullptr);
  // Clearing takes the root layer and the cameras.
  scene->Clear();
  EXPECT_EQ(scene->GetRootNode(), nullptr);
  EXPECT_EQ(scene->GetObjects(), nullptr);
  EXPECT_EQ(RootCount(scene), 0);
  registry->DestroyLayer(scene);
}

TEST_F(Scenes, SharedFrameSetSpriteIsFoundByName) {
  auto* scene = static_cast<zov_c2DScene*>(registry->CreateLayer(1));
  core_cParam params;
  params.SetField("FrameSet", "NULL");
  // A sprite without a frame set says so through the file layer: quiet here.
  core_FileErrorHandler old = core_FileGetErrorHandler();
  core_FileSetErrorHandler([](const char*) {});
  zov_cSceneObject* a = scene->CreateFrameSetEx("card", &params, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_NE(dynamic_cast<zov_cFrameSetEx*>(a), nullptr);
  EXPECT_EQ(scene->CreateFrameSetEx("card", &params, 1), a);
  zov_cSceneObject* b = scene->CreateFrameSetEx("card", &params, 0);
  EXPECT_NE(b, a);
  b->GetCreator()->DestroyObject(b);
  a->GetCreator()->DestroyObject(a);
  core_FileSetErrorHandler(old);
  registry->DestroyLayer(scene);
}

TEST_F(Scenes, ThreeDSceneHasItsCameraNodeAndCountsFrames) {
  auto* scene = static_cast<zov_cScene*>(registry->CreateLayer(0));
  ASSERT_NE(scene->GetCamera(), nullptr);
  EXPECT_EQ(scene->GetWords()[0], 0u);
  zov_cResRegistry::DrawLayers();
  zov_cResRegistry::DrawLayers();
  EXPECT_EQ(scene->GetFrame(), 2u);
  // Drawn with the 3D context's projection and view, in a scene of its own.
  ASSERT_TRUE(zov_Create3DContext());
  zov_c3DContext* context = zov_Get3DContext();
  context->m_View[13] = 5.0f;
  scene->Render(nullptr, nullptr);
  EXPECT_FALSE(device->IsSceneOpen());
  // The view record is the device's view matrix, loaded again when the
  // lists re-frame the scene before the bright list.
  EXPECT_EQ(device->GetViewMatrix()[13], 5.0f);
  EXPECT_EQ(vadurov_GetModelView()[13], 5.0f);
  zov_Destroy3DContext();
  registry->DestroyLayer(scene);
}

}  // namespace
