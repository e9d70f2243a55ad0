// What the render-item tests share: a resource registry (its node pool holds
// the draw lists), a 2D scene that makes and takes back render items, and a
// recording drawing device.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "scene/camera/camera.h"
#include "scene/objects/draw_packet.h"
#include "scene/items/render_item.h"
#include "scene/resources/res_registry.h"
#include "core/framework/frame_figures.h"
#include "core/text/engine_string.h"
#include "core/util/link.h"
#include "scene/nodes/updater.h"
#include "scene/objects/box2d.h"
#include "scene/objects/scene_object.h"
#include "scene/primitives/movable_2d.h"
#include "scene/device/draw_device_2d.h"
#include "scene/device/display_device.h"
#include "scene/scenes/scene_2d.h"
#include "scene/scenes/scene_3d.h"
#include "scene/device/view_2d.h"

namespace scenetest {

// A drawing device that logs the items handed to it (by their world x) and
// answers as a sprite.
class RecDevice : public zov_c2DMovable {
 public:
  RecDevice(float x0, float y0, float x1, float y1) { SetBounds(x0, y0, x1, y1); }
  bool Draw(zov_cDrawPacket* packet) override {
    packet->m_Kind = 5;
    packet->m_Object = this;
    drawn.push_back(*packet);
    return answer;
  }
  std::vector<zov_cDrawPacket> drawn;
  bool answer = true;
};

class ItemWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    registry_ = new zov_cResRegistry2D();
    scene_ = new zov_c2DScene();
  }
  void TearDown() override {
    delete scene_;
    delete zov_cResRegistry::GetDevice();
    delete registry_;
  }
  zov_cRenderItem* Make(zov_c2DItem* parent, float x = 0, float y = 0) {
    zov_cRenderItem* item = scene_->CreateLayer(x, y, 0, 1, 1);
    if (parent) parent->AddChild(item);
    return item;
  }
  // A device that outlives the scene: items left in the scene's tree give
  // theirs back when the scene goes at TearDown, after the test's own
  // locals are gone.
  RecDevice& SceneDevice(float x0, float y0, float x1, float y1) {
    devices_.push_back(std::make_unique<RecDevice>(x0, y0, x1, y1));
    return *devices_.back();
  }
  zov_cResRegistry* registry_ = nullptr;
  zov_c2DScene* scene_ = nullptr;
  std::vector<std::unique_ptr<RecDevice>> devices_;
};

}  // namespace scenetest
