// One frame of a screen through the scene and the drawing device: 300
// sprites (64 x 96 units, two textures each) and 500 letters (16 x 24
// units, one texture) under the game's viewport camera (target 3072 x 4096
// on a 768 x 1024 view), timed from the layers' tree update (DrawLayers)
// through the device's frame (BeginFrame: display, view, camera, scene
// walk, draw lists, sprite strips). First over do-nothing GL entry points
// (the engine's own CPU time), then on Mesa in a real window (run under
// xvfb-run -a -s "-screen 0 1280x1200x24"; skipped without a display).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "core/params/param.h"
#include "core/params/profile.h"
#include "platform/gl/gl_loader.h"
#include "platform/gl/gl_table.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/x11/x11_backend.h"
#include "render/render_internal.h"
#include "render/vadurov.h"
#include "scene/camera/camera.h"
#include "scene/device/draw_device_2d.h"
#include "scene/device/display_device.h"
#include "scene/objects/draw_packet.h"
#include "scene/primitives/movable_2d.h"
#include "scene/resources/res_registry.h"
#include "scene/scenes/scene_2d.h"
#include "scene/device/view_2d.h"

namespace {

// A sprite with a fixed record, as a frame-set sprite hands the device.
class BenchSprite : public zov_c2DMovable {
 public:
  BenchSprite(int w, int h, int textures) {
    record = {};
    record.width = static_cast<int16_t>(w);
    record.height = static_cast<int16_t>(h);
    record.u1 = record.v1 = 1.0f;
    record.textures[0] = 0;
    record.textures[1] = textures > 1 ? 1 : -1;
    record.hotspotX = w / 2;
    record.hotspotY = h / 2;
    for (auto& c : record.colours) c[0] = c[1] = c[2] = 1.0f;
    SetBounds(-w / 2.0f, -h / 2.0f, w / 2.0f, h / 2.0f);
  }
  bool Draw(zov_cDrawPacket* packet) override {
    packet->m_Kind = ZOV_KIND_SPRITE;
    packet->m_Object = this;
    packet->m_Sprite = &record;
    return true;
  }
  zov_cSpriteDraw record;
};

struct World {
  std::vector<uint8_t> block;
  zov_cResRegistry* registry = nullptr;
  zov_c2DScene* scene = nullptr;
  zov_c2DView* view = nullptr;
  std::vector<std::unique_ptr<BenchSprite>> sprites;

  // The renderer, the registry, the scene with its camera and the items;
  // display: the device's main display, or one made here without a window.
  void Build(bool window) {
    vadurovParams params = {};
    params.textureHandles = 16;
    params.uvChannels = 2;
    vadurov_GetMemorySize(&params);
    block.assign(params.memorySize + 64, 0);
    params.memory = block.data();
    vadurov_Init(&params);
    core_ParamPoolInit(2000, 0);
    registry = new zov_cResRegistry2D();
    zov_c2DDrawDevice* device = zov_cResRegistry::GetDevice();
    zov_cDisplayDevice* display = nullptr;
    if (window) {
      g_Profile.m_Width = 768;
      g_Profile.m_Height = 1024;
      std::fflush(stdout);
      int saved = dup(1), null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      display = registry->InitDevice(nullptr);
      std::fflush(stdout);
      dup2(saved, 1);
      close(saved);
      close(null);
    } else {
      auto* d = new zov_c2DDisplay();
      d->SetSize(768, 1024);
      device->RegisterDisplay(d, 1);
      display = d;
    }
    scene = static_cast<zov_c2DScene*>(registry->CreateLayer(1));
    view = display->AddView(nullptr, 0, 0, 0, 768, 1024, 0);
    zov_cCamera* camera = scene->CreateCamera(0);
    camera->SetSize(3072, 4096);
    view->SetEntry(camera, 0);
    view->SetClearColor(0.0f, 0.25f, 0.125f);
    for (int i = 0; i < 800; ++i) {
      const bool letter = i >= 300;
      sprites.push_back(std::make_unique<BenchSprite>(letter ? 16 : 64, letter ? 24 : 96, letter ? 1 : 2));
      const float x = letter ? -1400.0f + (i - 300) % 50 * 56.0f : -1400.0f + i % 20 * 140.0f;
      const float y = letter ? 200.0f + (i - 300) / 50 * 150.0f : -1900.0f + i / 20 * 100.0f;
      zov_cRenderItem* item = scene->CreateLayer(x, y, 0, 1.0f, 1.0f);
      item->SetDevice(sprites.back().get());
      item->SetVisible(true);
      item->SetDrawable(true);
      scene->GetRootNode()->AddChild(item);
    }
  }
  void Frame() {
    zov_cResRegistry::DrawLayers();
    zov_cResRegistry::BeginFrame();
  }
};

void NoUnit(GLenum) {}
void NoMultiTexCoord(GLenum, GLfloat, GLfloat) {}

void BM_SceneFrameEngineOnly(benchmark::State& state) {
  vrClearGLEntryPoints();
  static World world;
  if (!world.registry) world.Build(false);
  vrGLExt.glActiveTextureARB = reinterpret_cast<vrGLProc>(NoUnit);
  vrGLExt.glClientActiveTextureARB = reinterpret_cast<vrGLProc>(NoUnit);
  vrGLExt.glMultiTexCoord2fARB = reinterpret_cast<vrGLProc>(NoMultiTexCoord);
  g_vadurov.pathLevel = 1;
  g_vadurov.caps.wordA |= 2u << VADUROV_CAPS_A_UNITS_SHIFT;
  world.Frame();
  if (zov_cResRegistry::GetDevice()->GetSpriteCount() != 800) {
    state.SkipWithError("not every sprite was drawn");
    return;
  }
  for (auto _ : state) world.Frame();
  state.SetItemsProcessed(state.iterations() * 800);
}
BENCHMARK(BM_SceneFrameEngineOnly)->Unit(benchmark::kMicrosecond);

void BM_SceneFrameMesa(benchmark::State& state) {
  static World world;
  static bool opened = false;
  if (!opened) {
    glfw_SetBackend(glfw_X11Backend());
    if (!glfwInit()) {
      state.SkipWithError("no display");
      return;
    }
    world.Build(true);
    opened = true;
  }
  world.Frame();
  if (zov_cResRegistry::GetDevice()->GetSpriteCount() != 800) {
    state.SkipWithError("not every sprite was drawn");
    return;
  }
  for (auto _ : state) {
    world.Frame();
    vrGL.glFinish();
  }
  state.SetItemsProcessed(state.iterations() * 800);
}
BENCHMARK(BM_SceneFrameMesa)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
