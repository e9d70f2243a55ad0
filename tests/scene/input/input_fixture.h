// What the input-zone and button tests share: the task world with a 2D scene
// current, the engine's creators, a logging root task and the pointer
// messages a viewport would send down the tree.
#pragma once
#include <gtest/gtest.h>

#include "scene/scenes/scene_2d.h"
#include "scene/task/factory.h"
#include "tests/scene/task/task_fixture.h"

namespace scenetest {

class InputWorld : public TaskWorld {
 protected:
  void SetUp() override {
    TaskWorld::SetUp();
    core_RegisterCreators();
    scene_ = new zov_c2DScene();
    core_SetCurrentScene(scene_);
    root_ = new RecTask(&recCreator_, "root", nullptr);
    root_->Create(0);
    Log().clear();
  }
  void TearDown() override {
    DeleteTree(root_);
    core_SetCurrentScene(nullptr);
    delete scene_;
    TaskWorld::TearDown();
  }
  zov_cTask* Child(zov_cTask* parent, const char* type, const char* params) {
    core_cParam p(params);
    zov_cTask* t = parent->CreateChild("item", type, 1, &p, 1, 0);
    p.Release();
    return t;
  }
  // The pointer messages as the dispatch sends them: to the root's children.
  void Press(int32_t x, int32_t y) { root_->SendToChildren(ZOV_MSG_POINTER_PRESSED, zov_WordOfInt(x), zov_WordOfInt(y), 0); }
  void Hold(int32_t x, int32_t y) { root_->SendToChildren(ZOV_MSG_POINTER_HELD, zov_WordOfInt(x), zov_WordOfInt(y), 0); }
  void Release(int32_t x, int32_t y) {
    root_->SendToChildren(ZOV_MSG_POINTER_RELEASED, zov_WordOfInt(x), zov_WordOfInt(y), 0);
  }

  zov_c2DScene* scene_ = nullptr;
  RecTask* root_ = nullptr;
};

}  // namespace scenetest
