// Animation and script costs: one update of 1,000 standard animators (each
// on a looping 30-frames-a-second animation of 24 frames, every new frame
// reported to its parent item), and a compiled script of 10,000 commands
// (placing, showing and setting parameters of 16 bound items, with no
// waits) loaded, checked and run to its end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/params/param.h"
#include "scene/animators/animator_std.h"
#include "scene/device/draw_device_2d.h"
#include "scene/resources/res_registry.h"
#include "scene/script/script.h"
#include "scene/task/creator.h"
#include "tools/scenefiles/scene_file_writers.h"

namespace {

// A task that takes the animators' frame reports.
class Item : public zov_cTask {
 public:
  Item(zov_cCreator* creator, const char* name, const core_cParam* params) : zov_cTask(creator, name, params) {}
  int Update() override { return 0; }
  bool Create(int restart) override { return MarkStarted(restart); }
  void Stop() override {}
  // Adds up the message code and first word instead of counting calls, so frames is a running sum
  // that may wrap.
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord, zov_MsgWord) override {
    frames += static_cast<uint32_t>(code + a);
    return 1;
  }
  uint32_t frames = 0;
};

zov_cCreatorOf<Item> g_itemCreator("BenchItem");
zov_cCreatorOf<zov_c2DAnimatorStd> g_animatorCreator("2DAnimatorStd");

// Each benchmark declares its World first, so it is destroyed after the local tasks and creators.
// The registry is made before its static getter is used to reach the device, and the device is
// deleted while the registry still exists.
struct World {
  World() {
    core_ParamPoolInit(200000, 1);
    registry = new zov_cResRegistry2D();
    zov_cResRegistry::GetDevice()->MakeBaseManagers();
  }
  ~World() {
    delete zov_cResRegistry::GetDevice();
    delete registry;
  }
  zov_cResRegistry* registry;
};

void BM_OneUpdateOf1000Animators(benchmark::State& state) {
  World world;
  scenefiles::AniRecord walk;
  walk.name = "walk";
  walk.framesPerSecond = 30;
  for (int i = 0; i < 24; ++i) walk.frames.push_back(static_cast<int16_t>(i));
  std::vector<uint8_t> bytes = scenefiles::WriteAni("bench", {walk});
  const char* path = "/tmp/bench_scene_animation.ani";
  FILE* f = std::fopen(path, "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);

  Item parent(&g_itemCreator, "parent", nullptr);
  std::vector<zov_c2DAnimatorStd*> animators;
  // Ani= is the path above without its .ani ending and Play= is the record's name, so each pair
  // must change together.
  core_cParam params("Ani=/tmp/bench_scene_animation Play=walk ExtFS=1");
  for (int i = 0; i < 1000; ++i) {
    auto* a = static_cast<zov_c2DAnimatorStd*>(g_animatorCreator.Create("a", &params));
    parent.Attach(a, 1);
    a->Create(0);
    // Spread over the animation, as animators started at different times.
    for (int k = 0; k < i % 48; ++k) a->Update();
    animators.push_back(a);
  }
  // All the animators are made from the same parameters, so the first stands for the rest. After
  // an error the timed loop is not entered, but the cleanup below still runs.
  if (!animators[0]->GetTable().IsOpen() || animators[0]->IsStopped()) state.SkipWithError("no animation loaded");
  for (auto _ : state)
    for (zov_c2DAnimatorStd* a : animators) a->Update();
  if (parent.frames == 0) state.SkipWithError("no frame was shown");
  benchmark::DoNotOptimize(parent.frames);
  state.SetItemsProcessed(state.iterations() * 1000);
  // Each animator is detached before it is deleted, so that parent is not left with a freed child.
  // The parameters are released only after the animators made from them are gone.
  for (zov_c2DAnimatorStd* a : animators) {
    a->Stop();
    parent.Detach(a);
    delete a;
  }
  params.Release();
  std::remove(path);
}
BENCHMARK(BM_OneUpdateOf1000Animators);

void BM_ScriptOf10000Commands(benchmark::State& state) {
  World world;
  zov_cCreatorOf<zov_cScript> scriptCreator("Script");
  Item root(&g_itemCreator, "root", nullptr);
  std::vector<Item*> items;
  std::vector<scenefiles::ScriptObject> objects;
  for (int i = 0; i < 16; ++i) {
    std::string name = "item" + std::to_string(i);
    items.push_back(new Item(&g_itemCreator, name.c_str(), nullptr));
    root.Attach(items.back(), 1);
    // Pushed in the same order as the items, so object index 5 in a command means "item5".
    objects.push_back({name, "Npc", "", "ScpKey=k" + std::to_string(i)});
  }
  std::vector<scenefiles::Command> top;
  for (int i = 0; i < 10000; ++i) {
    const uint16_t object = static_cast<uint16_t>(i % 16);
    // As 4 divides 16, an object meets one kind of command: 0, 4, 8 and 12 are placed, 1, 5, 9 and
    // 13 get visibility, 2, 6, 10 and 14 get parameters, and no command names the rest.
    switch (i % 4) {
      case 0:
        top.push_back(scenefiles::Command(ZOV_SCP_PLACE).U16(object).Text("Docks").U16(i % 300).U16(i % 200));
        break;
      case 1:
        // i is odd here, so the flag is 1 each time.
        top.push_back(scenefiles::Command(ZOV_SCP_VISIBLE).U16(object).U8(i & 1));
        break;
      case 2:
        // Objects 2 and 6 always get "cross", 10 and 14 always "calm", since i & 8 depends only on
        // i % 16.
        top.push_back(scenefiles::Command(ZOV_SCP_SET_PARAM).U16(object).Text("Mood").Text(i & 8 ? "calm" : "cross"));
        break;
      default:
        // The inner command is nested, so top still holds 10,000 entries and the 2,500 inner ones
        // are left out of the items figure.
        top.push_back(scenefiles::Command(ZOV_SCP_NOP).Add(scenefiles::Command(ZOV_SCP_NOP24)));
        break;
    }
  }
  std::vector<uint8_t> bytes;
  std::string error;
  if (!scenefiles::WriteScript(objects, 0, top, &bytes, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    // A new script is made for each pass, so creation, loading, stopping and deletion are timed
    // along with the run.
    auto* s = static_cast<zov_cScript*>(scriptCreator.Create("bench", nullptr));
    s->LoadScriptBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    s->SetTarget(&root);
    // With no waits in the script, a single Update has to reach the end, which the next line
    // checks.
    s->Update();
    if (!s->IsFinished()) state.SkipWithError("the script did not run to its end");
    s->Stop();
    delete s;
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  for (Item* i : items) {
    root.Detach(i);
    delete i;
  }
}
BENCHMARK(BM_ScriptOf10000Commands);

}  // namespace

BENCHMARK_MAIN();
