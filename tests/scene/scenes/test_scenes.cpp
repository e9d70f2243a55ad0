// The scenes: the 2D scene's root layer and layer roots, cameras on their
// own layers, taking a layer back, shared frame-set sprites, clearing; the
// 3D scene's camera node, frame count and lights.
#include <utility>
#include <vector>

#include "core/params/param.h"
#include "scene/camera/camera.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/models/light.h"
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

// A node under the 3D scene's camera that notes the events it is handed and
// lets them on to its children or not.
class EventSeen : public zov_c3DSceneNode {
 public:
  explicit EventSeen(bool passOn)
      : zov_c3DSceneNode(nullptr, 0, 0, 0, 1.0f, 0, 0, 0, 1.0f, 1.0f, 1.0f, nullptr, nullptr), m_PassOn(passOn) {}
  bool HandleEvent(uintptr_t a, uintptr_t b, uintptr_t, uintptr_t) override {
    seen.emplace_back(a, reinterpret_cast<zov_cLight*>(b));
    return m_PassOn;
  }
  std::vector<std::pair<uintptr_t, zov_cLight*>> seen;

 private:
  bool m_PassOn;
};

TEST_F(Scenes, ThreeDSceneSendsChangedLightsDownItsCameraTree) {
  auto* scene = static_cast<zov_cScene*>(registry->CreateLayer(0));
  ASSERT_NE(scene->GetCamera(), nullptr);
  EXPECT_EQ(scene->GetLights(), nullptr);
  // camera -> open -> below; camera -> closed -> hidden: a node that answers
  // false keeps the event from its children.
  EventSeen open(true), below(true), closed(false), hidden(true);
  scene->GetCamera()->AddChild(&open);
  open.AddChild(&below);
  scene->GetCamera()->AddChild(&closed);
  closed.AddChild(&hidden);

  // A new light: at the origin, range 10, white. Seen from 5 units along the
  // normal it gives half of its colour to each channel.
  zov_cLight* first = scene->CreateLight();
  ASSERT_NE(first, nullptr);
  const float* at = first->GetPosition();
  EXPECT_TRUE(at[0] == 0 && at[1] == 0 && at[2] == 0);
  EXPECT_EQ(first->GetRange(), 10.0f);
  const float view[3] = {0, 0, 5}, origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
  first->SetLightPosition(view);
  float colour[3] = {0, 0, 0};
  first->Accumulate(origin, up, colour);
  EXPECT_TRUE(colour[0] == 0.5f && colour[1] == 0.5f && colour[2] == 0.5f);
  zov_cLight* second = scene->CreateLight();
  ASSERT_NE(second, nullptr);
  // Newest first, in the lights and in the link nodes.
  EXPECT_EQ(scene->GetLights(), second);
  EXPECT_EQ(second->m_Next, first);
  ASSERT_NE(scene->GetLightLinks(), nullptr);
  EXPECT_EQ(scene->GetLightLinks()->m_Payload, second);
  ASSERT_NE(scene->GetLightLinks()->m_Next, nullptr);
  EXPECT_EQ(static_cast<core_cListNode*>(scene->GetLightLinks()->m_Next)->m_Payload, first);

  using Seen = std::vector<std::pair<uintptr_t, zov_cLight*>>;
  auto clearSeen = [&] {
    for (EventSeen* n : {&open, &below, &closed, &hidden}) n->seen.clear();
  };
  // New lights are dirty: each goes down once, then is clean.
  const uint32_t frame = scene->GetFrame();
  scene->Prepare();
  EXPECT_EQ(scene->GetFrame(), frame + 1);
  const Seen both = {{ZOV_EVENT_LIGHT, second}, {ZOV_EVENT_LIGHT, first}};
  EXPECT_EQ(open.seen, both);
  EXPECT_EQ(below.seen, both);
  EXPECT_EQ(closed.seen, both);
  EXPECT_TRUE(hidden.seen.empty());
  EXPECT_FALSE(first->IsDirty());
  EXPECT_FALSE(second->IsDirty());
  // Nothing changed: nothing goes down.
  clearSeen();
  scene->UpdateLights();
  EXPECT_TRUE(open.seen.empty());
  // A light that follows a parent that has not moved stays quiet; once the
  // parent is put elsewhere both changed, the parent first (it heads the
  // list), and the follower stands where its parent does.
  first->Reference(second);
  scene->UpdateLights();
  EXPECT_TRUE(open.seen.empty());
  second->Init(scene, 3.0f, 0, 0, 10.0f, 1.0f, 1.0f, 1.0f);
  scene->UpdateLights();
  EXPECT_EQ(open.seen, both);
  EXPECT_EQ(first->GetPosition()[0], 3.0f);
  clearSeen();
  scene->UpdateLights();
  EXPECT_TRUE(open.seen.empty());

  closed.RemoveChild(&hidden);
  scene->GetCamera()->RemoveChild(&closed);
  open.RemoveChild(&below);
  scene->GetCamera()->RemoveChild(&open);
  // Clearing gives the lights and their link nodes back.
  scene->Clear();
  EXPECT_EQ(scene->GetLights(), nullptr);
  EXPECT_EQ(scene->GetLightLinks(), nullptr);
  registry->DestroyLayer(scene);
}

}  // namespace
