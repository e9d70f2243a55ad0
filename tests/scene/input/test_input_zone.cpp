// The input zone: entering, leaving with the outcode, clicks that need a
// held frame, drags after a press inside, edges and 16-bit coordinates.
#include <gtest/gtest.h>

#include "scene/input/input_zone.h"
#include "scene/items/item_2d.h"
#include "tests/scene/input/input_fixture.h"

namespace {
using scenetest::InputWorld;
using scenetest::Joined;
using scenetest::Log;

class InputZone : public InputWorld {
 protected:
  void SetUp() override {
    InputWorld::SetUp();
    // Rectangle 10..110 x 20..70 around a zone placed at (100, 200).
    zone_ = static_cast<zov_c2DInput*>(Child(root_, "2DInput", "PosX=100 PosY=200 TLX=10 TLY=20 BRX=110 BRY=70"));
    ASSERT_NE(zone_, nullptr);
    // Whatever building the tree logged is dropped, so Joined() shows only what a test's own
    // pointer frames cause.
    Log().clear();
  }
  zov_c2DInput* zone_ = nullptr;
};

TEST_F(InputZone, KeysGiveTheRectangle) {
  const float* r = zone_->GetHitRect();
  EXPECT_EQ(r[0], 10);
  EXPECT_EQ(r[1], 20);
  EXPECT_EQ(r[2], 110);
  EXPECT_EQ(r[3], 70);
  zone_->SetHitBox(-1, -2, 3, 4);
  EXPECT_EQ(zone_->GetHitRect()[0], -1);
  const float moved[4] = {1.5f, 2.5f, 3.5f, 4.5f};
  zone_->SetHitRect(moved);
  EXPECT_EQ(zone_->GetHitRect()[3], 4.5f);
  // A null rectangle is ignored: the last one set stays, so its bottom is still 4.5.
  zone_->SetHitRect(nullptr);
  EXPECT_EQ(zone_->GetHitRect()[3], 4.5f);
}

TEST_F(InputZone, HeldInOutAndBackThenReleaseInside) {
  // A press alone does not enter the zone; the next held frame does. The order of the frames
  // therefore matters throughout these tests.
  Press(150, 250);  // not inside yet: not armed
  EXPECT_FALSE(zone_->IsArmed());
  Hold(150, 250);
  EXPECT_EQ(Joined(), "m36:root");
  EXPECT_EQ(root_->last.a, zov_WordOf(zone_));
  Log().clear();
  Hold(300, 250);  // right of it
  EXPECT_EQ(Joined(), "m37:root");
  EXPECT_EQ(zov_IntOf(root_->last.b), ZOV_ZONE_OUT_RIGHT);
  Log().clear();
  Hold(150, 250);
  // The release inside sends 42 ahead of the click's 40, both after the 36 of coming back in.
  Release(150, 250);
  EXPECT_EQ(Joined(), "m36:root m42:root m40:root");
  EXPECT_EQ(root_->last.a, zov_WordOf(zone_));
}

TEST_F(InputZone, OutcodesAndEdges) {
  struct Point {
    int32_t x, y;
    bool inside;
    int32_t outcode;
  };
  // World rectangle: 110 <= x < 210, 220 <= y < 270.
  const Point points[] = {
      {110, 220, true, 0},   {209, 269, true, 0},
      {210, 250, false, ZOV_ZONE_OUT_RIGHT},  {150, 270, false, ZOV_ZONE_OUT_BELOW},
      {109, 250, false, ZOV_ZONE_OUT_LEFT},   {150, 219, false, ZOV_ZONE_OUT_ABOVE},
      {0, 0, false, ZOV_ZONE_OUT_LEFT | ZOV_ZONE_OUT_ABOVE}, {500, 500, false, ZOV_ZONE_OUT_RIGHT | ZOV_ZONE_OUT_BELOW},
      {109, 500, false, ZOV_ZONE_OUT_LEFT | ZOV_ZONE_OUT_BELOW},
      // Coordinates are signed 16-bit: 65536 + 150 is 150.
      {65536 + 150, 65536 + 250, true, 0},
  };
  for (const Point& p : points) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    // Starting each point from inside makes the next hold either a leave, with its outcode in b,
    // or no notice at all. At (0, 0), x is below 110 and y below 220, so the left and above bits
    // are both set.
    Hold(150, 250);  // inside first
    Log().clear();
    Hold(p.x, p.y);
    EXPECT_EQ(zone_->IsInside(), p.inside);
    if (!p.inside) {
      EXPECT_EQ(Joined(), "m37:root");
      EXPECT_EQ(zov_IntOf(root_->last.b), p.outcode);
    } else {
      EXPECT_EQ(Joined(), "");
    }
  }
}

TEST_F(InputZone, SeventyThousandIsTakenAs4464) {
  // 70000 - 65536 is 4464. With the node at x 100, the box runs from 4364 + 100 = 4464 up to but
  // not including 4465, and y 200 is its only row.
  zone_->SetHitBox(4464 - 100, 0, 4464 - 100 + 1, 1);  // only world x 4464 is inside
  Hold(70000, 200);
  EXPECT_TRUE(zone_->IsInside());
  Hold(4465, 200);
  EXPECT_FALSE(zone_->IsInside());
}

TEST_F(InputZone, PressAndReleaseInOneFrameGiveNoClick) {
  Press(150, 250);
  // No held frame came between, so the pointer never counted as inside and the release has nothing
  // to click.
  Release(150, 250);
  EXPECT_EQ(Joined(), "");
}

TEST_F(InputZone, DragsAfterAPressInside) {
  Hold(150, 250);
  // The hold before it has already entered the zone, so this press arms it.
  Press(150, 250);
  EXPECT_TRUE(zone_->IsArmed());
  Log().clear();
  Hold(160, 255);
  EXPECT_EQ(Joined(), "m41:root");
  // The drag notice carries the pointer's own position, not an offset from the press or the zone.
  EXPECT_EQ(zov_IntOf(root_->last.b), 160);
  EXPECT_EQ(zov_IntOf(root_->last.c), 255);
  Release(160, 255);
  EXPECT_FALSE(zone_->IsArmed());
  Log().clear();
  Hold(161, 255);  // no longer armed: no drag
  EXPECT_EQ(Joined(), "");
}

TEST_F(InputZone, TheRectangleFollowsTheNode) {
  zone_->GetRenderNode()->SetPos(0, 0);
  Hold(15, 25);
  EXPECT_TRUE(zone_->IsInside());
  // The rectangle is now 1010..1110 across and still 20..70 down, so the unmoved pointer at (15,
  // 25) is out on the left only.
  zone_->GetRenderNode()->SetPos(1000, 0);
  Hold(15, 25);
  EXPECT_FALSE(zone_->IsInside());
  EXPECT_EQ(zov_IntOf(root_->last.b), ZOV_ZONE_OUT_LEFT);
}

}  // namespace
