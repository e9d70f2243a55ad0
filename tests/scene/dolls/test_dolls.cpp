// Dolls: loading and checking the doll and model files, poses shown on the
// members, and the doll animator's timing.
#include <gtest/gtest.h>

#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "scene/animators/animator_doll.h"
#include "scene/dolls/doll.h"
#include "scene/framesets/sprite_desc.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/items/render_item.h"
#include "scene/scenes/scene_2d.h"
#include "scene/task/factory.h"
#include "tests/scene/dolls/doll_files.h"
#include "tests/scene/scene_files.h"
#include "tests/scene/task/task_fixture.h"

namespace {
using namespace dollfiles;

// Writes small model and doll files, loads them through the scene and compares the members' items
// with the poses that went into the files. SetUp opens a window on a null backend, registers the
// creators and writes "body.mdl" and "walker.dol", which most tests share. LoadDoll makes a bare
// doll and loads it by hand, while Animator makes a task under root_ that brings its own doll.
// Both record the doll in dolls_, and TearDown destroys what is listed there, so a test that
// creates a doll another way has to add it itself.
class Dolls : public SceneFiles {
 protected:
  // The backend goes in before glfwInit so that the init and the window both run on host_. The
  // scene is made current before root_ and the tests create anything under it.
  void SetUp() override {
    SceneFiles::SetUp();
    glfw_SetBackend(&host_);
    ASSERT_EQ(glfwInit(), 1);
    ASSERT_EQ(glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW), 1);
    core_ClearCreatorList();
    core_RegisterCreators();
    core_RegisterCreator(&recCreator_);
    scene_ = static_cast<zov_c2DScene*>(registry_->CreateLayer(1));
    core_SetCurrentScene(scene_);
    root_ = new scenetest::RecTask(&recCreator_, "root", nullptr);
    root_->logMessages = false;
    // The model order is arm, leg, head but the doll lists leg, then arm, so a part number is not
    // a model index: part 0 is the model's second member. A lookup by index would fail the name
    // checks. No part refers to the head.
    Write("body.mdl", Bytes(Model({"arm", "leg", "head"})));
    // Part 0 is the leg, part 1 the arm.
    Write("walker.dol",
          Bytes(Doll(Path("body"), {"leg", "arm"},
                     {Anim("wave", 0,
                           {Frame({[] {
                                     // Nearly every field gets its own value, so that a mixed-up
                                     // field shows. Pose sets both scales to 150, then scaleY
                                     // alone becomes 200: the item must end with 1.5 across and
                                     // 2.0 down.
                                     zov_DollPose p = Pose(0, 1, 10, 20, 150);
                                     p.angle = 100;
                                     p.priority = 3;
                                     p.alpha = 50;
                                     p.flipX = 1;
                                     p.scaleY = 200;
                                     return p;
                                   }(),
                                   Pose(1, -1)}),
                            Frame({Pose(1, 2, 5, 6)}), Frame({Pose(0, 0, 1, 1)})}),
                      Anim("spin", 1, {Frame({Pose(0, 0, 0, 0)}), Frame({Pose(0, 1, 0, 0)})})})));
  }
  // Runs SetUp backwards. The animators under root_ go before the dolls they play, and the dolls
  // go while their creators and the scene still exist. The backend is taken away only after
  // glfwTerminate has used it.
  void TearDown() override {
    root_->Destroy();
    delete root_;
    // The dolls are the test's: no animated item holds them.
    for (zov_cSceneObject* d : dolls_) d->GetCreator()->DestroyObject(d);
    core_SetCurrentScene(nullptr);
    registry_->DestroyLayer(scene_);
    core_ClearCreatorList();
    glfwTerminate();
    glfw_SetBackend(nullptr);
    SceneFiles::TearDown();
  }
  // Creating a "2DDoll" and loading its files are separate steps, and expected is the result of
  // the second. A doll that refuses its files is still an object and is recorded for TearDown too.
  // The name is passed without ".dol", as the model's is without ".mdl".
  zov_c2DDoll* LoadDoll(const std::string& dol, bool expected) {
    core_cParam p;
    p.SetField("Dol", Path(dol).c_str());
    zov_c2DDoll* doll = dynamic_cast<zov_c2DDoll*>(scene_->CreateObject(dol.c_str(), "2DDoll", &p));
    EXPECT_NE(doll, nullptr);
    if (doll) {
      EXPECT_EQ(doll->LoadModel(p), expected) << dol;
      dolls_.push_back(doll);
    }
    p.Release();
    return doll;
  }
  // A null play leaves the "Play" field out altogether, which is how the idle animator is made.
  zov_c2DAnimatorEx* Animator(const char* play) {
    core_cParam p;
    p.SetField("Doll", "walker");
    p.SetField("Dol", Path("walker").c_str());
    if (play) p.SetField("Play", play);
    zov_cTask* t = root_->CreateChild("anim", "2DAnimatorEx", 1, &p, 1, 0);
    p.Release();
    if (t && static_cast<zov_c2DAnimatorEx*>(t)->GetDoll()) dolls_.push_back(static_cast<zov_c2DAnimatorEx*>(t)->GetDoll());
    return static_cast<zov_c2DAnimatorEx*>(t);
  }

  glfw_NullBackend host_;
  // Registered by address, so it has to live until TearDown clears the creator list.
  zov_cCreatorOf<scenetest::RecTask> recCreator_{"Rec"};
  zov_c2DScene* scene_ = nullptr;
  scenetest::RecTask* root_ = nullptr;
  std::vector<zov_cSceneObject*> dolls_;
};

TEST_F(Dolls, PartsAreMembersByNameAndPosesShowOnTheirItems) {
  zov_c2DDoll* doll = LoadDoll("walker", true);
  ASSERT_EQ(doll->GetPartCount(), 2);
  const zov_SpriteBuilt* leg = doll->GetPart(0);
  const zov_SpriteBuilt* arm = doll->GetPart(1);
  ASSERT_NE(leg, nullptr);
  EXPECT_STREQ(leg->member->node->GetString("Name", ""), "leg");
  EXPECT_STREQ(arm->member->node->GetString("Name", ""), "arm");
  ASSERT_NE(leg->item, nullptr);
  ASSERT_NE(leg->sprite, nullptr);
  EXPECT_FALSE(doll->Draw(nullptr));

  // Selecting an animation poses the members with frame 0 at once; the checks below run without
  // any SetFrame call.
  ASSERT_TRUE(doll->SelectAnim("wave"));
  EXPECT_EQ(doll->GetFrameCount(), 3);
  EXPECT_EQ(doll->IsLoop(), 0);
  EXPECT_EQ(leg->item->GetPosX(), 10.0f);
  EXPECT_EQ(leg->item->GetPosY(), 20.0f);
  EXPECT_EQ(leg->item->GetScaleX(), 1.5f) << "scale 150 gives 1.5";
  EXPECT_EQ(leg->item->GetScaleY(), 2.0f);
  EXPECT_EQ(leg->item->GetRotation(), 100);
  EXPECT_EQ(leg->item->GetLocalPrio(), 3);
  EXPECT_EQ(leg->item->GetFlipX(), -1.0f);
  EXPECT_EQ(leg->item->GetFlipY(), 1.0f);
  EXPECT_FLOAT_EQ(leg->sprite->GetAlpha(), 0.5f);
  EXPECT_EQ(leg->sprite->GetFrame(), 1);
  EXPECT_TRUE(leg->item->IsVisible());
  EXPECT_FALSE(arm->item->IsVisible()) << "frame -1 hides the member";

  // Frame 1 has a pose for part 1 only: member frame 2 at (5, 6).
  doll->SetFrame(1);
  EXPECT_EQ(arm->sprite->GetFrame(), 2) << "a later frame sets the member's frame...";
  EXPECT_FALSE(arm->item->IsVisible()) << "...but does not show it again";
  EXPECT_EQ(arm->item->GetPosX(), 5.0f);
  doll->SetFrame(7);
  EXPECT_EQ(arm->item->GetPosX(), 5.0f) << "past the frames: nothing";

  // A failed selection also drops the animation that was current, unlike the animator's
  // SetAnimation, which keeps its state.
  EXPECT_FALSE(doll->SelectAnim("nope"));
  EXPECT_EQ(doll->GetCurrentAnim(), nullptr);
  EXPECT_EQ(doll->GetFrameCount(), 0);
}

// A load is all or nothing: any bad reference or count must leave no parts and no animations, even
// where part of the file could be read.
TEST_F(Dolls, MissingOrDamagedFilesLeaveTheDollEmpty) {
  LoadDoll("no_such_doll", false);
  Write("nomodel.dol", Bytes(Doll(Path("no_such_model"), {}, {})));
  LoadDoll("nomodel", false);
  // In turn: a part the model lacks, a pose for part 1 when only part 0 exists, a negative part,
  // two poses declared with data for one, a negative pose count, and five frames declared with one
  // present.
  struct Case {
    const char* file;
    paramwriter::Node doll;
  } cases[] = {
      {"tail", Doll(Path("body"), {"leg", "tail"}, {})},
      {"part", Doll(Path("body"), {"leg"}, {Anim("a", 0, {Frame({Pose(1, 0)})})})},
      {"negpart", Doll(Path("body"), {"leg"}, {Anim("a", 0, {Frame({Pose(-1, 0)})})})},
      {"count", Doll(Path("body"), {"leg"}, {Anim("a", 0, {Frame({Pose(0, 0)}, 2)})})},
      {"negcount", Doll(Path("body"), {"leg"}, {Anim("a", 0, {Frame({Pose(0, 0)}, 0)})})},
      {"frames", Doll(Path("body"), {"leg"}, {Anim("a", 0, {Frame({Pose(0, 0)})}, 5)})},
  };
  // Frame() takes a negative count as "use the real one", so -3 has to be patched in afterwards.
  // Child 0 of the doll is the "MemberName" node, child 1 the animation; its first frame's first
  // field is "NbMember".
  cases[4].doll.children[1].children[0].fields[0].second = "-3";
  for (Case& c : cases) {
    Write(std::string(c.file) + ".dol", Bytes(c.doll));
    zov_c2DDoll* doll = LoadDoll(c.file, false);
    EXPECT_EQ(doll->GetPartCount(), 0) << c.file;
    EXPECT_FALSE(doll->SelectAnim("a")) << c.file;
  }
}

// The animated item hands "Model" on even when it has none: an empty one
// takes the doll file's model; a model named in the params wins.
TEST_F(Dolls, AnEmptyModelTakesTheDollFilesModel) {
  // Kept in a named string because the table below stores only its c_str() pointer.
  const std::string missing = Path("no_such_model");
  const struct {
    const char* model;
    bool loads;
  } cases[] = {{"", true}, {missing.c_str(), false}};
  for (const auto& c : cases) {
    core_cParam p;
    p.SetField("Dol", Path("walker").c_str());
    p.SetField("Model", c.model);
    zov_c2DDoll* doll = dynamic_cast<zov_c2DDoll*>(scene_->CreateObject("walker", "2DDoll", &p));
    ASSERT_NE(doll, nullptr);
    dolls_.push_back(doll);
    EXPECT_EQ(doll->LoadModel(p), c.loads) << "\"" << c.model << "\"";
    EXPECT_EQ(doll->GetPartCount(), c.loads ? 2 : 0) << "\"" << c.model << "\"";
    p.Release();
  }
}

// Time grows by 0.5 an update and its whole part is the frame: two updates reach frame 1, four
// reach frame 2, and six reach 3.0, the end of the three frames of "wave".
TEST_F(Dolls, AnimatorPlaysHalfAFramePerUpdateAndStopsOrLoops) {
  zov_c2DAnimatorEx* a = Animator("wave");
  ASSERT_NE(a, nullptr);
  zov_c2DDoll* doll = a->GetDoll();
  ASSERT_NE(doll, nullptr);
  // The doll itself serves as the animator's animation data.
  EXPECT_EQ(a->GetAnimData(), doll);
  EXPECT_TRUE(a->IsPlayOnce()) << "\"Loop\" 0 plays once";
  const zov_SpriteBuilt* leg = doll->GetPart(0);
  a->Update();
  EXPECT_FLOAT_EQ(a->GetTime(), 0.5f);
  EXPECT_EQ(leg->item->GetPosX(), 10.0f);
  a->Update();
  EXPECT_EQ(a->GetLastFrame(), 1);
  a->Update();
  a->Update();
  EXPECT_EQ(leg->item->GetPosX(), 1.0f) << "frame 2";
  a->Update();
  a->Update();
  EXPECT_TRUE(a->IsStopped()) << "stops at the end of its frames";

  EXPECT_FALSE(a->SetAnimation("nope"));
  EXPECT_TRUE(a->IsStopped()) << "an unknown name leaves the state";
  // Choosing a known animation also starts a stopped animator again.
  ASSERT_TRUE(a->SetAnimation("spin"));
  EXPECT_FALSE(a->IsPlayOnce());
  // Four updates make 2.0, the length of the two frames of "spin", so the time wraps to frame 0
  // instead of stopping.
  for (int i = 0; i < 4; ++i) a->Update();
  EXPECT_FALSE(a->IsStopped());
  EXPECT_EQ(leg->sprite->GetFrame(), 0) << "a loop goes back to frame 0";
  EXPECT_EQ(a->OnMessage(ZOV_MSG_ANIMATOR, 0, 0, 0), 1);

  zov_c2DAnimatorEx* idle = Animator(nullptr);
  EXPECT_TRUE(idle->IsStopped()) << "no Play, no animation";
}
}  // namespace
