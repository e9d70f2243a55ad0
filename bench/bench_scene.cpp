// The scene framework's per-frame costs: one frame of a tree of 1,000 tasks
// (a pointer message dispatched from the input listener down the whole tree,
// then the tree update), and finding a creator by type name among 60.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/framework/framework_input.h"
#include "core/params/param.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "scene/device/draw_device_2d.h"
#include "scene/resources/res_registry.h"
#include "scene/task/creator.h"
#include "scene/task/factory.h"
#include "scene/task/input_dispatch.h"
#include "scene/task/task.h"

namespace {

// An item that counts its updates and pointer messages and lets every
// message go on to its children.
class Item : public zov_cTask {
 public:
  using zov_cTask::zov_cTask;
  int Update() override {
    ++updates;
    return 0;
  }
  bool Create(int restart) override { return MarkStarted(restart); }
  void Stop() override { zov_cTask::Stop(); }
  int OnPointerHeld(int32_t x, int32_t) override {
    pointer += x;
    return 0;
  }
  static long updates;
  static long pointer;
};
long Item::updates = 0;
long Item::pointer = 0;

zov_cCreatorOf<Item> g_itemCreator("Item");

struct World {
  World() {
    core_ParamPoolInit(4000, 0);
    registry = new zov_cResRegistry2D();
    glfw_SetBackend(&host);
    glfwInit();
    glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW);
    core_ClearCreatorList();
    core_RegisterCreator(&g_itemCreator);
  }
  ~World() {
    core_ClearListeners();
    core_ClearCreatorList();
    core_SetRootTask(nullptr);
    glfwTerminate();
    glfw_SetBackend(nullptr);
    delete zov_cResRegistry::GetDevice();
    delete registry;
  }
  glfw_NullBackend host;
  zov_cResRegistry* registry;
};

// Root, 10 screens, 10 panels each, 9 items per panel: 1 + 10 + 100 + 900
// = 1,011 tasks, close to a thousand.
void BM_FrameOf1000Tasks(benchmark::State& state) {
  World world;
  Item* root = new Item(&g_itemCreator, "Root", nullptr);
  root->Create(0);
  int count = 1;
  for (int s = 0; s < 10; ++s) {
    zov_cTask* screen = root->CreateChild("screen", "Item", 1, nullptr, 1, 0);
    ++count;
    for (int p = 0; p < 10; ++p) {
      zov_cTask* panel = screen->CreateChild("panel", "Item", 1, nullptr, 1, 0);
      ++count;
      for (int i = 0; i < 9; ++i, ++count) panel->CreateChild("item", "Item", 1, nullptr, 1, 0);
    }
  }
  core_SetRootTask(root);
  core_AddInputListener(root);
  InputDeviceState& rec = g_InputDevices[0];
  rec = InputDeviceState{};
  rec.sampled = rec.current = rec.previous = 0x200;  // the pointer held: message 6
  rec.x = 1;
  Item::updates = Item::pointer = 0;
  for (auto _ : state) core_DispatchInput();
  if (Item::updates != count * static_cast<long>(state.iterations()) || Item::pointer != Item::updates)
    state.SkipWithError("not every task was updated and reached");
  state.counters["tasks"] = count;
  state.SetItemsProcessed(state.iterations() * count);
  root->Destroy();
  delete root;
}
BENCHMARK(BM_FrameOf1000Tasks);

// 60 creators; the one looked for is the first registered (the last met),
// one in the middle, or an unknown name (the whole list).
void BM_CreatorLookupAmong60(benchmark::State& state) {
  World world;
  core_ClearCreatorList();
  std::vector<std::string> names;
  std::vector<zov_cCreatorOf<Item>*> creators;
  for (int i = 0; i < 60; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Vivar%sWidget%02d", i % 2 ? "Menu" : "Game", i);
    names.push_back(name);
  }
  for (const std::string& n : names) {
    creators.push_back(new zov_cCreatorOf<Item>(n.c_str()));
    core_RegisterCreator(creators.back());
  }
  const char* wanted[] = {names[0].c_str(), names[30].c_str(), "VivarMenuWidgetXX"};
  const char* target = wanted[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(core_CreatorFind(target));
  core_ClearCreatorList();
  for (auto* c : creators) delete c;
}
BENCHMARK(BM_CreatorLookupAmong60)->Arg(0)->Arg(1)->Arg(2)->ArgName("first_middle_unknown");

}  // namespace

BENCHMARK_MAIN();
