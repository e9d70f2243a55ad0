// The button: its zone's notices become press, release, click, hover and
// drag with scales, sounds and the notify mask; message 46 moves the hit
// rectangle; a button whose zone could not be made keeps working.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "scene/input/button.h"
#include "scene/input/input_zone.h"
#include "scene/items/item_2d.h"
#include "tests/scene/input/input_fixture.h"
#include "tests/scene/sound/sound_fake.h"

namespace {
using scenetest::InputWorld;
using scenetest::Joined;
using scenetest::Log;

class Button : public InputWorld {
 protected:
  void SetUp() override {
    InputWorld::SetUp();
    // At (100, 200), hit rectangle -50..50 x -20..20 around it.
    button_ = Make("PosX=100 PosY=200 TLX=-50 TLY=-20 BRX=50 BRY=20 Id=7");
    ASSERT_NE(button_, nullptr);
    button_->SetScales(0.9f, 0.9f, 1.1f, 1.2f);
    Log().clear();
  }
  zov_cButton* Make(const char* params) { return dynamic_cast<zov_cButton*>(Child(root_, "Button", params)); }
  float Scale() { return button_->GetRenderNode()->GetScaleX(); }
  zov_cButton* button_ = nullptr;
};

TEST_F(Button, HeldFrameThenReleaseInsideGives36Then40Once) {
  ASSERT_NE(button_->GetInput(), nullptr);
  EXPECT_EQ(button_->GetId(), 7);
  Press(100, 200);
  Hold(100, 200);
  EXPECT_EQ(Scale(), 0.9f);
  Release(100, 200);
  EXPECT_EQ(Joined(), "m36:root m40:root");
  EXPECT_EQ(root_->last.a, zov_WordOf(button_));
  EXPECT_EQ(Scale(), 1.0f);  // the click takes the highlight off
  // A second release without a held frame: the zone still counts the
  // pointer inside.
  Log().clear();
  Hold(400, 200);  // out, to the right
  EXPECT_EQ(Joined(), "m37:root");
  Release(400, 200);
  EXPECT_EQ(Joined(), "m37:root");
}

TEST_F(Button, PressAndReleaseInOneFrameGiveNoClick) {
  Press(100, 200);
  Release(100, 200);
  EXPECT_EQ(Joined(), "");
}

TEST_F(Button, TheZoneFollowsTheButtonNotItsRotation) {
  button_->GetRenderNode()->SetRotation(1024);
  button_->GetRenderNode()->SetPos(300, 300);
  Hold(340, 310);  // inside only if the rectangle is not turned
  EXPECT_EQ(Joined(), "m36:root");
}

TEST_F(Button, NotifyMaskBits) {
  struct Case {
    uint32_t mask;
    const char* log;
    float scaleAfterPress;
  };
  const Case cases[] = {
      {0, "m36:root m37:root m36:root m40:root", 0.9f},
      {ZOV_NOTIFY_NO_PRESS, "m37:root m40:root", 1.0f},
      {ZOV_NOTIFY_NO_RELEASE, "m36:root m36:root m40:root", 0.9f},
      // Bit 2: no 40, the scale still changes.
      {ZOV_NOTIFY_NO_CLICK, "m36:root m37:root m36:root", 0.9f},
      {ZOV_NOTIFY_BEFORE_CLICK, "m36:root m37:root m36:root m42:root m40:root", 0.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    button_->SetNotifyMask(c.mask);
    Hold(1000, 1000);
    Release(1000, 1000);
    Log().clear();
    Hold(100, 200);
    EXPECT_EQ(Scale(), c.scaleAfterPress);
    Hold(1000, 200);
    EXPECT_EQ(Scale(), c.mask & ZOV_NOTIFY_NO_RELEASE ? 0.9f : 1.0f);
    Hold(100, 200);
    Release(100, 200);
    EXPECT_EQ(Joined(), c.log);
  }
}

TEST_F(Button, HoverWithoutButTypeChangesScaleAndSoundOnly) {
  std::filesystem::create_directories(::testing::TempDir() + "button/");
  const std::string file = ::testing::TempDir() + "button/hover.wav";
  std::FILE* f = std::fopen(file.c_str(), "wb");
  std::fputs("x", f);
  std::fclose(f);
  soundtest::ScopedFakeSound sound;
  const std::string name = file.substr(0, file.size() - 4);
  const char* names[] = {name.c_str(), name.c_str()};
  core_SoundLoadSamples(names, 2);
  button_->SetSounds(0x10000 | 1, 0);  // the low 16 bits number the sample
  button_->SendMessage(ZOV_MSG_BUTTON_HOVER, 0, 0, 0, 0);
  EXPECT_EQ(Scale(), 1.1f);
  EXPECT_EQ(button_->GetRenderNode()->GetScaleY(), 1.2f);
  ASSERT_EQ(sound.fake.plays.size(), 1u);
  EXPECT_EQ(sound.fake.plays[0], file + " 0 128 255 0 -> 0");
  EXPECT_EQ(Joined(), "m38:root");
  EXPECT_EQ(button_->GetAnimator(), nullptr);
  button_->SendMessage(ZOV_MSG_BUTTON_LEFT, 0, 0, 0, 0);
  EXPECT_EQ(Scale(), 1.0f);
  Hold(100, 200);  // the press sound, sample 1
  ASSERT_EQ(sound.fake.plays.size(), 2u);
  EXPECT_EQ(sound.fake.plays[1], file + " 0 128 255 0 -> 1");
}

TEST_F(Button, DragMovesADraggableButton) {
  Hold(100, 200);
  Press(100, 200);
  Log().clear();
  Hold(120, 210);  // not draggable, no drag notice
  EXPECT_EQ(button_->GetRenderNode()->GetPosX(), 100);
  EXPECT_EQ(Joined(), "");
  button_->SetBehaviour(ZOV_BUTTON_DRAGGABLE);
  button_->SetNotifyMask(ZOV_NOTIFY_DRAG);
  Hold(130, 215);
  EXPECT_EQ(button_->GetRenderNode()->GetPosX(), 130);
  EXPECT_EQ(button_->GetRenderNode()->GetPosY(), 215);
  EXPECT_EQ(Joined(), "m41:root");
}

TEST_F(Button, Message46MovesTheHitRectangle) {
  const float rect[4] = {0, 0, 10, 10};
  EXPECT_EQ(button_->SendMessage(ZOV_MSG_HIT_RECT, zov_WordOf(rect), 0, 0, 0), 1);
  EXPECT_EQ(button_->GetInput()->GetHitRect()[2], 10.0f);
  Hold(95, 200);  // left of the new rectangle
  EXPECT_EQ(Joined(), "");
  Hold(105, 205);
  EXPECT_EQ(Joined(), "m36:root");
}

TEST_F(Button, WithoutItsZoneItKeepsWorking) {
  core_ClearCreatorList();
  core_RegisterCreator(&recCreator_);
  static zov_cCreatorOf<zov_cButton> buttonOnly("Button");
  core_RegisterCreator(&buttonOnly);
  zov_cButton* bare = Make("TLX=-5 BRX=5");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetInput(), nullptr);
  const float rect[4] = {0, 0, 1, 1};
  EXPECT_EQ(bare->SendMessage(ZOV_MSG_HIT_RECT, zov_WordOf(rect), 0, 0, 0), 1);
  Log().clear();
  EXPECT_EQ(bare->SendMessage(ZOV_MSG_BUTTON_HOVER, 0, 0, 0, 0), 1);
  EXPECT_EQ(Joined(), "m38:root");
}

}  // namespace
