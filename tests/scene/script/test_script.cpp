// The script module: loading and its checks, the interpreter's commands and
// the messages to the target task.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/file_layer.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "scene/animators/animator.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/items/item_2d.h"
#include "scene/task_items/item_2d_ex.h"
#include "core/framework/frame_figures.h"
#include "core/text/engine_string.h"
#include "core/util/link.h"
#include "scene/items/render_item.h"
#include "scene/nodes/updater.h"
#include "scene/objects/box2d.h"
#include "scene/objects/scene_object.h"
#include "scene/primitives/movable_2d.h"
#include "scene/device/draw_device_2d.h"
#include "scene/device/display_device.h"
#include "scene/scenes/scene_2d.h"
#include "scene/scenes/scene_3d.h"
#include "scene/device/view_2d.h"
#include "scene/script/script.h"
#include "tests/scene/task/task_fixture.h"
#include "tests/scene/text/font_files.h"
#include "tools/scenefiles/scene_file_writers.h"

namespace {
using scenefiles::Command;
using scenefiles::ScriptObject;
using scenetest::RecTask;
using scenetest::TaskWorld;

// A target that logs each message with its words (texts read as text).
class Target : public zov_cTask {
 public:
  Target(zov_cCreator* creator, const char* name, const core_cParam* params) : zov_cTask(creator, name, params) {}
  int Update() override { return 0; }
  bool Create(int restart) override { return MarkStarted(restart); }
  void Stop() override { zov_cTask::Stop(); }
  // Most entries read "code:a,b,c" with the words as whole numbers, such as "94:-5,7,0". For the
  // four codes tested first, the first word is the address of a text, so the text itself is
  // logged, or "-" when it is null: "90:Port,48,64".
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    std::string entry = std::to_string(code);
    if (code == ZOV_SCP_GOTO || code == ZOV_SCP_QUESTION || code == ZOV_SCP_LINE || code == ZOV_SCP_SAY)
      entry += std::string(":") + (a ? zov_ObjectOf<const char>(a) : "-");
    else
      entry += ":" + std::to_string(zov_IntOf(a));
    // A mode switch replaces the entry built so far, because its words are addresses and would
    // differ from run to run. It gives "switch:type|MGConfig|Speed|name", with "?" for a field
    // that the list lacks.
    if (code == ZOV_MSG_SWITCH_MODE) {
      // a type, b parameter list, c name.
      entry = "switch:" + std::string(zov_ObjectOf<const char>(a)) + "|" +
              zov_ObjectOf<const core_cParam>(b)->GetString("MGConfig", "?") + "|" +
              zov_ObjectOf<const core_cParam>(b)->GetString("Speed", "?") + "|" + zov_ObjectOf<const char>(c);
    } else {
      entry += "," + std::to_string(zov_IntOf(b)) + "," + std::to_string(zov_IntOf(c));
    }
    log.push_back(entry);
    return 1;
  }
  // Entries are separated by one space, in the order they arrived. An empty log gives "", which is
  // how tests state that nothing was sent.
  std::string Joined() const {
    std::string s;
    for (const std::string& e : log) s += (s.empty() ? "" : " ") + e;
    return s;
  }
  std::vector<std::string> log;
};

class Script : public TaskWorld {
 protected:
  void SetUp() override {
    TaskWorld::SetUp();
    core_RegisterCreators();
    core_RegisterCreator(&targetCreator_);
    scene_ = new zov_c2DScene();
    core_SetCurrentScene(scene_);
    root_ = new Target(&targetCreator_, "root", nullptr);
    // The name matters: the first record of objects_ is also called "Hero", and loading a script
    // binds the two by that name.
    hero_ = root_->CreateChild("Hero", "Rec", 1, nullptr, 1, 0);
    hero_->SetRenderNode(scene_->CreateLayer(0, 0, 0, 1, 1));
    static_cast<RecTask*>(hero_)->logMessages = false;
  }
  void TearDown() override {
    // The tasks go before the scene, since the hero's render node was made by that scene. The
    // current scene is then unset so that it does not point to a deleted one.
    DeleteTree(root_);
    core_SetCurrentScene(nullptr);
    delete scene_;
    TaskWorld::TearDown();
  }
  // A script under the root (its parent gets the mode switch), bound to
  // the root's tree, with the root as its target.
  zov_cScript* Run(const std::vector<Command>& top, uint8_t topCode = 0) {
    // Goes through the real writer and loader, so each test also covers the file format. The
    // target is set after loading; a test that wants another one calls SetTarget again before the
    // first Update.
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(scenefiles::WriteScript(objects_, topCode, top, &bytes, &error)) << error;
    zov_cScript* s = static_cast<zov_cScript*>(root_->CreateChild("scp", "Script", 1, nullptr, 1, 0));
    EXPECT_TRUE(s->LoadScriptBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), root_));
    s->SetTarget(root_);
    return s;
  }
  // Record 0 finds a task in the tree and record 1 finds none, so tests can address both a bound
  // and an unbound object by index. The fourth text is the object's own parameter list.
  std::vector<ScriptObject> objects_ = {{"Hero", "Npc", "x", "ScpKey=hero Mood=calm"}, {"Nobody", "Npc", "", ""}};
  zov_cCreatorOf<Target> targetCreator_{"Target"};
  zov_c2DScene* scene_ = nullptr;
  Target* root_ = nullptr;
  zov_cTask* hero_ = nullptr;
};

TEST_F(Script, ObjectsAreBoundByNameAndCarryTheirIdAndTheScript) {
  zov_cScript* s = Run({});
  ASSERT_EQ(s->GetObjectCount(), 2);
  zov_cScriptObject* hero = s->GetObject(0);
  EXPECT_EQ(hero->task, hero_);
  EXPECT_EQ(s->GetObject(1)->task, nullptr);
  // "DefId" is the object's index in the table, stored as text, and an object without a task gets
  // one too.
  EXPECT_STREQ(hero->params.GetString("DefId", ""), "0");
  EXPECT_STREQ(s->GetObject(1)->params.GetString("DefId", ""), "1");
  EXPECT_STREQ(hero->key.Text(), "hero");
  EXPECT_EQ(hero->params.GetHandle("ScpPtr"), s);
  std::vector<uint8_t> again;
  std::string error;
  scenefiles::WriteScript(objects_, 0, {}, &again, &error);
  EXPECT_FALSE(s->LoadScriptBytes(again.data(), static_cast<uint32_t>(again.size()), root_))
      << "a second load while code is loaded does nothing";
}

TEST_F(Script, AnEmptyTopBlockClosesAtOnceAndStops) {
  zov_cScript* s = Run({});
  s->Update();
  EXPECT_TRUE(s->IsFinished());
  EXPECT_EQ(s->GetDepth(), 0);
  s->Update();
  EXPECT_EQ(root_->Joined(), "");
}

TEST_F(Script, GotoSendsSixteenfoldCoordinatesAndWaitsForQuartier) {
  zov_cScript* s = Run({Command(ZOV_SCP_GOTO_CMD).Text("Port").U16(3).U16(4), Command(ZOV_SCP_SAY_CMD).Text("hi")});
  s->Update();
  // The coordinates are multiplied by 16 on their way out: 3 * 16 = 48 and 4 * 16 = 64.
  EXPECT_EQ(root_->Joined(), "90:Port,48,64");
  s->Update();
  s->SetReply("ok");
  s->Update();
  EXPECT_EQ(root_->log.size(), 1u) << "only \"quartier\" lets it go on";
  s->SetReply("quartier");
  s->Update();
  EXPECT_EQ(root_->Joined(), "90:Port,48,64 89:hi,0,0");
  s->Update();
  EXPECT_TRUE(s->IsFinished());
}

TEST_F(Script, MoveOfObject65535MovesTheTargetAndWaitsForAReply) {
  // 65535 is no index but names the target itself. The offset -5 is written as 65531 and must come
  // back as a signed number, hence "-5" in the message below.
  zov_cScript* s = Run({Command(ZOV_SCP_MOVE_BY).U16(65535).U16(static_cast<uint16_t>(-5)).U16(7),
                        Command(ZOV_SCP_MOVE_BY).U16(0).U16(1).U16(2)});
  s->Update();
  EXPECT_EQ(root_->Joined(), "94:-5,7,0");
  s->Update();
  EXPECT_EQ(root_->log.size(), 1u);
  // Unlike the goto command, which insists on "quartier", a move accepts this reply. It stays set,
  // so the second move, for object 0, finds it and the script runs to its end in one Update.
  s->SetReply("done");
  s->Update();
  // The second move goes to the hero's task, which the script waits on too.
  EXPECT_EQ(static_cast<RecTask*>(hero_)->last.code, ZOV_SCP_MOVE);
  EXPECT_TRUE(s->IsFinished()) << "the reply was still set: no wait";
  // The default is "?", so an empty text shows that the field is there but has been cleared.
  EXPECT_STREQ(s->GetObject(0)->params.GetString("MoveX", "?"), "");
}

TEST_F(Script, PlaceAndVisibilityActOnTheBoundTask) {
  // None of the first four commands waits, so a single Update runs them all and stops at the halt.
  // Object 1 has no task, which shows that setting a parameter works on the record alone.
  zov_cScript* s = Run({Command(ZOV_SCP_PLACE).U16(0).Text("Docks").U16(30).U16(40),
                        Command(ZOV_SCP_VISIBLE).U16(0).U8(0), Command(ZOV_SCP_FLIP_OBJECT).U16(0).U8(1),
                        Command(ZOV_SCP_SET_PARAM).U16(1).Text("ScpKey").Text("nob"), Command(ZOV_SCP_HALT)});
  s->Update();
  zov_c2DItem* node = hero_->GetRenderNode();
  EXPECT_EQ(node->GetPosX(), 30.0f);
  EXPECT_EQ(node->GetPosY(), 40.0f);
  // Here the coordinates are taken as they are, 30 and 40, without the factor of 16 that the goto
  // command applies.
  EXPECT_STREQ(hero_->GetParams().GetString("X", ""), "30");
  EXPECT_STREQ(s->GetObject(0)->params.GetString("Quartier", ""), "Docks");
  EXPECT_FALSE(hero_->IsEnabled());
  EXPECT_FALSE(node->IsVisible());
  EXPECT_EQ(node->GetFlipX(), -1.0f);
  // Setting "ScpKey" also refreshes the key kept beside the parameters, which was empty for this
  // object.
  EXPECT_STREQ(s->GetObject(1)->key.Text(), "nob");
  EXPECT_EQ(root_->Joined(), "92:0,30,40");
  EXPECT_EQ(s->GetCommand(), ZOV_SCP_HALT) << "a halt holds the script";
  s->Update();
  EXPECT_EQ(s->GetCommand(), ZOV_SCP_HALT);
}

TEST_F(Script, SwitchOpensTheMatchingCaseOrTheEmptyOne) {
  // The choose command names a parameter of object 0, and the switch compares that parameter's
  // value with the case texts. The empty case stands before "angry" on purpose: a switch that took
  // the first fitting case in order would answer "other" for an angry hero.
  auto switchOn = [](const char* chosenKey) {
    return std::vector<Command>{
        Command(ZOV_SCP_CHOOSE).U16(0).Text(chosenKey),
        Command(ZOV_SCP_SWITCH)
            .Add(Command(ZOV_SCP_CASE).Text("calm").Add(Command(ZOV_SCP_SAY_CMD).Text("calm")))
            .Add(Command(ZOV_SCP_CASE).Text("").Add(Command(ZOV_SCP_SAY_CMD).Text("other")))
            .Add(Command(ZOV_SCP_CASE).Text("angry").Add(Command(ZOV_SCP_SAY_CMD).Text("angry"))),
        Command(ZOV_SCP_SAY_CMD).Text("after")};
  };
  core_cParam p("Mood=calm Temper=angry Size=big");
  // "Temper" and "Size" appear only here and not in the script's record of the hero, so their
  // values have to come from the bound task.
  hero_->EditParams() = p;
  p.Release();
  const char* expected[][2] = {{"Mood", "89:calm,0,0 89:after,0,0"},
                               {"Temper", "89:angry,0,0 89:after,0,0"},
                               {"Size", "89:other,0,0 89:after,0,0"}};
  for (auto& e : expected) {
    root_->log.clear();
    zov_cScript* s = Run(switchOn(e[0]));
    // Four Updates are more than enough to finish; a finished script sends nothing more, so the
    // surplus does not disturb the log.
    for (int i = 0; i < 4; ++i) s->Update();
    EXPECT_EQ(root_->Joined(), e[1]) << e[0];
    EXPECT_TRUE(s->IsFinished());
  }
  // An empty value waits.
  root_->log.clear();
  // No parameter of this name exists. That is not the same as a value without a case: "big" takes
  // the empty case, while no value at all keeps the script at the switch, and even "after" is not
  // said.
  zov_cScript* s = Run(switchOn("Missing"));
  for (int i = 0; i < 4; ++i) s->Update();
  EXPECT_EQ(root_->Joined(), "");
  EXPECT_EQ(s->GetCommand(), ZOV_SCP_SWITCH);
}

TEST_F(Script, WaitBlockTellsTheTargetAndWaitsForDone) {
  // The top block carries the code ZOV_SCP_NOP here instead of the 0 used by the other tests. The
  // "end" after the block is not said, since the script stays in ZOV_SCP_WAIT_DONE until it gets
  // its reply.
  zov_cScript* s = Run({Command(ZOV_SCP_WAIT_BLOCK).U16(9).Add(Command(ZOV_SCP_HOLD_CMD)),
                        Command(ZOV_SCP_SAY_CMD).Text("end")},
                       ZOV_SCP_NOP);
  s->Update();
  EXPECT_EQ(root_->Joined(), "85:1,0,0 85:0,0,0 96:0,0,0") << "closed at depth 1: message 96";
  EXPECT_EQ(s->GetCommand(), ZOV_SCP_WAIT_DONE);
  s->Update();
  EXPECT_EQ(s->GetCommand(), ZOV_SCP_WAIT_DONE) << "waits for done";
}

TEST_F(Script, DialogueSendsOneLineEachTimeTheTargetSaysOk) {
  zov_cScript* s = Run({Command(ZOV_SCP_DIALOGUE).U16(0).Text("one").Text("two")});
  s->Update();
  // The first Update sends two messages: one that opens the dialogue, then the first line. Without
  // a reply the next Update adds nothing.
  EXPECT_EQ(root_->log.size(), 2u);
  EXPECT_EQ(root_->log[1], "87:one,0,0");
  s->Update();
  EXPECT_EQ(root_->log.size(), 2u);
  s->SetReply("ok");
  s->Update();
  EXPECT_EQ(root_->log.back(), "87:two,0,0");
  s->SetReply("ok");
  s->Update();
  // With both lines said, the next "ok" brings the closing message 86, and the script ends in the
  // same Update.
  EXPECT_EQ(root_->log.back(), "86:0,0,0");
  EXPECT_TRUE(s->IsFinished());
}

TEST_F(Script, NewTaskSendsTheModeSwitchWithAParameterList) {
  // Only the first "=" of the last line separates name and value, so "Speed=3" is itself a
  // parameter list and reaches the receiver as a field "Speed" with the value 3.
  zov_cScript* s = Run({Command(ZOV_SCP_NEW_TASK).Text("[Task]\nName=Shop\nType=MenuShop\nMGConfig=shop1\nParams=Speed=3\n")});
  // Without a target, whatever the root logs can only have come to it as the script's parent.
  s->SetTarget(nullptr);
  s->Update();
  EXPECT_EQ(root_->Joined(), "switch:MenuShop|shop1|3|Shop");
  EXPECT_EQ(static_cast<RecTask*>(hero_)->last.code, ZOV_SCP_BEFORE_TASK) << "bound tasks are told first";
  EXPECT_EQ(s->GetCommand(), ZOV_SCP_NEW_TASK) << "waits for a reply";
}

TEST_F(Script, ChangeQuartierUpdatesTheLastObjectOfThatNameAndTellsTheTarget) {
  zov_cScript* s = Run({Command(ZOV_SCP_HALT)});
  core_cParam list("Action=ChangeQuartier TgtName=Hero Goto=Docks NewX=2 NewY=3 Dir=1");
  // The message carries the address of the list, so the list must live until the call returns; it
  // is released only at the end of the test.
  EXPECT_EQ(s->SendMessage(ZOV_SCP_ACTION, zov_WordOf(&list), 0, 0, 0), 1);
  zov_cScriptObject* hero = s->GetObject(0);
  EXPECT_STREQ(hero->params.GetString("Quartier", ""), "Docks");
  // New positions are scaled by 16, so 2 becomes 32 and 3 becomes 48, while "Dir" is stored
  // unchanged.
  EXPECT_EQ(hero->params.GetInt("PosX", 0), 32);
  EXPECT_EQ(hero->params.GetInt("PosY", 0), 48);
  EXPECT_EQ(hero->params.GetInt("Dir", 0), 1);
  EXPECT_EQ(root_->log.size(), 1u);
  EXPECT_EQ(root_->log[0].substr(0, 3), "84:");
  list.Release();
}

TEST_F(Script, CreateLoadsTheNamedFileWithTheRootTaskHandle) {
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(scenefiles::WriteScript(objects_, 0, {Command(ZOV_SCP_HALT)}, &bytes, &error));
  FILE* f = std::fopen("scene_script_test.bin", "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  // The parameter gives the name without ".bin"; loading adds the ending. The handle set next
  // tells the script in which tree to look for its objects, which is what binds object 0 to the
  // hero.
  core_cParam p("Script=scene_script_test");
  p.SetHandle("RootTask", root_);
  zov_cScript* s = static_cast<zov_cScript*>(root_->CreateChild("scp", "Script", 1, &p, 1, 0));
  ASSERT_TRUE(s->HasCode());
  EXPECT_EQ(s->GetObject(0)->task, hero_);
  p.Release();
  core_cParam missing("Script=no_such_script");
  // The third argument is 0 here, so the child is not started by CreateChild and the test can look
  // at the answer of Create itself. With 1, as above, the script has its code as soon as
  // CreateChild returns.
  zov_cScript* none = static_cast<zov_cScript*>(root_->CreateChild("scp2", "Script", 0, &missing, 1, 0));
  EXPECT_FALSE(none->Create(0));
  EXPECT_FALSE(none->HasCode());
  // A script that failed to load may still be updated by its tree, so this call must do no harm.
  none->Update();
  missing.Release();
  std::remove("scene_script_test.bin");
}

// Damaged files: each is refused whole, with nothing run.
TEST_F(Script, DamagedFilesAreRefusedWhole) {
  std::vector<uint8_t> good;
  std::string error;
  ASSERT_TRUE(scenefiles::WriteScript(objects_, 0,
                                      {Command(ZOV_SCP_PLACE).U16(1).Text("Q").U16(1).U16(2),
                                       Command(ZOV_SCP_NOP).Add(Command(ZOV_SCP_SAY_CMD).Text("x"))},
                                      &good, &error));
  // The file begins with a two-byte object count. Each record holds four texts, each with a zero
  // byte, hence the + 4. Here that is 2 + 33 + 13 = 48.
  uint32_t top = 2;  // the top header's place: after the object records
  for (const ScriptObject& o : objects_)
    top += static_cast<uint32_t>(o.name.size() + o.type.size() + o.third.size() + o.params.size() + 4);
  // The top header takes 5 bytes: its code and a four-byte offset. Checking for the first
  // command's code here makes sure that the places damaged below are the intended ones, should the
  // format change.
  ASSERT_EQ(good[top + 5], ZOV_SCP_PLACE);
  struct Damage {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Damage> cases;
  // Each case starts from a fresh copy of the good file and changes one byte, so a refusal can
  // have only that cause.
  auto with = [&](const char* what, size_t at, uint8_t value) {
    std::vector<uint8_t> b = good;
    b[at] = value;
    cases.push_back({what, b});
  };
  with("object count beyond the records", 0, 200);
  // Two objects have the indices 0 and 1, so 2 is the first one outside. The index follows the
  // command's code and its two-byte length, at 5 + 3 = 8.
  with("object index outside the table", top + 8, 2);
  with("top block past the file", top + 1, 0xFF);
  with("top offset below its header", top + 1, 2);
  with("command length past its block", top + 6, 0x40);
  // A command's length counts its own 3 header bytes, so 1 is too small for any command.
  with("command length below its header", top + 6, 1);
  // The place command takes 11 bytes; the say command nested in the next
  // one starts 3 bytes into it.
  with("nested block past its parent", top + 5 + 11 + 3 + 1, 12);
  // Within the command the name "Q" is at byte 5 and its zero at byte 6. With 'z' there, the next
  // zero is the high byte of the following number, which leaves 2 bytes where two numbers need 4.
  with("text without its zero byte", top + 5 + 6, 'z');
  cases.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)});
  cases.push_back({"empty", {}});
  // The count promises one object, but the file ends before its record.
  cases.push_back({"count only", {1, 0}});
  // 33 open blocks: 32 nested commands under the top one.
  Command deep(ZOV_SCP_NOP);
  for (int i = 0; i < 31; ++i) deep = Command(ZOV_SCP_NOP).Add(deep);
  std::vector<uint8_t> deepBytes;
  ASSERT_TRUE(scenefiles::WriteScript({}, 0, {deep}, &deepBytes, &error));
  cases.push_back({"33 open blocks", deepBytes});
  for (const Damage& d : cases) {
    // Each case gets a new script, so nothing left by an earlier one can affect it. The object
    // count must be 0 as well: records read before the damage was found may not stay behind.
    zov_cScript* s = static_cast<zov_cScript*>(root_->CreateChild("bad", "Script", 1, nullptr, 1, 0));
    EXPECT_FALSE(s->LoadScriptBytes(d.bytes.data(), static_cast<uint32_t>(d.bytes.size()), root_)) << d.what;
    EXPECT_FALSE(s->HasCode()) << d.what;
    EXPECT_EQ(s->GetObjectCount(), 0) << d.what;
    s->Update();
  }
  EXPECT_EQ(root_->Joined(), "");

  // 32 open blocks run.
  Command ok(ZOV_SCP_HALT);
  // One halt inside 30 commands makes 31 nested ones, and the top block brings the depth to 32,
  // the largest accepted.
  for (int i = 0; i < 30; ++i) ok = Command(ZOV_SCP_NOP).Add(ok);
  zov_cScript* s = Run({ok});
  s->Update();
  EXPECT_EQ(s->GetDepth(), 32);
  EXPECT_EQ(s->GetCommand(), ZOV_SCP_HALT);
}
// Command 10 on an animated item: the item plays the animation (its
// animator steps the sprite through it); any other bound task only gets
// the object's "Play".
class ScriptPlay : public fontfiles::FontFiles {
 protected:
  void SetUp() override {
    FontFiles::SetUp();
    // The null backend is in place before glfwInit, so the window below needs no real display.
    glfw_SetBackend(&host_);
    ASSERT_EQ(glfwInit(), 1);
    ASSERT_EQ(glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW), 1);
    core_ClearCreatorList();
    core_RegisterCreators();
    core_RegisterCreator(&recCreator_);
    // Files by short names: the animation file keeps a 40-byte frame-set name.
    oldDir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    WriteFrameSet("cards", 3);
    ASSERT_TRUE(scenefiles::WriteBytes(
        "dancer.ani", scenefiles::WriteAni("cards", {{"walk", 30, 0, {0, 1, 2}}, {"jump", 60, 1, {2, 1}}})));
    root_ = new RecTask(&recCreator_, "root", nullptr);
    // The root is made with new and not through CreateChild, so it has to be started by hand.
    root_->Create(0);
  }
  void TearDown() override {
    // TearDown also runs when an ASSERT has ended SetUp early, and then there is no root yet.
    if (root_) {
      root_->Destroy();
      delete root_;
    }
    // Leaves the test's folder before the base fixture tears down, as the files were reached
    // through the working directory.
    std::filesystem::current_path(oldDir_);
    core_ClearCreatorList();
    glfwTerminate();
    // The backend is a member of this fixture, so it is unset before it is destroyed, but only
    // after glfwTerminate.
    glfw_SetBackend(nullptr);
    FontFiles::TearDown();
  }
  zov_cCreatorOf<RecTask> recCreator_{"Rec"};
  RecTask* root_ = nullptr;
  glfw_NullBackend host_;
  std::filesystem::path oldDir_;
};

TEST_F(ScriptPlay, PlayCommandPlaysTheAnimationOfAnAnimatedItem) {
  core_cParam p("Ani=dancer Sync=1");
  auto* dancer = dynamic_cast<zov_c2DItemEx*>(root_->CreateChild("Dancer", "2DItemEx", 1, &p, 1, 0));
  p.Release();
  ASSERT_NE(dancer, nullptr);
  zov_c2DAnimator* animator = dancer->GetAnimator();
  ASSERT_NE(animator, nullptr);
  auto* sprite = dynamic_cast<zov_cFrameSetEx*>(dancer->GetFrameSet());
  ASSERT_NE(sprite, nullptr);
  zov_cTask* other = root_->CreateChild("Other", "Rec", 1, nullptr, 1, 0);
  ASSERT_TRUE(animator->IsStopped()) << "no \"Play\": nothing plays before the script";

  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(scenefiles::WriteScript({{"Dancer", "2DItemEx", "", ""}, {"Other", "Npc", "", ""}}, 0,
                                      {Command(ZOV_SCP_PLAY).U16(0).Text("jump"),
                                       Command(ZOV_SCP_PLAY).U16(1).Text("walk"),
                                       Command(ZOV_SCP_PLAY).U16(0).Text("fly"), Command(ZOV_SCP_HALT)},
                                      &bytes, &error))
      << error;
  auto* s = static_cast<zov_cScript*>(root_->CreateChild("scp", "Script", 1, nullptr, 1, 0));
  ASSERT_TRUE(s->LoadScriptBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), root_));
  ASSERT_EQ(s->GetObject(0)->task, dancer);
  ASSERT_EQ(s->GetObject(1)->task, other);
  // Playing does not make the script wait, so all three play commands run in this one Update.
  s->Update();
  EXPECT_EQ(s->GetCommand(), ZOV_SCP_HALT) << "a missing animation is reported and the script goes on";
  // "jump" (60 frames a second, once, entries 2 and 1) is playing: the
  // missing "fly" changed nothing but the name.
  EXPECT_FALSE(animator->IsStopped());
  // Index 1 is "jump", the second animation in the file. The name below already says "fly", so the
  // name alone does not tell what is playing.
  EXPECT_EQ(animator->GetAnimIndex(), 1);
  EXPECT_STREQ(dancer->GetAnimationName().Text(), "fly");
  EXPECT_STREQ(s->GetObject(0)->params.GetString("Play", ""), "fly");
  EXPECT_STREQ(s->GetObject(1)->params.GetString("Play", ""), "walk");
  // The script notes "Play" in its own record of the object; the default "none" shows that the
  // task's parameters never got the field.
  EXPECT_STREQ(other->GetParams().GetString("Play", "none"), "none") << "a plain task is left alone";
  // "jump" has the entries 2 and 1. The first step moves on to frame 1, and the second finds no
  // further entry, so the animation is done and the sprite keeps frame 1.
  animator->Update();
  EXPECT_EQ(sprite->GetFrame(), 1);
  animator->Update();
  EXPECT_TRUE(dancer->IsAnimationDone());
  EXPECT_EQ(sprite->GetFrame(), 1) << "stopped on its last frame";
}
}  // namespace
