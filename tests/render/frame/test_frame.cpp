// Frame begin and end over the fake GL at effect modes 0, 1 and 3, with empty
// and with filled tile tables; the effect record; the gamma ramp.
#include <cstdlib>

#include "render/frame/frame_internal.h"
#include "render/texture/texture_record.h"
#include "tests/render/draw_fixture.h"

namespace {

// The gamma ramp is the display's when there is one: the test runs with the
// gamma layer's own kept ramp even when the suite runs under an X server.
const int kNoDisplay = unsetenv("DISPLAY");

class Frame : public DrawFixture {
 protected:
  void FillTiles() {
    // A 512 x 256 viewport: two full-size tiles, one eighth-size tile.
    vadurov_SetViewport(0, 0, 512, 256);
    auto* records = reinterpret_cast<vadurov_TextureRecord*>(g_vadurov.tables.textures);
    int next = 0;
    for (int table : {VADUROV_TILES_CAPTURE, VADUROV_TILES_SOURCE, VADUROV_TILES_RESULT, VADUROV_TILES_EIGHTH})
      for (int c = 0; c < 2; ++c) {
        if (table == VADUROV_TILES_EIGHTH && c == 1) continue;
        records[next].glName = 100 + next;
        vadurov_SetEffectTile(table, c, 0, next++);
      }
    gl.clear();
  }
};

TEST_F(Frame, BeginResetsCountersUnitsAndMatrices) {
  Level(1, 2);
  g_vadurov.caps.drawCounters[2] = 5;
  g_vadurov.caps.bindsThisFrame = 3;
  g_vadurov.tables.texMatrices[16 + 12] = 9.0f;
  // The capability word may name more units than the tables hold: only the
  // tables' units are touched.
  g_vadurov.caps.wordA |= 7u << VADUROV_CAPS_A_UNITS_SHIFT;
  float sentinel = g_vadurov.tables.texMatrices[32];
  vadurov_BeginFrame(0);
  EXPECT_EQ(vadurov_CapsRecord()->drawCounters[2], 0u);
  EXPECT_EQ(vadurov_CapsRecord()->bindsThisFrame, 0u);
  EXPECT_EQ(g_vadurov.tables.texMatrices[16 + 12], 0.0f);
  EXPECT_EQ(g_vadurov.tables.texMatrices[32], sentinel);
  EXPECT_EQ(Count("glClientActiveTextureARB"), 7u);
  EXPECT_EQ(Count("glClear"), 0u);
  EXPECT_EQ(gl.top(VR_GL_PROJECTION)[0], 1.0f);
  EXPECT_EQ(gl.top(VR_GL_MODELVIEW)[12], 0.0f);
  EXPECT_EQ(vadurov_GetProjection()[5], 1.0f);
  // Mode 0: the end does nothing.
  gl.clear();
  vadurov_EndFrame();
  EXPECT_TRUE(gl.calls.empty());
}

// With empty tables capture only still starts the frame black (the clear
// colour 0, then kept one back); the glow mode, asked for in the middle of a
// frame, leaves the image alone at both ends.
TEST_F(Frame, EmptyTablesCaptureOnlyClearsAndGlowKeepsTheFrame) {
  Level(4, 2);
  vadurov_SetViewport(0, 0, 640, 480);
  vadurov_SetClearColor(1.0f, 0.2f, 0.4f, 0.6f);
  const uint32_t packed = vadurov_GetClearColorPacked();
  const struct {
    int mode;
    bool clears;
  } kCases[] = {{VADUROV_EFFECT_CAPTURE, true}, {VADUROV_EFFECT_GLOW, false}};
  for (const auto& c : kCases) {
    gl.clear();
    vadurov_BeginFrame(c.mode);
    EXPECT_EQ(Count("glCopyTexSubImage2D"), 0u) << c.mode;
    if (c.clears) {
      ASSERT_EQ(Calls("glClear"), std::vector<std::string>{"glClear(16384)"}) << c.mode;
      const size_t black = IndexOf("glClearColor(0,0,0,0)");
      const size_t clear = IndexOf("glClear(16384)");
      ASSERT_NE(black, std::string::npos);
      EXPECT_LT(black, clear);
      EXPECT_NE(IndexOf("glClearColor(0.2,0.4,0.6,0)", clear), std::string::npos);
    } else {
      EXPECT_EQ(Count("glClear"), 0u) << c.mode;
      EXPECT_EQ(Count("glClearColor"), 0u) << c.mode;
    }
    EXPECT_EQ(vadurov_GetClearColorPacked(), packed) << c.mode;
    float projection[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    vadurov_LoadProjection(projection);
    gl.clear();
    vadurov_EndFrame();
    EXPECT_EQ(Count("glClear"), 0u) << c.mode;
    EXPECT_EQ(Count("glBegin"), 0u) << c.mode;
    EXPECT_EQ(gl.top(VR_GL_PROJECTION)[0], 2.0f) << c.mode;  // given back
  }
}

TEST_F(Frame, FilledTablesCaptureClearAndGlow) {
  Level(4, 2);
  FillTiles();
  vadurov_SetClearColor(1.0f, 0.2f, 0.4f, 0.6f);
  uint32_t packed = vadurov_GetClearColorPacked();
  gl.clear();
  vadurov_BeginFrame(1);
  // Two capture tiles copied, then one clear, with the clear colour kept.
  EXPECT_EQ(Calls("glCopyTexSubImage2D"),
            (std::vector<std::string>{"glCopyTexSubImage2D(3553,0,0,0,0,0,256,256)",
                                      "glCopyTexSubImage2D(3553,0,0,0,256,0,256,256)"}));
  EXPECT_EQ(Calls("glClear"), std::vector<std::string>{"glClear(16384)"});
  EXPECT_EQ(Calls("glClearColor").back(), "glClearColor(0.2,0.4,0.6,0)");
  EXPECT_EQ(vadurov_GetClearColorPacked(), packed);
  gl.clear();
  vadurov_EndFrame();  // mode 1: no glow
  EXPECT_EQ(Count("glBegin"), 0u);

  uint32_t states = vadurov_GetStateMask();
  vadurov_BeginFrame(3);
  gl.clear();
  vadurov_EndFrame();
  // Two tiles of the eighth-size pass, the taps (1 + 6 x 4 over one tile),
  // then two tiles of each combine step.
  EXPECT_EQ(Count("glBegin"), 2u + 25u + 2u + 2u);
  EXPECT_EQ(Count("glClear"), 1u);
  EXPECT_NE(IndexOf("glTexEnvi(8960,8704,3042)"), std::string::npos);  // unit 1 in GL_BLEND
  EXPECT_NE(IndexOf("glTexEnvi(8960,8704,260)"), std::string::npos);   // then GL_ADD
  EXPECT_EQ(vadurov_GetStateMask(), states);
  EXPECT_EQ(vadurov_GetClearColorPacked(), packed);
}

// Each filled slot gives back one reference and becomes empty: a texture in
// two slots is deleted, a texture in no slot is left alone, and a second
// release finds nothing to give back.
TEST_F(Frame, ReleasingEffectTexturesEmptiesTheTables) {
  vadurov_SetViewport(0, 0, 512, 256);
  auto* records = reinterpret_cast<vadurov_TextureRecord*>(g_vadurov.tables.textures);
  const int references[3] = {2, 1, 1};
  for (int n = 0; n < 3; ++n) {
    records[n].desc.flags = VADUROV_TEX_IN_USE;
    records[n].references = static_cast<int16_t>(references[n]);
    records[n].glName = 100 + n;
  }
  vadurov_SetEffectTile(VADUROV_TILES_CAPTURE, 0, 0, 0);
  vadurov_SetEffectTile(VADUROV_TILES_SOURCE, 1, 0, 0);
  vadurov_SetEffectTile(VADUROV_TILES_SPARE, 15, 7, 1);
  gl.clear();
  vadurov_ReleaseEffectTextures();
  EXPECT_EQ(Count("glDeleteTextures"), 2u);
  EXPECT_EQ(records[0].references, 0);
  EXPECT_EQ(records[1].references, 0);
  EXPECT_EQ(records[2].references, 1);
  EXPECT_TRUE(records[2].desc.flags & VADUROV_TEX_IN_USE);
  for (int t = 0; t < VADUROV_TILE_TABLES; ++t)
    for (int c = 0; c < VADUROV_TILE_COLUMNS; ++c)
      for (int r = 0; r < VADUROV_TILE_ROWS; ++r) ASSERT_EQ(vadurov_GetEffectTile(t, c, r), -1) << t << c << r;
  records[0].desc.flags = VADUROV_TEX_IN_USE;  // the record taken again by another owner
  records[0].references = 1;
  gl.clear();
  vadurov_ReleaseEffectTextures();
  vadurov_BeginFrame(1);
  EXPECT_EQ(records[0].references, 1);
  EXPECT_EQ(Count("glDeleteTextures"), 0u);
  EXPECT_EQ(Count("glCopyTexSubImage2D"), 0u);
}

TEST_F(Frame, EffectRecordDefaultsAndCopies) {
  uint32_t words[VADUROV_EFFECT_WORDS];
  vadurov_GetEffectParams(words);
  EXPECT_EQ(words[11], 0xFFFFFFu);
  EXPECT_EQ(words[12], 0xFF0000u);
  float f;
  std::memcpy(&f, &words[13], 4);
  EXPECT_EQ(f, 0.125f);
  std::memcpy(&f, &words[20], 4);
  EXPECT_EQ(f, 0.5f);
  words[12] = 0x00FF00;
  vadurov_SetEffectParams(words);
  vadurov_SetEffectParams(nullptr);
  vadurov_GetEffectParams(nullptr);
  uint32_t again[VADUROV_EFFECT_WORDS];
  vadurov_GetEffectParams(again);
  EXPECT_EQ(again[12], 0x00FF00u);
  EXPECT_EQ(vadurov_GetEffectTile(0, 16, 0), -1);
  EXPECT_EQ(vadurov_GetEffectTile(6, 15, 7), -1);
  EXPECT_EQ(vadurov_EffectTablesFilled(), 0);
}

TEST_F(Frame, GammaRampValues) {
  // The display's own ramp, kept as start-up keeps it (once: starting again
  // before a restore keeps the first).
  vadurov_RestoreGammaRamp();
  uint16_t own[768];
  for (int i = 0; i < 768; ++i) own[i] = static_cast<uint16_t>(i * 80);
  vadurov_WriteGammaRamp(own);
  vadurov_SaveGammaRamp();
  vadurov_SetGamma(1.0f);
  vadurov_SaveGammaRamp();
  const uint16_t* ramp = vadurov_WorkingGammaRamp();
  EXPECT_EQ(ramp[1], 255);
  EXPECT_EQ(ramp[255], 65025);
  EXPECT_EQ(ramp[256 + 255], 65025);  // green and blue copy red
  EXPECT_EQ(ramp[512 + 2], 510);
  vadurov_SetGamma(2.0f);
  EXPECT_EQ(ramp[128], 65280);
  for (int i = 129; i < 256; ++i) EXPECT_EQ(ramp[i], 65535) << i;
  vadurov_SetGamma(-0.5f);
  for (int i = 0; i < 768; ++i) EXPECT_EQ(ramp[i], 0) << i;
  float factor = 0;
  vadurov_GetGamma(&factor);
  EXPECT_EQ(factor, -0.5f);
  vadurov_GetGamma(nullptr);
  // What the display holds now is that ramp; shutdown puts back the saved one.
  uint16_t display[768];
  vadurov_ReadGammaRamp(display);
  EXPECT_EQ(display[200], 0);
  vrRenderShutdown();
  vadurov_ReadGammaRamp(display);
  EXPECT_EQ(display[255], own[255]);
  EXPECT_EQ(display[700], own[700]);
}

}  // namespace
