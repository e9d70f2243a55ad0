// Frame-set loading and resource look-up. The largest frame set the game
// has (the data maker's 79 cards on one page) loaded through the frame-set
// manager: its description parsed, its page PNG decoded and handed to the
// renderer (over do-nothing GL entry points: the engine's own cost), then
// released; and get-or-create of a name among 200 resources of a manager.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/framework_files.h"
#include "core/params/param.h"
#include "picture/picture.h"
#include "platform/gl/gl_loader.h"
#include "render/render_internal.h"
#include "render/vadurov.h"
#include "scene/device/draw_device_2d.h"
#include "scene/framesets/frame_set_res.h"
#include "scene/resources/res_registry.h"
#include "scene/textures/gl_texture.h"
#include "tools/datamaker/cards.h"
#include "tools/datamaker/frameset.h"

namespace {

// Global because the renderer and the picture decoder work in these blocks after Prepare has
// returned; neither vector may be resized from then on.
std::vector<uint8_t> g_block, g_pictures;
std::string g_dir;

// Runs the set-up on the first call only and remembers the result, a failure included. The
// benchmark library calls a benchmark function several times while it looks for an iteration
// count, and a second set-up would reassign blocks already in use.
bool Prepare() {
  static bool ready = [] {
    vrClearGLEntryPoints();
    core_ParamPoolInit(4096, 0);
    vadurovParams params = {};
    params.textureHandles = 64;
    params.uvChannels = 2;
    // Fills in memorySize from the counts set above, so it comes before the block is allocated;
    // picGetBufferSize does the same for the pictures below.
    vadurov_GetMemorySize(&params);
    g_block.assign(params.memorySize + 64, 0);
    params.memory = g_block.data();
    vadurov_Init(&params);
    picSettings s = {};
    s.width = s.height = 2048;
    s.bytesPerPixel = 4;
    picGetBufferSize(&s);
    g_pictures.assign(s.bufferSize, 0);
    s.memory = g_pictures.data();
    picInit(&s);
    // The object is not kept here: the next line reaches its device through the static GetDevice,
    // and it lives until the process ends.
    new zov_cResRegistry2D();
    zov_cResRegistry::GetDevice()->MakeManagers2D();
    g_dir = (std::filesystem::temp_directory_path() / "vivar_bench_frame_sets").string();
    std::filesystem::create_directories(g_dir);
    std::string error;
    if (!datamaker::WriteFrameSet(g_dir, "cards", datamaker::CardFrames(), &error)) {
      std::fprintf(stderr, "bench_frame_sets: %s\n", error.c_str());
      return false;
    }
    // The base folder ends in a slash, and the benchmark then asks for "cards.tex" without a
    // folder.
    core_FileSetBaseFolder((g_dir + "/").c_str());
    return true;
  }();
  return ready;
}

void BM_LoadLargestFrameSet(benchmark::State& state) {
  if (!Prepare()) {
    state.SkipWithError("no frame set");
    return;
  }
  // The release that ends a pass gives back the only reference taken here, so the next pass has to
  // load the set again instead of finding it.
  zov_cGfxDevice* device = zov_cResRegistry::GetDevice();
  int frames = 0;
  for (auto _ : state) {
    zov_cFrameSetRes* set = device->GetFrameSetRes("cards.tex", nullptr);
    frames = set->GetSpriteCount();
    // A set can be returned without a usable page, so the page and its texture number are checked
    // too; otherwise a failed load would be timed as a fast one.
    if (!set->GetPage(0, 0) || set->GetPage(0, 0)->GetTextureNumber() < 0) {
      state.SkipWithError("the page did not load");
      set->Release();
      return;
    }
    set->Release();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_LoadLargestFrameSet)->Unit(benchmark::kMillisecond);

// Has nothing to load or unload, so the benchmark times the manager's look-up and reference
// counting alone.
class PlainRes : public zov_cResource {
 public:
  PlainRes(zov_cResourceMgr* m, const char* name, const core_cParam*) : zov_cResource(m, name) {}
  void Unload() override {}
};
class PlainMgr : public zov_cResourceMgr {
 public:
  zov_cResource* GetOrCreate(const char* name, const core_cParam* params) override {
    return GetOrCreateOf<PlainRes>(name, params);
  }
};

void BM_GetOrCreateAmong200(benchmark::State& state) {
  PlainMgr manager;
  std::vector<std::string> names;
  for (int i = 0; i < 200; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Sprites/res%03d.tex", i);
    names.push_back(name);
    manager.GetOrCreate(name, nullptr);  // held, so the releases below never delete
  }
  size_t i = 0;
  for (auto _ : state) {
    zov_cResource* r = manager.GetOrCreate(names[i].c_str(), nullptr);
    benchmark::DoNotOptimize(r);
    manager.Release(r);
    // 37 and 200 share no factor, so the index visits all 200 names before it repeats (0, 37, 74,
    // 111, 148, 185, 22...). The look-up is thus timed over the whole list, not at one lucky place
    // in it.
    i = (i + 37) % names.size();
  }
  state.SetItemsProcessed(state.iterations());
  while (manager.GetList()) manager.Release(manager.GetList());
}
BENCHMARK(BM_GetOrCreateAmong200);

}  // namespace
BENCHMARK_MAIN();
