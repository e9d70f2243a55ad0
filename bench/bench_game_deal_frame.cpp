// One frame of the game screen's deal side in the play (phase 6, the local
// player on turn, nothing changing): the state machine, the texts and the
// table's places; and the same with the items laid out (real 2D items on
// the null window). Reports the heap allocations per frame (goal 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "game/rules/card_codes.h"
#include "game/rules/deal_phases.h"
#include "game/lobby_setup.h"
#include "game/rules/game_setup.h"
#include "game/layout/table_layout.h"
#include "game/lobby_row.h"
#include "game/screen/deal_frame.h"
#include "game/screen/deal_items.h"
#include "game/screen/deal_texts.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "scene/resources/res_registry.h"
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
#include "scene/task/creator.h"
#include "scene/task/factory.h"
#include "scene/task/task.h"

namespace {
// Atomic because operator new may be called from any thread. Only differences between two readings
// mean something, since start-up allocates as well.
std::atomic<long> g_Allocations{0};
// Out of line, so the compiler does not pair malloc and delete itself.
__attribute__((noinline)) void Release(void* p) { std::free(p); }
}  // namespace

// Replaces the global operator new for the whole program, so containers and array new are counted
// too; a direct call of malloc is not. A size of 0 asks for one byte, because malloc(0) may return
// null and would then look like a failure.
void* operator new(size_t size) {
  g_Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }

namespace {

// A constant seed gives every run the same deal, so the figures can be compared.
uint32_t Seed() { return 777; }

// Brings the game to one fixed moment of the play. The seed source is set before the shuffle that
// uses it, and the phase, contract and seats are written after the deal so that they replace what
// it left. Seat 3 has led and its card is the only one in the trick; seat 0 is to play.
void SetUpPlay(VivarDealScreen& s) {
  vivar_ResetGameState();
  vivar_SetDealSeedSource(g_VivarRules, Seed);
  char row[256];
  std::snprintf(row, sizeof row, kLobbySoloRowFormat, "Ace", "0123ab");
  vivar_SetupFromLobbyRow(g_VivarRules, row);
  for (int seat = 0; seat < 4; ++seat)
    std::snprintf(g_SeatNames[seat], sizeof g_SeatNames[seat], "%s", g_VivarGame.seatIds[seat]);
  g_SoloGame = 1;
  g_GameSynced = 1;
  vivar_ShuffleAndDeal(g_VivarRules);
  std::memset(g_VivarGame.trick, VivarTrickEmpty, 4);
  g_VivarGame.phase = VivarPhasePlay;
  g_VivarGame.contract = 2;
  g_VivarGame.taker = 1;
  g_VivarGame.leader = 3;
  g_VivarGame.currentPlayer = 0;
  g_VivarGame.leadSuit = 2;
  g_VivarGame.trick[3] = 20;
  VivarDealScreenInit(s, 0);
  s.table.evalDone = 1;
}

// The screen and the texts are static and outlive one call, so SetUpPlay starts each call from the
// same state.
void BM_DealFramePlay(benchmark::State& state) {
  static VivarDealScreen s;
  static VivarDealTexts texts;
  SetUpPlay(s);
  double now = 10.0;
  VivarCardPlace places[VivarHandPlaces];
  // Read after the set-up, whose own allocations must not count.
  long before = g_Allocations.load();
  for (auto _ : state) {
    // The clock is simulated: 60 passes move it from 10.0 to 11.0 however long they really take.
    now += 1.0 / 60.0;
    VivarDealFrame(s, now, false);
    VivarBuildDealTexts(s, nullptr, nullptr, texts);
    int n = VivarLayoutStripPlaces(g_VivarGame.hands[0], s.strip.stripStart, s.strip.stripSpacing, s.orientation,
                                   cardSelection, false, places);
    for (int seat = 0; seat < 4; ++seat) benchmark::DoNotOptimize(VivarTrickCardPlace(seat, g_LocalSeat, 0));
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(texts.partText[0]);
  }
  // Read before state.counters is touched, as adding an entry there allocates. 600 allocations in
  // 300 passes would be reported as 2 per frame.
  long allocations = g_Allocations.load() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  // The rules object outlives this benchmark, so the fixed seed is taken out of it again.
  vivar_SetDealSeedSource(g_VivarRules, nullptr);
}
BENCHMARK(BM_DealFramePlay);

// A task that does no work of its own: it only serves as the parent of the items made below.
class Root : public zov_cTask {
 public:
  Root(zov_cCreator* c, const char* n, const core_cParam* p) : zov_cTask(c, n, p) {}
  int Update() override { return 0; }
  bool Create(int restart) override { return MarkStarted(restart); }
  void Stop() override { zov_cTask::Stop(); }
};

// Builds a whole scene and takes it down again in each call, because the library may call the
// function more than once. The back end is set before glfwInit, and the creators are registered
// before CreateChild asks for types by name.
void BM_DealUpdateWithItems(benchmark::State& state) {
  core_ParamPoolInit(2000, 0);
  auto* registry = new zov_cResRegistry2D();
  static glfw_NullBackend host;
  glfw_SetBackend(&host);
  glfwInit();
  glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW);
  core_ClearCreatorList();
  core_RegisterCreators();
  auto* scene = new zov_c2DScene();
  core_SetCurrentScene(scene);
  static zov_cCreatorOf<Root> rootCreator("BenchRoot");
  auto* root = new Root(&rootCreator, "root", nullptr);
  static VivarDealItems items;
  // All children share the name "i": they are reached through the pointers kept in items, not by
  // name.
  auto make = [&](const char* type) { return root->CreateChild("i", type, 1, nullptr, 1, 0); };
  for (auto& i : items.handItems) i = make("2DItemEx");
  for (auto& i : items.chienItems) i = make("2DItemEx");
  for (auto& i : items.trickItems) i = make("2DItemEx");
  for (auto& i : items.playerInfos) i = make("2DNode");
  for (auto& i : items.playerScores) i = make("2DNode");
  for (auto& i : items.seatMarkers) i = make("2DNode");
  for (auto& i : items.buttons) i = make("2DNode");
  items.star = make("2DNode");
  items.startIcon = make("2DNode");
  static VivarDealScreen s;
  static VivarDealTexts texts;
  static VivarShownTexts shown;
  SetUpPlay(s);
  double now = 10.0;
  // One update outside the timing does the first-time work, such as setting the texts, so the loop
  // measures only frames in which nothing changes.
  VivarDealUpdate(s, items, shown, texts, now, false, nullptr, nullptr);
  long before = g_Allocations.load();
  for (auto _ : state) {
    now += 1.0 / 60.0;
    benchmark::DoNotOptimize(VivarDealUpdate(s, items, shown, texts, now, false, nullptr, nullptr));
  }
  long allocations = g_Allocations.load() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  // A plain total, not divided by the passes as the figure above is.
  state.counters["texts_set"] = static_cast<double>(shown.changes);
  // Goes down in reverse order: the items before their scene, the scene no longer current before
  // it is deleted, the back end unset only after glfwTerminate, and the device before the registry
  // it is reached through.
  root->Destroy();
  delete root;
  core_SetCurrentScene(nullptr);
  delete scene;
  core_ClearCreatorList();
  glfwTerminate();
  glfw_SetBackend(nullptr);
  delete zov_cResRegistry::GetDevice();
  delete registry;
  vivar_SetDealSeedSource(g_VivarRules, nullptr);
}
BENCHMARK(BM_DealUpdateWithItems);

}  // namespace

BENCHMARK_MAIN();
