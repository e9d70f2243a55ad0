// A renderer with descriptor tables over the recording fake GL, at a chosen
// path level and texture-unit count, for the drawing-front, draw-routine,
// pool and frame tests.
#pragma once
#include <algorithm>
#include <cstring>

#include "platform/gl/gl_loader.h"
#include "platform/gl/gl_values.h"
#include "render/draw/draw_tables.h"
#include "tests/render/render_fixture.h"

class DrawFixture : public RenderFixture {
 protected:
  void SetUp() override {
    gl.extensions = "GL_EXT_compiled_vertex_array GL_ARB_multitexture GL_ARB_vertex_buffer_object "
                    "GL_ARB_texture_compression";
    Start(8, 2, 0, 4, 4);
  }
  // Path level and units of capability word A; the draw tables follow.
  void Level(int level, int units) {
    vrInitGLExtEntryPoints();
    vrInitGLVertexProgramARB();
    g_vadurov.pathLevel = level;
    g_vadurov.caps.wordA = (g_vadurov.caps.wordA & ~(7u << VADUROV_CAPS_A_UNITS_SHIFT)) |
                           (static_cast<uint32_t>(units) << VADUROV_CAPS_A_UNITS_SHIFT);
    vadurov_FillDrawTables();
    gl.clear();
  }
  // The calls made, in order, whose names are in the list.
  std::vector<std::string> Only(std::initializer_list<const char*> names) const {
    std::vector<std::string> out;
    for (const vrGLFakeCall& c : gl.calls)
      if (std::find(names.begin(), names.end(), c.name) != names.end()) out.push_back(c.text());
    return out;
  }
  size_t IndexOf(const std::string& text, size_t from = 0) const {
    for (size_t i = from; i < gl.calls.size(); ++i)
      if (gl.calls[i].text() == text) return i;
    return std::string::npos;
  }
  // A packed mesh of n vertices with colours and the given sets recorded.
  int RecordMesh(std::vector<vadurov_PackedVertex>* memory, int n, int sets, int isStatic) {
    memory->assign(n, vadurov_PackedVertex{});
    int m = vadurov_BeginMesh(memory->data(), n, isStatic);
    for (int i = 0; i < n; ++i) {
      vadurov_Color4ub(255, static_cast<uint8_t>(10 * i), 20, 30);
      for (int s = 0; s < sets; ++s) vadurov_TexCoord2f(s, 0.5f * i, 0.25f * s);
      vadurov_Vertex3f(static_cast<float>(i), static_cast<float>(2 * i), 0.0f);
    }
    vadurov_EndMesh();
    return m;
  }
};
