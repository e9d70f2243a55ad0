// Animation files and the standard animator's timing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "scene/animators/ani_file.h"
#include "scene/animators/animator_std.h"
#include "scene/device/draw_device_2d.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/items/render_item.h"
#include "scene/scenes/scene_2d.h"
#include "scene/task/task_messages.h"
#include "tests/scene/task/task_fixture.h"
#include "tools/scenefiles/scene_file_writers.h"

namespace {
using scenefiles::AniRecord;
using scenetest::TaskWorld;

// Checks how animation tables are read from a buffer and how the standard animator steps through
// them. The table tests hand the writer's bytes, whole or damaged, straight to Open. The animator
// tests go through the disk: the fixture writes the sample file, Make creates an animator under a
// Holder from a parameter string, and Run updates it and returns the entries the Holder received
// by message. The last test makes a scene current first, so its animator drives a sprite instead.
void Put32(std::vector<uint8_t>* b, size_t at, uint32_t v) {
  // The low byte goes first, so 0x10000 is stored as 00 00 01 00. Indexing is unchecked: at + 3
  // must lie inside the buffer.
  for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

std::vector<uint8_t> Sample() {
  return scenefiles::WriteAni("hero", {{"walk", 30, 0, {4, 5, 6}},
                                       {"jump", 60, 1, {10, 11, 12}},
                                       {"spin", 60, 0, {7, 8}},
                                       {"empty", 60, 0, {}},
                                       {"holes", 60, 0, {-1, 3, -2}}});
}

TEST(AniFile, ReadsRecordsInPlace) {
  std::vector<uint8_t> b = Sample();
  zov_cAniTable t;
  ASSERT_TRUE(t.Open(b.data(), static_cast<uint32_t>(b.size())));
  EXPECT_STREQ(t.GetFrameSetName(), "hero");
  EXPECT_EQ(t.GetRecordCount(), 5u);
  EXPECT_EQ(t.Find("jump"), 1);
  EXPECT_EQ(t.Find("none"), -1);
  zov_AniRecord r = t.GetRecord(1);
  EXPECT_EQ(r.framesPerSecond, 60u);
  EXPECT_EQ(r.playOnce, 1u);
  EXPECT_EQ(r.frameCount, 3u);
  EXPECT_EQ(r.Entry(2), 12);
  EXPECT_EQ(r.Entry(3), 0) << "outside the record";
  EXPECT_EQ(t.GetRecord(5).bytes, nullptr);
  // Names compare over at most 64 characters.
  std::string longName(70, 'a');
  std::vector<uint8_t> l = scenefiles::WriteAni("x", {{longName, 30, 0, {1}}});
  ASSERT_TRUE(t.Open(l.data(), static_cast<uint32_t>(l.size())));
  // 63 letters and the stored zero match within the 64 compared characters; the 70-letter name
  // differs at the 64th, where the table holds the zero.
  EXPECT_EQ(t.Find(std::string(63, 'a').c_str()), 0);
  EXPECT_EQ(t.Find(longName.c_str()), -1) << "the stored name keeps 63 characters and its zero";
}

TEST(AniFile, DamagedFilesAreRefusedWhole) {
  const std::vector<uint8_t> good = Sample();
  // A 44-byte header, then walk's 80-byte head and three 2-byte entries, put jump at offset 130.
  const size_t second = 44 + 80 + 2 * 3;  // the second record
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  auto with32 = [&](const char* what, size_t at, uint32_t v) {
    std::vector<uint8_t> b = good;
    Put32(&b, at, v);
    cases.push_back({what, b});
  };
  with32("four billion records", scenefiles::kAniCountOffset, 0xFFFFFFFFu);
  with32("one record more than the file holds", scenefiles::kAniCountOffset, 6);
  with32("record size 0", 44 + scenefiles::kAniRecordSizeField, 0);
  with32("record size below its head", 44 + scenefiles::kAniRecordSizeField, 79);
  with32("record size past the file", second + scenefiles::kAniRecordSizeField, 0x10000);
  // Jump has three entries, and the records after it keep a fourth inside the file, so a check
  // against the file's end alone would accept this.
  with32("frame count past its record", second + scenefiles::kAniFrameCountField, 4);
  // Doubling this count in 32 bits and adding the 80-byte head wraps round to 78, which looks
  // smaller than the record.
  with32("frame count of four billion", second + scenefiles::kAniFrameCountField, 0xFFFFFFFFu);
  std::vector<uint8_t> name = good;
  for (int i = 0; i < 40; ++i) name[i] = 'n';
  cases.push_back({"frame-set name without its zero", name});
  cases.push_back({"cut inside a record", std::vector<uint8_t>(good.begin(), good.end() - 1)});
  cases.push_back({"header only, cut", std::vector<uint8_t>(good.begin(), good.begin() + 43)});
  cases.push_back({"empty", {}});
  for (const Case& c : cases) {
    // A refused table must look like an empty one, even when sound records precede the damage. For
    // the empty case data() may be null.
    zov_cAniTable t;
    EXPECT_FALSE(t.Open(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()))) << c.what;
    EXPECT_FALSE(t.IsOpen()) << c.what;
    EXPECT_EQ(t.GetRecordCount(), 0u) << c.what;
    EXPECT_EQ(t.Find("walk"), -1) << c.what;
  }
}

// A parent that keeps the frames its animators report (message 45).
class Holder : public scenetest::RecTask {
 public:
  using RecTask::RecTask;
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    if (code == ZOV_MSG_ANIMATOR) frames.push_back(zov_IntOf(a));
    return RecTask::OnMessage(code, a, b, c);
  }
  std::vector<int> frames;
};

class Animators : public TaskWorld {
 protected:
  // Creators are registered before anything is made by name, and the sample file is on disk before
  // a test calls Make, since the animator reads it while being created.
  void SetUp() override {
    TaskWorld::SetUp();
    core_RegisterCreators();
    core_RegisterCreator(&holderCreator_);
    // The file-data manager the animators read through.
    zov_cResRegistry::GetDevice()->MakeBaseManagers();
    std::vector<uint8_t> b = Sample();
    FILE* f = std::fopen("scene_test_hero.ani", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
    holder_ = new Holder(&holderCreator_, "holder", nullptr);
    holder_->logMessages = false;
  }
  void TearDown() override {
    DeleteTree(holder_);
    std::remove("scene_test_hero.ani");
    TaskWorld::TearDown();
  }
  zov_c2DAnimatorStd* Make(const char* params) {
    core_cParam p(params);
    zov_cTask* t = holder_->CreateChild("anim", "2DAnimatorStd", 1, &p, 1, 0);
    p.Release();
    return static_cast<zov_c2DAnimatorStd*>(t);
  }
  // The list is cleared first, so the result holds just what these updates reported, not what
  // earlier runs or other animators under the same holder left.
  std::vector<int> Run(zov_c2DAnimatorStd* a, int updates) {
    holder_->frames.clear();
    for (int i = 0; i < updates; ++i) a->Update();
    return holder_->frames;
  }
  zov_cCreatorOf<Holder> holderCreator_{"Holder"};
  Holder* holder_ = nullptr;
};

TEST_F(Animators, ThirtyFramesASecondAdvanceHalfAFramePerUpdate) {
  zov_c2DAnimatorStd* a = Make("Ani=scene_test_hero Play=walk");
  ASSERT_NE(a, nullptr);
  // The extension is added to the given name and written back; the frame-set name is built from
  // hero, the name stored in the file.
  EXPECT_STREQ(a->GetParams().GetString("Ani", ""), "scene_test_hero.ani");
  EXPECT_STREQ(a->GetParams().GetString("FrameSet", ""), "hero.tex");
  EXPECT_EQ(a->GetAnimState(), zov_c2DAnimator::Playing);
  a->Update();
  // Each update advances 30 / 60 = 0.5 frames, so time 0.5 still lies in frame 0, whose entry is
  // 4.
  EXPECT_FLOAT_EQ(a->GetTime(), 0.5f);
  EXPECT_EQ(holder_->frames, std::vector<int>({4})) << "without a sprite each new frame goes to the parent";
  // Frames 1 and 2, then the loop's return to 0 at time 3.0 (shown, and
  // reported again at 0.5 since the last frame was 2), then frame 1.
  EXPECT_EQ(Run(a, 7), std::vector<int>({5, 6, 4, 4, 5}));
  // Half speed through message 81 (2048 / 4096).
  a->SendMessage(ZOV_MSG_TIME_FACTOR, 2048, 0, 0, 0);
  float before = a->GetTime();
  a->Update();
  EXPECT_FLOAT_EQ(a->GetTime() - before, 0.25f);
}

TEST_F(Animators, PlayOnceStopsOnItsLastFrameALoopReturnsToZero) {
  zov_c2DAnimatorStd* once = Make("Ani=scene_test_hero Play=jump");
  // Time moves before the entry is looked up, so the first update already shows frame 1 and entry
  // 10 is not in the list. The third runs past the last frame and adds nothing.
  EXPECT_EQ(Run(once, 3), std::vector<int>({11, 12})) << "60 a second: one frame per update, from time 1.0";
  EXPECT_EQ(Run(once, 1), std::vector<int>());
  EXPECT_TRUE(once->IsStopped());
  EXPECT_EQ(once->GetLastEntry(), 12);
  EXPECT_EQ(Run(once, 5), std::vector<int>());

  zov_c2DAnimatorStd* loop = Make("Ani=scene_test_hero Play=spin");
  EXPECT_EQ(Run(loop, 1), std::vector<int>({8}));
  EXPECT_EQ(Run(loop, 1), std::vector<int>({7})) << "the update after the last frame shows frame 0";
  EXPECT_FALSE(loop->IsStopped());
}

TEST_F(Animators, EmptyRecordsAndNegativeEntriesShowNothing) {
  zov_c2DAnimatorStd* empty = Make("Ani=scene_test_hero Play=empty");
  EXPECT_EQ(Run(empty, 5), std::vector<int>());
  zov_c2DAnimatorStd* holes = Make("Ani=scene_test_hero Play=holes");
  // The six updates visit frames 1, 2, 0, 1, 2, 0, and only frame 1 has an entry to show, hence 3
  // twice.
  EXPECT_EQ(Run(holes, 6), std::vector<int>({3, 3})) << "entries -1 and -2 are passed over";
}

TEST_F(Animators, NamesPlayAndMessages) {
  zov_c2DAnimatorStd* idle = Make("Ani=scene_test_hero");
  EXPECT_TRUE(idle->IsStopped()) << "an empty Play starts nothing";
  EXPECT_EQ(Run(idle, 3), std::vector<int>());
  EXPECT_TRUE(idle->SetAnimation("spin"));
  EXPECT_EQ(idle->GetAnimIndex(), 2);
  idle->Update();
  EXPECT_FALSE(idle->SetAnimation("nope"));
  EXPECT_EQ(idle->GetAnimIndex(), 2) << "an unknown name leaves the state";
  EXPECT_EQ(idle->GetAnimState(), zov_c2DAnimator::Playing);
  EXPECT_FLOAT_EQ(idle->GetTime(), 1.0f);
  // Message 45 stops at the animator: its children never see it.
  holder_->frames.clear();
  scenetest::RecTask* child = static_cast<scenetest::RecTask*>(idle->CreateChild("c", "Rec", 1, nullptr, 1, 0));
  // Reset to -1 so that a code recorded while the child was created can't be mistaken for this
  // message.
  child->last.code = -1;
  EXPECT_EQ(idle->SendMessage(ZOV_MSG_ANIMATOR, 3, 0, 0, 1), 1);
  EXPECT_EQ(child->last.code, -1);
  // A file that fails its checks gives no animations.
  std::vector<uint8_t> bad = Sample();
  Put32(&bad, 44 + 72, 0);
  FILE* f = std::fopen("scene_test_bad.ani", "wb");
  std::fwrite(bad.data(), 1, bad.size(), f);
  std::fclose(f);
  zov_c2DAnimatorStd* refused = Make("Ani=scene_test_bad Play=walk");
  EXPECT_FALSE(refused->GetTable().IsOpen());
  EXPECT_TRUE(refused->IsStopped());
  EXPECT_EQ(Run(refused, 3), std::vector<int>());
  std::remove("scene_test_bad.ani");
  zov_c2DAnimatorStd* missing = Make("Ani=no_such_file Play=walk");
  EXPECT_TRUE(missing->IsStopped());
}

// With a scene, the animator makes its frame-set sprite; the holder's render
// node draws it, as the animated item's does.
TEST_F(Animators, SpriteShowsTheFramesAndAReloadHandsTheNodeANewOne) {
  zov_c2DScene* scene = static_cast<zov_c2DScene*>(registry_->CreateLayer(1));
  // The scene must be current before Make, because the animator creates its sprite while being
  // made.
  core_SetCurrentScene(scene);
  std::vector<uint8_t> other = scenefiles::WriteAni("other", {{"spin", 60, 0, {2, 1}}});
  FILE* f = std::fopen("scene_test_other.ani", "wb");
  std::fwrite(other.data(), 1, other.size(), f);
  std::fclose(f);
  zov_cRenderItem* node = scene->CreateLayer(0, 0, 0, 1, 1);
  holder_->SetRenderNode(node);

  zov_c2DAnimatorStd* a = Make("Ani=scene_test_hero Play=walk");
  zov_cFrameSetEx* sprite = a->GetFrameSet();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(a->GetAnimData(), sprite);
  node->SetDevice(sprite);
  EXPECT_EQ(Run(a, 3), std::vector<int>()) << "with a sprite, frames go to the parent only with notify";
  // Three updates reach time 1.5, inside frame 1 with entry 5; the next two pass 2.0 and report 6.
  EXPECT_EQ(sprite->GetFrame(), 5);
  a->SetNotify(true);
  EXPECT_EQ(Run(a, 2), std::vector<int>({6}));

  a->EditParams().SetField("Ani", "scene_test_other");
  a->EditParams().SetField("Play", "spin");
  EXPECT_EQ(a->SendMessage(ZOV_MSG_ANIMATOR_RELOAD, 0, 0, 0, 0), 0);
  EXPECT_STREQ(a->GetFileName().Text(), "scene_test_other.ani");
  EXPECT_STREQ(a->GetParams().GetString("FrameSet", ""), "other.tex");
  ASSERT_NE(a->GetFrameSet(), nullptr);
  EXPECT_EQ(node->GetDevice(), a->GetFrameSet()) << "the node draws the new sprite";
  EXPECT_EQ(a->GetFrameSet()->GetFlag(), 1);
  EXPECT_EQ(a->GetAnimState(), zov_c2DAnimator::Playing);
  a->Update();
  // This file's spin is {2, 1}, so the first update lands on frame 1, entry 1.
  EXPECT_EQ(a->GetFrameSet()->GetFrame(), 1);

  // The holder is deleted later, in TearDown, so its pointer to the scene's node and the
  // current-scene pointer are cleared before the scene is destroyed.
  holder_->SetRenderNode(nullptr);
  core_SetCurrentScene(nullptr);
  registry_->DestroyLayer(scene);
  std::remove("scene_test_other.ani");
}
}  // namespace
