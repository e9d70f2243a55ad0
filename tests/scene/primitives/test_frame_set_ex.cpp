// Frame-set sprites: frame choice, frame sizes and the local quad, the
// sprite packet, a set without frames, and sprite descriptions built into
// items and sprites on a scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/params/param.h"
#include "scene/framesets/frame_set_res.h"
#include "scene/framesets/sprite_desc.h"
#include "scene/objects/draw_packet.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/scenes/scene_2d.h"
#include "scene/textures/gl_texture.h"
#include "tests/scene/scene_files.h"

using scenefiles::Entry;

namespace {

// Writes a picture and a three-frame set to disk, then checks what sprites made from that set
// show, draw, share and give back. SetUp opens a fresh 2D scene for each test, and Make creates
// sprites on it and notes them in made_. TearDown destroys whatever made_ still lists before it
// destroys the scene. A test that gives its sprites back itself therefore has to empty made_, or
// they would be destroyed twice. The last test takes the longer path: a written description file
// is read into scene items that each hold a sprite.
class Sprites : public SceneFiles {
 protected:
  void SetUp() override {
    SceneFiles::SetUp();
    scene_ = static_cast<zov_c2DScene*>(registry_->CreateLayer(1));
    ASSERT_NE(scene_, nullptr);
    Write("cards.tga", scenefiles::Tga(128, 64, 32));
    std::vector<uint8_t> e;
    // The last four numbers of an entry are width, height and the two hotspot offsets. The three
    // frames differ in size, so a test can tell from the width alone which one is shown.
    Entry(&e, 0, 0, 0, 32, 48, 16, 48);
    Entry(&e, 0, 32, 0, 20, 10, 0, 0);
    Entry(&e, 0, 64, 0, 8, 8, -4, -4);
    ASSERT_TRUE(scenefiles::WriteTex(Path("cards.tex"), {{"NbSprites", "3"}}, {Path("cards.tga")}, e));
  }
  void TearDown() override {
    for (zov_cSceneObject* o : made_) o->GetCreator()->DestroyObject(o);
    registry_->DestroyLayer(scene_);
    SceneFiles::TearDown();
  }
  // Gives null, and notes nothing in made_, when the scene returns no object or one of another
  // type.
  zov_cFrameSetEx* Make(const std::string& frameSet, const char* name = "card") {
    core_cParam p;
    p.SetField("FrameSet", frameSet.c_str());
    auto* s = dynamic_cast<zov_cFrameSetEx*>(scene_->CreateFrameSetEx(name, &p, 0));
    if (s) made_.push_back(s);
    return s;
  }
  zov_c2DScene* scene_ = nullptr;
  std::vector<zov_cSceneObject*> made_;
};

TEST_F(Sprites, FrameChoiceSizesAndQuad) {
  zov_cFrameSetEx* s = Make(Path("cards.tex"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetFrameCount(), 3);
  ASSERT_NE(s->GetResource(), nullptr);
  EXPECT_EQ(s->GetFrame(), 0);
  // 32 x 48 with offsets (16, 48): the quad (-16, -48) to (16, 0), corners
  // top-left, bottom-left, bottom-right, top-right.
  EXPECT_EQ(s->GetFrameWidth(), 32);
  EXPECT_EQ(s->GetFrameHeight(), 48);
  EXPECT_EQ(s->GetOffsetX(), 16);
  EXPECT_EQ(s->GetOffsetY(), 48);
  const zov_cBox2D& q = s->GetBounds();
  // The near corner is minus the offset and the far corner is size minus offset: 32 - 16 = 16
  // across, 48 - 48 = 0 down.
  EXPECT_EQ(q.m_X0, -16.0f);
  EXPECT_EQ(q.m_Y0, -48.0f);
  EXPECT_EQ(q.m_X1, 16.0f);
  EXPECT_EQ(q.m_Y1, 0.0f);
  EXPECT_EQ(q.m_Filled, 1);
  const float corners[4][2] = {{-16, -48}, {-16, 0}, {16, 0}, {16, -48}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(q.m_Corners[i][0], corners[i][0]) << i;
    EXPECT_EQ(q.m_Corners[i][1], corners[i][1]) << i;
  }
  s->SetFrame(2);
  EXPECT_EQ(s->GetFrameWidth(), 8);
  EXPECT_EQ(s->GetOffsetX(), -4);
  // A negative offset pushes the quad to the positive side: x0 = -(-4) = 4 and x1 = 8 + 4 = 12.
  EXPECT_EQ(s->GetBounds().m_X0, 4.0f);
  EXPECT_EQ(s->GetBounds().m_X1, 12.0f);
  // Past the frames and below 0: frame 0 shown, the number kept.
  for (int n : {3, 1000, -1}) {
    s->SetFrame(n);
    EXPECT_EQ(s->GetFrame(), n);
    // Comparing the record pointers shows that the fallback is frame 0 itself, although GetFrame
    // still answers the number that was set.
    EXPECT_EQ(s->GetFrameRecord(), s->GetResource()->GetFrame(0)) << n;
    EXPECT_EQ(s->GetFrameWidth(), 32) << n;
  }
  // The sprite packet.
  zov_cDrawPacket packet = {};
  packet.m_Alpha = 0.5f;
  s->SetAlpha(0.5f);
  // The loop above ended on frame -1, so this also shows that a sprite on its fallback frame is
  // drawn.
  EXPECT_TRUE(s->Draw(&packet));
  EXPECT_EQ(packet.m_Kind, ZOV_DRAW_SPRITE);
  EXPECT_EQ(packet.m_Object, s);
  // The sprite's alpha is multiplied into the one the packet already carries: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(packet.m_Alpha, 0.25f);
}

TEST_F(Sprites, TheDrawingDeviceDrawsTheFrameAtItsHotspot) {
  zov_cFrameSetEx* s = Make(Path("cards.tex"));
  zov_cDrawPacket packet = {};
  packet.m_Alpha = 1.0f;
  ASSERT_TRUE(s->Draw(&packet));
  // The packet points at the sprite's own draw record, so the sprite must stay alive until the
  // device has drawn the packet.
  ASSERT_EQ(packet.m_Sprite, &s->GetSpriteDraw());
  const zov_cSpriteDraw& d = s->GetSpriteDraw();
  const int page = s->GetResource()->GetPage(0, 0)->GetTextureNumber();
  EXPECT_EQ(d.textures[0], page);
  EXPECT_EQ(d.textures[1], -1);
  EXPECT_EQ(d.u1, s->GetFrameRecord()->u1);
  // Drops the calls recorded so far, so that the exact vertex list below holds the calls of this
  // DrawItem only.
  gl.clear();
  zov_cResRegistry::GetDevice()->DrawItem(&packet);
  // Frame 0 is 32 x 48 with offsets (16, 48): the strip (w - hx, -hy),
  // (-hx, -hy), (w - hx, h - hy), (-hx, h - hy), the page bound for it.
  EXPECT_EQ(gl.callTexts("glVertex3f"), (std::vector<std::string>{"glVertex3f(16,-48,0)", "glVertex3f(-16,-48,0)",
                                                                   "glVertex3f(16,0,0)", "glVertex3f(-16,0,0)"}));
  // 3553 is GL_TEXTURE_2D. The page's texture number is not the GL name, so the name is looked up
  // in the texture's record.
  const std::string bind = "glBindTexture(3553," + std::to_string(Rec(page).glName) + ")";
  const std::vector<std::string> binds = gl.callTexts("glBindTexture");
  EXPECT_NE(std::find(binds.begin(), binds.end(), bind), binds.end());
  EXPECT_EQ(zov_cResRegistry::GetDevice()->GetSpriteCount(), 1u);
}

TEST_F(Sprites, SharedByNameAndReleasedWithTheSprite) {
  zov_cFrameSetEx* a = Make(Path("cards.tex"), "a");
  core_cParam p;
  p.SetField("FrameSet", Path("cards.tex").c_str());
  EXPECT_EQ(scene_->CreateFrameSetEx("a", &p, 1), a);  // shared: no new object, no load
  zov_cFrameSetEx* b = Make(Path("cards.tex"), "b");
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetResource(), b->GetResource());
  // Two sprites hold the set. The repeated request for "a" added no reference, otherwise this
  // would be 3.
  EXPECT_EQ(a->GetResource()->GetReferences(), 2);
  zov_cResourceMgr* sets = Device()->GetManager(ZOV_PLACE_FRAME_SETS);
  a->GetCreator()->DestroyObject(a);
  b->GetCreator()->DestroyObject(b);
  made_.clear();
  // The set leaves its manager's list only when both sprites have let go of it.
  EXPECT_EQ(sets->GetList(), nullptr);
}

TEST_F(Sprites, ASetWithoutFramesDrawsNothingAndSaysSoOnce) {
  zov_cFrameSetEx* s = Make(Path("missing.tex"));
  // A missing file still yields a sprite; it just has no frames, so there is no frame 0 to fall
  // back on either.
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetFrameCount(), 0);
  EXPECT_EQ(s->GetFrameRecord(), nullptr);
  s->SetFrame(0);
  EXPECT_EQ(s->GetFrameWidth(), 0);
  // Counted after the sprite is made, so that a report from the failed load is not mistaken for
  // one from Draw.
  size_t before = Reports().size();
  zov_cDrawPacket packet = {};
  EXPECT_FALSE(s->Draw(&packet));
  EXPECT_FALSE(s->Draw(&packet));
  EXPECT_EQ(packet.m_Kind, 0);
  EXPECT_EQ(Reports().size(), before + 1);
}

TEST_F(Sprites, DescriptionBuildsItemsAndSprites) {
  paramwriter::Node root;
  root.name = "Doll";
  // The count covers sprites at every depth, here top, child and hidden. The Img node is not a
  // member.
  root.fields = {{"NbMembers", "3"}};
  paramwriter::Node img;
  img.name = "Img";
  // The name goes without its extension; the frame count of 3 checked below shows that cards.tex
  // was found.
  img.fields = {{"name", Path("cards")}};
  paramwriter::Node child;
  child.name = "Sprite";
  child.fields = {{"img", "0"}, {"id", "2"}, {"pos_x", "5"}};
  paramwriter::Node top;
  top.name = "Sprite";
  // Scales are percentages: 150 becomes 1.5 on the item.
  top.fields = {{"img", "0"}, {"scale_x", "150"}, {"scale_y", "100"}, {"pos_x", "40"}, {"pos_y", "-8"}};
  top.children = {child};
  paramwriter::Node hidden;
  hidden.name = "Sprite";
  hidden.fields = {{"img", "0"}, {"id", "-1"}};
  // Members are built parent first, then its children, then the next sibling: built[0] is top,
  // built[1] is child and built[2] is hidden.
  root.children = {img, top, hidden};
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(paramwriter::Write(root, paramwriter::Options(), &bytes, &error));
  Write("doll.spr", bytes);

  zov_cSpriteDesc* desc = Device()->GetSpriteDesc(Path("doll.spr").c_str(), nullptr);
  ASSERT_EQ(desc->GetMemberCount(), 3);
  const zov_SpriteBuilt* built = desc->ReadMembers();
  ASSERT_NE(built, nullptr);
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(built[i].item, nullptr) << i;
    ASSERT_NE(built[i].sprite, nullptr) << i;
    made_.push_back(built[i].sprite);
    EXPECT_EQ(built[i].item->GetDevice(), built[i].sprite);
    EXPECT_EQ(built[i].sprite->GetFrameCount(), 3);
  }
  // The top member under the root layer, scaled 1.5; its child under it,
  // frame 2; the third, id -1, hidden.
  EXPECT_EQ(built[0].item->GetParent(), scene_->GetRootNode());
  EXPECT_FLOAT_EQ(built[0].item->GetScaleX(), 1.5f);
  EXPECT_FLOAT_EQ(built[0].item->GetPosX(), 40.0f);
  EXPECT_EQ(built[1].item->GetParent(), built[0].item);
  EXPECT_EQ(built[1].sprite->GetFrame(), 2);
  EXPECT_EQ(built[1].sprite->GetFrameWidth(), 8);
  EXPECT_TRUE(built[1].item->IsVisible());
  EXPECT_EQ(built[2].item->GetParent(), scene_->GetRootNode());
  EXPECT_FALSE(built[2].item->IsVisible());
  // The items hold the sprites: give them back before the scene goes.
  for (int i = 0; i < 3; ++i) built[i].item->SetDevice(nullptr);
  // The items have given the sprites back, so TearDown must not find them here.
  made_.clear();
  desc->Release();
}

}  // namespace
