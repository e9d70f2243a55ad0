// The 2D primitives: made by type name through a scene, their draw kinds,
// their start values and first set-ups, and the frame sets they hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/params/param.h"
#include "scene/framesets/frame_set_res.h"
#include "scene/objects/draw_packet.h"
#include "scene/primitives/primitives_2d.h"
#include "scene/scenes/scene_2d.h"
#include "tests/scene/scene_files.h"

namespace {

// Makes 2D primitives by type name on a fresh scene and checks what they write into a draw packet,
// the values they start with and how they hold a frame set. Objects made through Make are noted in
// made_, which TearDown empties through each object's creator before the scene goes. WriteCards
// supplies the frame set for the last test, the only one that needs files. Objects made in another
// way must be added to made_ by hand.
class Primitives : public SceneFiles {
 protected:
  void SetUp() override {
    SceneFiles::SetUp();
    scene_ = static_cast<zov_c2DScene*>(registry_->CreateLayer(1));
    ASSERT_NE(scene_, nullptr);
  }
  void TearDown() override {
    for (zov_cSceneObject* o : made_) o->GetCreator()->DestroyObject(o);
    registry_->DestroyLayer(scene_);
    SceneFiles::TearDown();
  }
  // The object is noted before the cast, so it is still destroyed in TearDown when its type is not
  // T and the caller gets null.
  template <class T>
  T* Make(const char* type, const char* params = "") {
    core_cParam p(params);
    zov_cSceneObject* o = scene_->CreateObject("p", type, &p);
    if (o) made_.push_back(o);
    return dynamic_cast<T*>(o);
  }
  // Two page entries name the same picture, and the first frame lies on page 1. A failed ASSERT in
  // here ends only this helper, not the test that called it.
  void WriteCards() {
    Write("set.tga", scenefiles::Tga(64, 64, 32));
    std::vector<uint8_t> first;
    scenefiles::Entry(&first, 1, 8, 8, 24, 12, 4, 2);
    scenefiles::Entry(&first, 0, 0, 0, 16, 8, 4, 2);
    ASSERT_TRUE(scenefiles::WriteTex(Path("set.tex"), {{"NbGfxFile", "2"}, {"NbSprites", "2"}},
                                     {Path("set.tga"), Path("set.tga")}, first));
  }
  zov_c2DScene* scene_ = nullptr;
  std::vector<zov_cSceneObject*> made_;
};

TEST_F(Primitives, DrawKindsByType) {
  struct Case {
    const char* type;
    int kind;
  } cases[] = {{"Grid", ZOV_DRAW_GRID},      {"2DCircle", ZOV_DRAW_CIRCLE}, {"2DOnde", ZOV_DRAW_WAVES},
               {"Triangle", ZOV_DRAW_TRIANGLES}, {"Line", ZOV_DRAW_LINE},   {"FrameSetDisplayList", ZOV_DRAW_FRAME_SET_LIST}};
  for (const Case& c : cases) {
    zov_c2DMovable* m = Make<zov_c2DMovable>(c.type);
    ASSERT_NE(m, nullptr) << c.type;
    // The std::string makes this a comparison of text rather than of character pointers.
    EXPECT_EQ(m->GetCreator()->TypeName(), std::string(c.type));
    zov_cDrawPacket packet = {};
    EXPECT_TRUE(m->Draw(&packet)) << c.type;
    EXPECT_EQ(packet.m_Kind, c.kind) << c.type;
    EXPECT_EQ(packet.m_Object, m) << c.type;
  }
  // A curve without points or count is not drawn.
  auto* curve = Make<zov_c2DCurve>("2DCurve");
  // One packet serves all three calls, so the kind of 0 checked after the first two shows that a
  // refused Draw leaves it untouched.
  zov_cDrawPacket packet = {};
  EXPECT_FALSE(curve->Draw(&packet));
  float pts[4] = {0, 0, 1, 1};
  curve->SetPoints(pts, 0);
  EXPECT_FALSE(curve->Draw(&packet));
  EXPECT_EQ(packet.m_Kind, 0);
  // The four floats are two x, y pairs, hence a count of 2.
  curve->SetPoints(pts, 2);
  EXPECT_TRUE(curve->Draw(&packet));
  EXPECT_EQ(packet.m_Kind, ZOV_DRAW_CURVE);
}

TEST_F(Primitives, MovableMovesThePacketBoxAndIsNotPassedOn) {
  auto* m = Make<zov_c2DMovable>("2DMovable");
  ASSERT_NE(m, nullptr);
  zov_cDrawPacket packet = {};
  packet.m_Bounds = zov_cRect{10, 20, 30, 40, 1};
  packet.m_OriginX = 5;
  packet.m_OriginY = -5;
  // False here does not mean that nothing happened: the packet gets its kind and a moved box, but
  // is not to be passed on.
  EXPECT_FALSE(m->Draw(&packet));
  EXPECT_EQ(packet.m_Kind, ZOV_DRAW_MOVABLE);
  // The origin is subtracted from the box: x0 = 10 - 5 = 5 and y0 = 20 - (-5) = 25.
  EXPECT_EQ(packet.m_Bounds.x0, 5.0f);
  EXPECT_EQ(packet.m_Bounds.y0, 25.0f);
  EXPECT_EQ(packet.m_Bounds.x1, 25.0f);
  EXPECT_EQ(packet.m_Bounds.y1, 45.0f);
  // Start values, entries and the flag.
  EXPECT_EQ(m->GetAlpha(), 1.0f);
  EXPECT_EQ(m->GetEntry(3)[2], 1.0f);
  m->SetEntry(2, 0.1f, 0.2f, 0.3f);
  // Entry 4 is past the end: the write is ignored and the read below answers null.
  m->SetEntry(4, 9, 9, 9);
  EXPECT_EQ(m->GetEntry(2)[1], 0.2f);
  EXPECT_EQ(m->GetEntry(4), nullptr);
  // The argument is not stored as it stands: 6 leaves the flag at 0, and 7 sets it to 1.
  m->SetFlag(6);
  EXPECT_EQ(m->GetFlag(), 0);
  m->SetFlag(7);
  EXPECT_EQ(m->GetFlag(), 1);
}

TEST_F(Primitives, StartValuesAndSetUps) {
  auto* grid = Make<zov_cGrid>("Grid");
  grid->SetGridBounds();
  EXPECT_EQ(grid->GetBounds().m_X1, 640.0f);
  EXPECT_EQ(grid->GetBounds().m_Y1, 480.0f);
  auto* circle = Make<zov_c2DCircle>("2DCircle");
  EXPECT_EQ(circle->GetRadius(), 1.0f);
  EXPECT_EQ(circle->GetSegments(), 64);
  auto* waves = Make<zov_c2DOnde>("2DOnde");
  // No wave is counted yet, but the slots already hold their start values, as the loop checks on
  // slots 0 and 127.
  EXPECT_EQ(waves->GetWaveCount(), 0u);
  const float start[7] = {0, 0, 1.0f, 0.3f, 0.3f, 0.3f, 0};
  for (int i : {0, 127})
    for (int k = 0; k < 7; ++k) EXPECT_EQ(waves->GetWave(i).v[k], start[k]);
  auto* line = dynamic_cast<zov_cLine*>(scene_->CreateLine("hud", nullptr));
  ASSERT_NE(line, nullptr);
  // CreateLine bypasses Make, so the line has to be noted here for TearDown to destroy it.
  made_.push_back(line);
  EXPECT_EQ(line->GetWidth(), 1.0f);
  EXPECT_EQ(line->GetPointCount(), 0u);
  EXPECT_EQ(line->GetBounds().m_Filled, 1);
  EXPECT_EQ(line->GetBounds().m_X1, 0.0f);
  line->SetColor(1, 2, 3, 4);
  EXPECT_EQ(line->GetColor()[3], 4);
  auto* tri = Make<zov_cTriangle>("Triangle");
  EXPECT_EQ(tri->GetTriangle(49).colour[2][3], 1.0f);
}

TEST_F(Primitives, TrianglesAndDisplayListsHoldTheirFrameSet) {
  WriteCards();
  const std::string set = "FrameSet=" + Path("set.tex");
  auto* tri = Make<zov_cTriangle>("Triangle");
  // The text NULL stands for no frame set, and without a set NormedUV is not taken over either.
  core_cParam none("FrameSet=NULL NormedUV=2");
  tri->Load(none, 0);
  EXPECT_EQ(tri->GetResource(), nullptr);
  EXPECT_EQ(tri->GetNormedUV(), 0);  // left as it was
  core_cParam two((set + " NormedUV=2").c_str());
  tri->Load(two, 0);
  ASSERT_NE(tri->GetResource(), nullptr);
  // With a set, a NormedUV of 2 gives 0; the load below, which leaves the field out, gives 1.
  EXPECT_EQ(tri->GetNormedUV(), 0);
  core_cParam plain(set.c_str());
  tri->Load(plain, 0);
  EXPECT_EQ(tri->GetNormedUV(), 1);
  EXPECT_EQ(tri->GetResource()->GetReferences(), 1);  // the set of the first load was given back

  auto* list = Make<zov_cFrameSetDisplayList>("FrameSetDisplayList");
  list->Load(plain, 0);
  ASSERT_EQ(list->GetResource(), tri->GetResource());
  EXPECT_EQ(list->GetFrameCount(), 2);
  EXPECT_EQ(list->GetCurrentFrame(), 0);
  // The first frame's quad: 24 x 12 with its hotspot (4, 2).
  EXPECT_EQ(list->GetBounds().m_X0, -4.0f);
  // The bottom edge is height minus hotspot: 12 - 2 = 10.
  EXPECT_EQ(list->GetBounds().m_Y1, 10.0f);
  zov_cDrawPacket packet = {};
  packet.m_Alpha = 1.0f;
  list->SetAlpha(0.25f);
  EXPECT_TRUE(list->Draw(&packet));
  EXPECT_EQ(packet.m_Alpha, 0.25f);
  // Destroying both gives the set back.
  for (zov_cSceneObject* o : made_) o->GetCreator()->DestroyObject(o);
  made_.clear();
  // The triangle and the list shared one set, so the manager's list is empty only if both released
  // it.
  EXPECT_EQ(Device()->GetManager(ZOV_PLACE_FRAME_SETS)->GetList(), nullptr);
}

}  // namespace
