// The draw tree's per-frame costs: the lazy world update of a tree of 1,000
// render items (one leaf changed, every node changed), and collecting 2,000
// drawable items into the draw lists with their sorted insertion (the lists
// are singly linked; an index by key takes each insertion straight to its
// place for priorities below 1,024, larger ones walk on from there): random
// priorities 0 to 63, rising priorities 0 to 1,000, one priority for all,
// and rising priorities past the index (2,001 to 4,000: a walk per item).
#include <benchmark/benchmark.h>

#include <vector>

#include "scene/camera/camera.h"
#include "scene/items/render_item.h"
#include "scene/resources/res_registry.h"
#include "core/framework/frame_figures.h"
#include "core/text/engine_string.h"
#include "core/util/link.h"
#include "scene/nodes/updater.h"
#include "scene/objects/box2d.h"
#include "scene/objects/scene_object.h"
#include "scene/primitives/movable_2d.h"
#include "scene/device/draw_device_2d.h"
#include "scene/device/display_device.h"
#include "scene/scenes/scene_2d.h"
#include "scene/scenes/scene_3d.h"
#include "scene/device/view_2d.h"

namespace {

struct Tree {
  explicit Tree(int count) {
    registry = new zov_cResRegistry2D();
    scene = new zov_c2DScene();
    nodes.push_back(scene->GetRootNode());
    // A complete ten-way tree: node i hangs under node (i - 1) / 10.
    for (int i = 1; i < count; ++i) {
      zov_cRenderItem* n = scene->CreateLayer(static_cast<float>(i % 17), 0, 0, 1, 1);
      nodes[(i - 1) / 10]->AddChild(n);
      nodes.push_back(n);
    }
    scene->Prepare();
  }
  ~Tree() {
    delete scene;
    delete zov_cResRegistry::GetDevice();
    delete registry;
  }
  zov_cResRegistry* registry;
  zov_c2DScene* scene;
  std::vector<zov_cRenderItem*> nodes;
};

void BM_WorldUpdateOneLeafChanged(benchmark::State& state) {
  Tree tree(1000);
  zov_cRenderItem* leaf = tree.nodes.back();
  float x = 0;
  for (auto _ : state) {
    leaf->SetPosX(x += 1.0f);
    tree.scene->Prepare();
  }
  benchmark::DoNotOptimize(leaf->GetWorldX());
}
BENCHMARK(BM_WorldUpdateOneLeafChanged);

void BM_WorldUpdateAllChanged(benchmark::State& state) {
  Tree tree(1000);
  float x = 0;
  for (auto _ : state) {
    x += 1.0f;
    for (zov_cRenderItem* n : tree.nodes) n->SetPosX(x);
    tree.scene->Prepare();
  }
  benchmark::DoNotOptimize(tree.nodes.back()->GetWorldX());
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_WorldUpdateAllChanged);

enum PrioOrder { kRandom, kRising, kSame, kRisingLarge };

// 2,000 drawable items under the root, all inside the camera's rectangle,
// collected and sorted into list 0 each frame, then the lists emptied.
void BM_Collect2000(benchmark::State& state) {
  const PrioOrder order = static_cast<PrioOrder>(state.range(0));
  Tree tree(1);
  zov_c2DMovable sprite;
  sprite.SetBounds(-8, -8, 8, 8);
  zov_cRenderItem* root = tree.scene->GetRootNode();
  uint32_t seed = 12345;
  for (int i = 0; i < 2000; ++i) {
    zov_cRenderItem* n = tree.scene->CreateLayer(static_cast<float>(i % 200 - 100), static_cast<float>(i % 150 - 75),
                                                 0, 1, 1);
    n->SetDevice(&sprite);
    seed = seed * 1103515245u + 12345u;
    // Children are collected newest first: a falling index gives rising
    // priorities in collection order.
    const int32_t rising = 2000 - i;
    n->SetPrio(order == kRandom         ? static_cast<int32_t>((seed >> 16) % 64)
               : order == kRising       ? rising / 2
               : order == kRisingLarge  ? 2000 + rising
                                        : 7);
    root->AddChild(n);
  }
  tree.scene->Prepare();
  zov_cCamera camera(tree.scene, 0);
  zov_c3DArray& lists = tree.scene->GetLists();
  uint32_t frame = 0;
  for (auto _ : state) {
    lists.Clear();
    root->Collect(&camera, &lists, ++frame);
  }
  size_t listed = 0;
  for (core_cLink* n = lists.Head(0); n; n = n->m_Next) ++listed;
  if (listed != 2000 || lists.GetSkipped() != 0) state.SkipWithError("items lost");
  lists.Clear();
  state.SetItemsProcessed(state.iterations() * 2000);
  state.counters["blocks"] = zov_cResRegistry::GetListNodeBlockCount();
}
BENCHMARK(BM_Collect2000)->Arg(kRandom)->Arg(kRising)->Arg(kSame)->Arg(kRisingLarge)->ArgName("order");

}  // namespace

BENCHMARK_MAIN();
