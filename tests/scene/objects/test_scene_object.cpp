// Scene objects and their creators: instantiation, finding by name, release
// by holders, resident objects; boxes and region codes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/params/param.h"
#include "scene/objects/box2d.h"
#include "scene/objects/scene_object.h"

namespace {
// Checks how a creator makes, finds and destroys scene objects, and how references decide when an
// object goes. Test objects log their unloading and deletion in this shared list, so a test can
// check the order of the two as well as the fact. The box test at the end uses none of this and
// checks corner order and region codes.
std::vector<std::string> g_events;

class Dot : public zov_cSceneObject {
 public:
  // Null parameters are allowed and leave the resident flag as the base class set it.
  Dot(const char* name, void* scene, const core_cParam* params) : zov_cSceneObject(name, scene) {
    if (params) LoadResident(*params);
  }
  // The base class is destroyed after this body, so the name can still be read.
  ~Dot() override { g_events.push_back("delete:" + std::string(m_Name.Text())); }
  void Unload() override { g_events.push_back("unload:" + std::string(m_Name.Text())); }
};

class SceneObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ParamPoolInit(100, 0);
    // Local objects log their deletion after the last check of a test, so entries would otherwise
    // carry over into the next one.
    g_events.clear();
  }
  zov_cSceneObjectCreatorOf<Dot> creator_{"Dot"};
  // Only its address is used, as the identity of a scene.
  int scene_ = 0;
};

TEST_F(SceneObjects, InstantiatedObjectsAreFoundByNameNewestFirst) {
  zov_cSceneObject* a = creator_.Instantiate("a", &scene_, nullptr);
  zov_cSceneObject* b = creator_.Instantiate("b", &scene_, nullptr);
  zov_cSceneObject* a2 = creator_.Instantiate("a", &scene_, nullptr);
  ASSERT_TRUE(a && b && a2);
  EXPECT_STREQ(creator_.TypeName(), "Dot");
  EXPECT_EQ(a->GetCreator(), &creator_);
  EXPECT_EQ(a->GetScene(), &scene_);
  EXPECT_EQ(a->GetReferences(), 0);
  EXPECT_EQ(creator_.GetMadeList(), a2);
  // Two objects are named "a": the newer hides the older until it is destroyed. Letter case
  // counts, so "A" finds neither.
  EXPECT_EQ(creator_.FindObject(core_cString("a")), a2);
  EXPECT_EQ(creator_.FindObject(core_cString("A")), nullptr);
  creator_.DestroyObject(a2);
  EXPECT_EQ(g_events, (std::vector<std::string>{"unload:a", "delete:a"}));
  EXPECT_EQ(creator_.FindObject(core_cString("a")), a);
  creator_.DestroyObject(a);
  creator_.DestroyObject(b);
  creator_.DestroyObject(nullptr);
  EXPECT_EQ(creator_.GetMadeList(), nullptr);
}

TEST_F(SceneObjects, LastReleaseGivesTheObjectBackToItsCreator) {
  zov_cSceneObject* o = creator_.Instantiate("o", &scene_, nullptr);
  int holder = 0;
  o->Reference(&holder);
  o->Reference(&holder);
  EXPECT_EQ(o->GetReferences(), 2);
  // A null holder takes one reference back: 2 becomes 1, and the Release below reaches 0. The
  // count follows calls, not distinct holders.
  o->Reference(nullptr);
  EXPECT_EQ(o->GetReferences(), 1);
  o->Release();
  EXPECT_EQ(g_events, (std::vector<std::string>{"unload:o", "delete:o"}));
  EXPECT_EQ(creator_.GetMadeList(), nullptr);
}

TEST_F(SceneObjects, ResidentObjectSurvivesItsReleasesAndIsFoundAgain) {
  core_cParam params("Resident=1");
  zov_cSceneObject* o = creator_.Instantiate("keep", &scene_, &params);
  EXPECT_TRUE(o->IsResident());
  o->Reference(&params);
  o->Release();
  EXPECT_EQ(o->GetReferences(), 0);
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ(creator_.FindObject(core_cString("keep")), o);
  // It ends with its creator.
  creator_.DestroyObject(o);
  EXPECT_EQ(g_events.size(), 2u);
}

TEST_F(SceneObjects, ResidentFlagAndOwnerReset) {
  Dot d("d", &scene_, nullptr);
  // The result is 0 or 1: "5" gives 1, while an absent field or text that is no number gives 0.
  for (auto c : {std::make_pair("Resident=5", 1), {"Resident=0", 0}, {"Other=1", 0}, {"Resident=x", 0}}) {
    core_cParam p(c.first);
    EXPECT_EQ(d.LoadResident(p), c.second) << c.first;
  }
  d.LoadResident(core_cParam("Resident=1"));
  d.SetDirty(1);
  Dot parent("p", nullptr, nullptr);
  d.SetParent(&parent);
  d.Reference(&parent);
  int other = 0;
  // A new owner drops the resident and dirty flags, the parent and the references together, which
  // is why all four are set first.
  d.SetOwner(&other);
  EXPECT_EQ(d.GetScene(), &other);
  EXPECT_FALSE(d.IsResident());
  EXPECT_FALSE(d.IsDirty());
  EXPECT_EQ(d.GetParent(), nullptr);
  EXPECT_EQ(d.GetReferences(), 0);
  d.SetScene(&scene_);
  EXPECT_EQ(d.GetScene(), &scene_);
  // Without a creator the last release only unloads: the owner deletes it.
  d.Reference(&other);
  d.Release();
  EXPECT_EQ(g_events, std::vector<std::string>{"unload:d"});
}

TEST(Box2D, CornersAndRegionCodes) {
  zov_cBox2D box(10, 20, 30, 40);
  EXPECT_EQ(box.m_Filled, 1);
  // The corners run round the box from the first point, y changing first, so neighbours share an
  // edge.
  const float corners[4][2] = {{10, 20}, {10, 40}, {30, 40}, {30, 20}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(box.m_Corners[i][0], corners[i][0]);
    EXPECT_EQ(box.m_Corners[i][1], corners[i][1]);
  }
  // Codes add up per side: 1 for x below 10, 2 for x above 30, 4 for y below 20, 8 for y above 40.
  // So (5, 10) gives 1 + 4 = 5, and points on an edge give 0. NaN fails every comparison and adds
  // nothing, leaving (NAN, 50) with 8.
  struct Case {
    float x, y;
    int code;
  } cases[] = {{5, 10, 5},  {35, 45, 10}, {10, 20, 0}, {30, 40, 0}, {20, 30, 0}, {5, 30, 1},
               {35, 30, 2}, {20, 10, 4},  {20, 45, 8}, {35, 10, 6}, {5, 45, 9},  {NAN, NAN, 0}, {NAN, 50, 8}};
  for (const Case& c : cases) {
    const float point[2] = {c.x, c.y};
    EXPECT_EQ(zov_BoxOutcode(box, point), c.code) << c.x << "," << c.y;
  }
}
}  // namespace
