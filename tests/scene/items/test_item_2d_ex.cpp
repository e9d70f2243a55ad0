// The animated item: a plain frame set with its first frame, an animator
// (taking precedence over the frame set), a doll type nobody makes, the
// action message and missing animations.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "scene/animators/animator.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/items/item_2d.h"
#include "scene/task_items/item_2d_ex.h"
#include "scene/modules/mod_respawn.h"
#include "scene/task/creator.h"
#include "scene/task/task_messages.h"
#include "tests/scene/text/font_files.h"
#include "tools/scenefiles/scene_file_writers.h"

namespace {

class Root : public zov_cTask {
 public:
  Root(zov_cCreator* c, const char* n, const core_cParam* p) : zov_cTask(c, n, p) {}
  int Update() override { return 0; }
  bool Create(int restart) override { return MarkStarted(restart); }
  void Stop() override { zov_cTask::Stop(); }
};

class ItemEx : public fontfiles::FontFiles {
 protected:
  void SetUp() override {
    FontFiles::SetUp();
    glfw_SetBackend(&host_);
    ASSERT_EQ(glfwInit(), 1);
    ASSERT_EQ(glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW), 1);
    core_ClearCreatorList();
    core_RegisterCreators();
    // Files by short names: the animation file keeps a 40-byte frame-set name.
    oldDir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    WriteFrameSet("cards", 3);
    ASSERT_TRUE(scenefiles::WriteBytes(
        "hero.ani", scenefiles::WriteAni("cards", {{"walk", 30, 0, {0, 1, 2}}, {"jump", 60, 1, {2, 1}}})));
    root_ = new Root(&rootCreator_, "root", nullptr);
    root_->Create(0);
  }
  void TearDown() override {
    root_->Destroy();
    delete root_;
    std::filesystem::current_path(oldDir_);
    core_ClearCreatorList();
    glfwTerminate();
    glfw_SetBackend(nullptr);
    FontFiles::TearDown();
  }
  zov_c2DItemEx* Make(const char* name, const char* params) {
    core_cParam p(params);
    auto* item = dynamic_cast<zov_c2DItemEx*>(root_->CreateChild(name, "2DItemEx", 1, &p, 1, 0));
    p.Release();
    return item;
  }
  zov_cCreatorOf<Root> rootCreator_{"Root"};
  Root* root_ = nullptr;
  glfw_NullBackend host_;
  std::filesystem::path oldDir_;
};

TEST_F(ItemEx, SpriteWithItsFirstFrame) {
  // "Frame" 5 of three frames: frame 0 shown, 5 kept.
  zov_c2DItemEx* item = Make("card", "Spr=cards Frame=5");
  ASSERT_NE(item, nullptr);
  auto* frames = dynamic_cast<zov_cFrameSetEx*>(item->GetFrameSet());
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(item->GetRenderNode()->GetDevice(), frames);
  EXPECT_EQ(frames->GetFrame(), 5);
  EXPECT_EQ(frames->GetFrameWidth(), 4);
  item->SetFrame(2);
  EXPECT_EQ(frames->GetFrameWidth(), 6);
  EXPECT_EQ(item->GetAnimator(), nullptr);
  EXPECT_FALSE(item->IsAnimationDone());
  item->PlayAnimation("walk");  // no animator: nothing
  EXPECT_STREQ(item->GetAnimationName().Text(), "");
  // "Auto" takes the item's name.
  zov_c2DItemEx* automatic = Make("cards", "Spr=Auto Frame=1");
  auto* own = dynamic_cast<zov_cFrameSetEx*>(automatic->GetFrameSet());
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetFrameWidth(), 5);
}

TEST_F(ItemEx, AnimatorBeforeSpriteAndActions) {
  zov_c2DItemEx* item = Make("hero", "Ani=hero Spr=cards Play=walk Sync=1");
  ASSERT_NE(item, nullptr);
  zov_c2DAnimator* animator = item->GetAnimator();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->GetParent(), item);
  EXPECT_EQ(item->GetFrameSet(), animator->GetAnimData());
  EXPECT_EQ(item->GetRenderNode()->GetDevice(), item->GetFrameSet());
  EXPECT_EQ(animator->GetAnimIndex(), 0);
  // 84 "Annimate" plays "Anime"; the answer is 0 either way.
  core_cParam play("Action=Annimate Anime=jump");
  EXPECT_EQ(item->OnMessage(ZOV_MSG_ACTION, zov_WordOf(&play), 0, 0), 0);
  EXPECT_EQ(animator->GetAnimIndex(), 1);
  EXPECT_STREQ(item->GetAnimationName().Text(), "jump");
  core_cParam other("Action=Activate Anime=walk");
  EXPECT_EQ(item->OnMessage(ZOV_MSG_ACTION, zov_WordOf(&other), 0, 0), 0);
  EXPECT_EQ(animator->GetAnimIndex(), 1);
  // A missing animation is reported and changes nothing.
  item->PlayAnimation("fly");
  EXPECT_EQ(animator->GetAnimIndex(), 1);
  EXPECT_EQ(item->OnMessage(ZOV_MSG_ANIMATOR, 0, 0, 0), 1);
  // "jump" plays once: done after its frames.
  for (int i = 0; i < 200 && !item->IsAnimationDone(); ++i) animator->Update();
  EXPECT_TRUE(item->IsAnimationDone());
}

TEST_F(ItemEx, AnimatorTypeNobodyMakesLeavesNoAnimator) {
  // Only the item's own creator: no "2DAnimatorEx" for the doll.
  core_ClearCreatorList();
  static zov_cCreatorOf<zov_c2DItemEx> itemOnly("2DItemEx");
  core_RegisterCreator(&itemOnly);
  zov_c2DItemEx* item = Make("doll", "Dol=puppet Frame=0");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetAnimator(), nullptr);
  EXPECT_EQ(item->GetFrameSet(), nullptr);
  EXPECT_EQ(item->GetRenderNode()->GetDevice(), nullptr);
  item->PlayAnimation("walk");
  item->SetFrame(1);
  EXPECT_FALSE(item->IsAnimationDone());
}

// A respawn module under an animated item: each copy is an animated item
// of its own (its animator, its sprite on its own node), hidden and still
// until activated, then shown one a delay.
TEST_F(ItemEx, RespawnCopiesOfAnAnimatedItemHaveTheirOwnAnimatorAndSprite) {
  zov_c2DItemEx* item = Make("hero", "Ani=hero Play=walk Sync=1");
  ASSERT_NE(item, nullptr);
  core_cParam p("Number=2 Delay=1");
  auto* respawn = dynamic_cast<zov_cModRespawn*>(item->CreateChild("r", "ModRespawn", 1, &p, 1, 0));
  p.Release();
  ASSERT_NE(respawn, nullptr);
  respawn->Update();
  ASSERT_EQ(respawn->GetCopies().Count(), 2u);
  std::vector<zov_c2DItemEx*> copies;
  for (int32_t i = 0; i < 2; ++i) {
    auto* copy = dynamic_cast<zov_c2DItemEx*>(static_cast<zov_cTask*>(respawn->GetCopies().GetPtr(i)));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetAnimator(), nullptr);
    EXPECT_NE(copy->GetAnimator(), item->GetAnimator());
    ASSERT_NE(copy->GetFrameSet(), nullptr);
    EXPECT_NE(copy->GetFrameSet(), item->GetFrameSet());
    EXPECT_EQ(copy->GetRenderNode()->GetDevice(), copy->GetFrameSet());
    EXPECT_FALSE(copy->GetRenderNode()->IsVisible());
    copies.push_back(copy);
  }
  // Hidden copies are not updated: their animators stand still.
  auto* sprite = dynamic_cast<zov_cFrameSetEx*>(copies[0]->GetFrameSet());
  ASSERT_NE(sprite, nullptr);
  const int32_t frame = sprite->GetFrame();
  for (int i = 0; i < 3; ++i) root_->UpdateTree();
  EXPECT_EQ(sprite->GetFrame(), frame);
  EXPECT_FALSE(copies[0]->GetRenderNode()->IsVisible());
  core_cParam activate("Action=Activate");
  EXPECT_EQ(respawn->SendMessage(ZOV_MSG_ACTION, zov_WordOf(&activate), 0, 0, 0), 1);
  activate.Release();
  respawn->Update();
  EXPECT_TRUE(copies[0]->GetRenderNode()->IsVisible());
  EXPECT_FALSE(copies[1]->GetRenderNode()->IsVisible());
  // Shown, the copy's animator steps with the tree (30 frames a second).
  root_->UpdateTree();
  root_->UpdateTree();
  EXPECT_EQ(sprite->GetFrame(), 1);
  EXPECT_TRUE(copies[1]->GetRenderNode()->IsVisible()) << "the next copy one delay later";
}

}  // namespace
