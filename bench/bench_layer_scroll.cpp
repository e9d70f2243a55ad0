// Tiled-layer frames on Mesa: a 768 x 1024 window over a map of 64 x 64
// clusters (4,096 x 4,096 pixels, tiles of 16, clusters of 4 x 4 tiles,
// 32 VRAM clusters on pages of 256) made by the level writer. One frame is
// the visibility update (locks and releases, decompression and mesh builds
// of the clusters entering, VRAM uploads) and the device's layer walk (one
// mesh draw per cluster in view), then glFinish.
//   ScrollFrame: the view moves 8 pixels right a frame (a new column of 17
//   clusters every 8 frames; back to the left edge at the end of the map).
//   ScrollVisibilityOnly: the scroll's visibility updates without drawing.
//   JumpFrame: the view jumps between four far corners in turn, so every
//   cluster in view is locked, decompressed and meshed again (256 places
//   for about 830 clusters: places are evicted).
// Needs a display (run under xvfb-run -a); skipped without one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/params/param.h"
#include "core/params/param_file.h"
#include "core/params/profile.h"
#include "picture/picture.h"
#include "platform/gl/gl_table.h"
#include "platform/window/glfw.h"
#include "platform/x11/x11_backend.h"
#include "render/vadurov.h"
#include "scene/device/draw_device_2d.h"
#include "scene/layers/layer_clusters.h"
#include "scene/layers/layer_item.h"
#include "scene/resources/res_registry.h"
#include "tools/layerfile/layer_writer.h"

namespace {

const int kWidth = 768, kHeight = 1024, kMap = 4096;

struct World {
  std::vector<uint8_t> block, pictures;
  zov_cResRegistry* registry = nullptr;
  std::unique_ptr<core_cParamFile> boo;
  std::unique_ptr<zov_c2DLayerItem> item;
  bool ready = false;
};

World* Start() {
  static World* world = [] {
    World* w = new World();
    glfw_SetBackend(glfw_X11Backend());
    if (!glfwInit()) return w;
    vadurovParams params = {};
    params.textureHandles = 64;
    params.uvChannels = 2;
    params.displayLists2D = 1024;
    vadurov_GetMemorySize(&params);
    params.memorySize += 8u << 20;
    w->block.assign(params.memorySize + 32, 0);
    params.memory = w->block.data();
    vadurov_Init(&params);
    picSettings s = {};
    s.width = s.height = 1024;
    s.bytesPerPixel = 4;
    picGetBufferSize(&s);
    w->pictures.assign(s.bufferSize, 0);
    s.memory = w->pictures.data();
    picInit(&s);
    core_ParamPoolInit(4000, 0);
    g_Profile.m_Width = kWidth;
    g_Profile.m_Height = kHeight;
    w->registry = new zov_cResRegistry2D();
    if (!w->registry->InitDevice(nullptr)) return w;
    const std::string base = "/tmp/vivar_bench_layer";
    std::string error;
    if (!layerwriter::WriteLevel(layerwriter::PatternLevel(64, 64, 32), base, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return w;
    }
    w->boo.reset(new core_cParamFile());
    if (!w->boo->Load(core_cString((base + ".boo").c_str()), 0)) return w;
    core_cParam p;
    p.SetField("GfxFile", base.c_str()).SetField("ClusterFile", base.c_str());
    p.SetField("TextureWidth", "256").SetField("TextureHeight", "256");
    p.SetField("MaxVRamClusters", "64").SetField("MaxLayerClusters", "256");
    p.SetHandle("FromBoo", w->boo->GetRoot()->GetFirstChild());
    w->item.reset(new zov_c2DLayerItem("bench", nullptr, &p));
    w->ready = w->item->GetLayerClusters() != nullptr;
    return w;
  }();
  return world;
}

void Frame(World* w, float x, float y) {
  zov_c2DDrawDevice* device = zov_cResRegistry::GetDevice();
  vadurov_SetViewport(0, 0, kWidth, kHeight);
  vadurov_Clear(3);
  vadurov_DisableState(ZOV_STATE_DEPTH_TEST);
  const float ortho[16] = {2.0f / kWidth, 0, 0, 0, 0, -2.0f / kHeight, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  device->SetProjection(ortho);
  device->SetViewMatrix(identity);
  const float affine[6] = {1, 0, 0, 1, -x, -y};
  device->SetModelTransform(affine);
  w->item->UpdateVisible(x, y, x + kWidth, y + kHeight);
  device->DrawLayer(w->item.get(), 1.0f, 0, 0);
  vrGL.glFinish();
}

// The visibility update alone (no drawing): what the frame costs the CPU
// before GL.
void Visibility(World* w, float x, float y) { w->item->UpdateVisible(x, y, x + kWidth, y + kHeight); }

void Report(benchmark::State& state, World* w, uint32_t locks, uint32_t builds) {
  const double frames = static_cast<double>(state.iterations());
  state.counters["locks/frame"] = (w->item->GetLockCount() - locks) / frames;
  state.counters["meshes/frame"] = (w->item->GetLayerClusters()->GetMeshBuildCount() - builds) / frames;
}

void BM_ScrollFrame(benchmark::State& state) {
  World* w = Start();
  if (!w->ready) {
    state.SkipWithError("no display or level");
    return;
  }
  float x = 0;
  Frame(w, x, 512);
  const uint32_t locks = w->item->GetLockCount();
  const uint32_t builds = w->item->GetLayerClusters()->GetMeshBuildCount();
  for (auto _ : state) {
    x += 8;
    if (x + kWidth > kMap) x = 0;
    Frame(w, x, 512);
  }
  Report(state, w, locks, builds);
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_JumpFrame(benchmark::State& state) {
  World* w = Start();
  if (!w->ready) {
    state.SkipWithError("no display or level");
    return;
  }
  const uint32_t locks = w->item->GetLockCount();
  const uint32_t builds = w->item->GetLayerClusters()->GetMeshBuildCount();
  // Four corners in turn: more clusters than places, so each jump evicts.
  static const float kCorners[4][2] = {{0, 0}, {3000, 0}, {3000, 3000}, {0, 3000}};
  int corner = 0;
  for (auto _ : state) {
    corner = (corner + 1) % 4;
    Frame(w, kCorners[corner][0], kCorners[corner][1]);
  }
  Report(state, w, locks, builds);
}
BENCHMARK(BM_JumpFrame)->Unit(benchmark::kMicrosecond);

void BM_ScrollVisibilityOnly(benchmark::State& state) {
  World* w = Start();
  if (!w->ready) {
    state.SkipWithError("no display or level");
    return;
  }
  float x = 0;
  Visibility(w, x, 512);
  const uint32_t locks = w->item->GetLockCount();
  const uint32_t builds = w->item->GetLayerClusters()->GetMeshBuildCount();
  for (auto _ : state) {
    x += 8;
    if (x + kWidth > kMap) x = 0;
    Visibility(w, x, 512);
  }
  Report(state, w, locks, builds);
}
BENCHMARK(BM_ScrollVisibilityOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
