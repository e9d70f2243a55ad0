// Texture upload rates on the GL at hand (Mesa under Xvfb when there is no
// display): vadurov_CreateTexture of 256 x 256 and 1024 x 1024 32-bit
// pictures, opaque (stored S3TC when the driver has it) and with alpha
// (GL_RGBA), and vadurov_LoadTexture of a 1024 x 1024 PNG (load plus upload).
// Bytes processed are the caller's picture bytes (the PNG: its pixels).
// Run: xvfb-run -a build/bench/bench_texture_upload
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "picture/picture.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/x11/x11_backend.h"
#include "render/vadurov.h"

namespace {
bool g_ready = false;
std::vector<uint8_t> g_block, g_pictures;

bool Ready() {
  if (g_ready) return true;
  glfw_SetBackend(glfw_X11Backend());
  if (!glfwInit()) return false;
  vadurovParams params = {};
  params.textureHandles = 16;
  params.uvChannels = 2;
  vadurov_GetMemorySize(&params);
  g_block.assign(params.memorySize + 32, 0);
  params.memory = g_block.data();
  vadurov_Init(&params);
  picSettings s = {};
  s.width = s.height = 1024;
  s.bytesPerPixel = 4;
  picGetBufferSize(&s);
  g_pictures.assign(s.bufferSize, 0);
  s.memory = g_pictures.data();
  picInit(&s);
  std::fflush(stdout);
  g_ready = vadurov_SetScreen(320, 240, 24, 0, 0) == 1;
  return g_ready;
}

// One picture made and released per iteration.
void Create(benchmark::State& state, int side, uint32_t alpha) {
  if (!Ready()) {
    state.SkipWithError("no GL window");
    return;
  }
  std::vector<uint32_t> pixels(size_t(side) * side);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = alpha | (uint32_t(i * 2654435761u) & 0x00FEFEFEu);
  for (auto _ : state) {
    int n = vadurov_CreateTexture(pixels.data(), side, side, 8, "bench", 1, 1, 0, 0, 0, 1, nullptr, 0);
    if (n < 0) {
      state.SkipWithError("creation failed");
      return;
    }
    glfwSwapBuffers();  // lets the driver finish the upload inside the timing
    vadurov_ReleaseTexture(n);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * side * side * 4);
}

void BM_Create256Rgba(benchmark::State& s) { Create(s, 256, 0x80000000u); }
void BM_Create1024Rgba(benchmark::State& s) { Create(s, 1024, 0x80000000u); }
void BM_Create256Opaque(benchmark::State& s) { Create(s, 256, 0); }
void BM_Create1024Opaque(benchmark::State& s) { Create(s, 1024, 0); }

void BM_LoadPng1024(benchmark::State& state) {
  if (!Ready()) {
    state.SkipWithError("no GL window");
    return;
  }
  const std::string path = std::string(VIVAR_SOURCE_DIR) + "/tests/picture/fixtures/bench1024.png";
  for (auto _ : state) {
    int n = vadurov_LoadTexture(path.c_str(), 1, 1, 0, 0, 0, 0);
    if (n < 0) {
      state.SkipWithError("load failed");
      return;
    }
    glfwSwapBuffers();
    vadurov_ReleaseTexture(n);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 1024 * 1024 * 4);
}

BENCHMARK(BM_Create256Rgba)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Create1024Rgba)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Create256Opaque)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Create1024Opaque)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPng1024)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
