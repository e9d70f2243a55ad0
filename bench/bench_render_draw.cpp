// The renderer's drawing costs. One frame of 500 textured two-unit quads
// through the immediate calls (frame begin, per quad a bind of two textures
// and a strip of four corners with colour and both units' coordinates),
// first over do-nothing GL entry points (the engine's own cost), then on
// Mesa; and one 4,096-vertex packed mesh drawn at path levels 0, 1 and 4 on
// Mesa. The Mesa cases need a display (run under xvfb-run -a) and are
// skipped without one.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "platform/gl/gl_loader.h"
#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/x11/x11_backend.h"
#include "render/draw/draw_tables.h"
#include "render/texture/texture.h"
#include "render/render_internal.h"
#include "render/texture/texture_record.h"
#include "render/vadurov.h"

namespace {

std::vector<uint8_t> g_block;

void StartRenderer() {
  vadurovParams params = {};
  params.textureHandles = 16;
  params.uvChannels = 2;
  params.displayLists2D = 4;
  vadurov_GetMemorySize(&params);
  g_block.assign(params.memorySize + 64, 0);
  params.memory = g_block.data();
  vadurov_Init(&params);
}

void QuadFrame() {
  vadurov_BeginFrame(0);
  for (int q = 0; q < 500; ++q) {
    vadurov_BindTexture(0, 0, 0);
    vadurov_BindTexture(1, 1, 0);
    float x = static_cast<float>((q % 25) * 24), y = static_cast<float>((q / 25) * 20);
    vadurov_Begin(3, nullptr);
    for (int i = 0; i < 4; ++i) {
      float s = i & 1 ? 1.0f : 0.0f, t = i & 2 ? 1.0f : 0.0f;
      vadurov_Color4f(1.0f, 1.0f, 0.5f, 0.25f);
      vadurov_TexCoord2f(0, s, t);
      vadurov_TexCoord2f(1, s, t);
      vadurov_Vertex3f(x + 20 * s, y + 16 * t, 0);
    }
    vadurov_End();
  }
  vadurov_EndFrame();
}

// Do-nothing extension entry points beside the core stubs.
void NoUnit(GLenum) {}
void NoMultiTexCoord(GLenum, GLfloat, GLfloat) {}

void BM_QuadFrameEngineOnly(benchmark::State& state) {
  vrClearGLEntryPoints();
  StartRenderer();
  vrGLExt.glActiveTextureARB = reinterpret_cast<vrGLProc>(NoUnit);
  vrGLExt.glClientActiveTextureARB = reinterpret_cast<vrGLProc>(NoUnit);
  vrGLExt.glMultiTexCoord2fARB = reinterpret_cast<vrGLProc>(NoMultiTexCoord);
  g_vadurov.pathLevel = 1;
  g_vadurov.caps.wordA |= 2u << VADUROV_CAPS_A_UNITS_SHIFT;
  for (auto _ : state) QuadFrame();
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_QuadFrameEngineOnly)->Unit(benchmark::kMicrosecond);

bool g_mesa = false;

int MakeTexture(int n, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> pixels(16 * 16 * 4, 255);
  for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = r, pixels[i + 1] = g, pixels[i + 2] = b;
  GLuint name = 0;
  vrGL.glGenTextures(1, &name);
  vrGL.glBindTexture(VR_GL_TEXTURE_2D, name);
  vrGL.glTexParameteri(VR_GL_TEXTURE_2D, VR_GL_TEXTURE_MIN_FILTER, VR_GL_NEAREST);
  vrGL.glTexImage2D(VR_GL_TEXTURE_2D, 0, VR_GL_RGBA, 16, 16, 0, VR_GL_RGBA, VR_GL_UNSIGNED_BYTE, pixels.data());
  auto* rec = reinterpret_cast<vadurov_TextureRecord*>(g_vadurov.tables.textures) + n;
  rec->desc.format = 8;
  rec->glName = name;
  return n;
}

bool OpenMesa() {
  if (g_mesa) return true;
  glfw_SetBackend(glfw_X11Backend());
  if (!glfwInit()) return false;
  StartRenderer();
  // The set-up's traces would land among the results: sent elsewhere.
  std::fflush(stdout);
  int saved = dup(1), null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  int opened = vadurov_SetScreen(640, 480, 24, 0, 0);
  std::fflush(stdout);
  dup2(saved, 1);
  close(saved);
  close(null);
  if (!opened) return false;
  MakeTexture(0, 255, 128, 64);
  MakeTexture(1, 128, 255, 255);
  vadurov_SetTexEnv(0, 1);
  vadurov_SetTexEnv(1, 1);
  g_mesa = true;
  return true;
}

void BM_QuadFrameMesa(benchmark::State& state) {
  if (!OpenMesa()) {
    state.SkipWithError("no display");
    return;
  }
  for (auto _ : state) {
    QuadFrame();
    vrGL.glFinish();
  }
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_QuadFrameMesa)->Unit(benchmark::kMicrosecond);

// 4,096 vertices of small triangles (1,365 of them) in rows over the window.
void BM_MeshMesa(benchmark::State& state) {
  if (!OpenMesa()) {
    state.SkipWithError("no display");
    return;
  }
  int level = static_cast<int>(state.range(0));
  int chosen = vadurov_GetPathLevel();
  static std::vector<vadurov_PackedVertex> memory(4096);
  g_vadurov.pathLevel = 4;
  vadurov_FillDrawTables();
  int m = vadurov_BeginMesh(memory.data(), 4096, 1);
  for (int i = 0; i < 4096; ++i) {
    vadurov_Color4ub(255, static_cast<uint8_t>(i), 128, 64);
    vadurov_TexCoord2f(0, (i % 3) * 0.5f, (i % 5) * 0.25f);
    // Small triangles along rows of 64: the cost is in the vertices, not the fill.
    vadurov_Vertex3f(static_cast<float>((i % 64) * 9 + (i % 3) * 6), static_cast<float>((i / 64) * 7 + (i % 2) * 6),
                     0);
  }
  vadurov_EndMesh();
  vadurov_UploadVertexBuffer(m, memory.data());
  g_vadurov.pathLevel = level;
  vadurov_FillDrawTables();
  vadurov_SetOrtho2D(0, 640, 0, 480, -1, 1, 0);
  for (auto _ : state) {
    vadurov_DrawMesh(m, 0, 4095, 2, nullptr);
    vrGL.glFinish();
  }
  state.SetItemsProcessed(state.iterations() * 4095);
  vadurov_FreeMesh(m);
  g_vadurov.pathLevel = chosen;
  vadurov_FillDrawTables();
}
BENCHMARK(BM_MeshMesa)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
