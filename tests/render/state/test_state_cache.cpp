// The render-state cache: what reaches GL, and what the words keep.
#include "platform/gl/gl_values.h"
#include "tests/render/render_fixture.h"

namespace {

// Drives the render-state functions and compares three things: the calls logged by the fake GL,
// the switches it has on, and the packed words the cache keeps. SetUp starts the renderer, resets
// the states and empties the log last, so a test sees its own calls only. Mask and GL do not
// always agree: culling is recorded but not switched on, and some states are only bits in the
// mask. Tests clear the log between steps where calls must be counted apart.
class StateCache : public RenderFixture {
 protected:
  void SetUp() override {
    Start();
    // Set by hand because no screen is opened here, and lighting is ignored at level 0.
    g_vadurov.pathLevel = 1;
    vadurov_EnableState(VADUROV_STATE_RESET);
    gl.enabled.clear();  // the accumulation test leaves 2D texturing on
    gl.clear();
  }
};

TEST_F(StateCache, SwitchesReachGLOnlyOnChangeExceptScissor) {
  vadurov_EnableState(VADUROV_STATE_BLEND);
  vadurov_EnableState(VADUROV_STATE_BLEND);
  EXPECT_EQ(Calls("glEnable"), std::vector<std::string>{"glEnable(3042)"});
  gl.clear();
  vadurov_EnableState(VADUROV_STATE_SCISSOR);
  vadurov_EnableState(VADUROV_STATE_SCISSOR);
  EXPECT_EQ(Calls("glEnable"), (std::vector<std::string>{"glEnable(3089)", "glEnable(3089)"}));
  gl.clear();
  vadurov_EnableState(VADUROV_STATE_DEPTH_WRITE);
  vadurov_DisableState(VADUROV_STATE_DEPTH_WRITE);
  vadurov_DisableState(VADUROV_STATE_DEPTH_WRITE);
  EXPECT_EQ(Calls("glDepthMask"), (std::vector<std::string>{"glDepthMask(1)", "glDepthMask(0)"}));
  EXPECT_EQ(vadurov_GetStateMask(), 0x12u);  // scissor and blending
  EXPECT_EQ(vadurov_IsStateEnabled(VADUROV_STATE_BLEND), 1);
  EXPECT_EQ(vadurov_IsStateEnabled(VADUROV_STATE_FOG), 0);
  EXPECT_EQ(vadurov_IsStateEnabled(13), 1);  // outside 1..12
}

TEST_F(StateCache, CullingStaysOffBothWays) {
  vadurov_EnableState(VADUROV_STATE_CULL);
  EXPECT_EQ(vadurov_GetStateMask(), 0x4u);
  vadurov_DisableState(VADUROV_STATE_CULL);
  EXPECT_EQ(vadurov_GetStateMask(), 0u);
  // Enabling sends glDisable as well, so only the mask tells the two calls apart.
  EXPECT_EQ(Calls("glDisable"), (std::vector<std::string>{"glDisable(2884)", "glDisable(2884)"}));
  EXPECT_EQ(Count("glEnable"), 0u);
  EXPECT_FALSE(gl.enabled.count(VR_GL_CULL_FACE));
}

TEST_F(StateCache, LightingNeedsAPathLevel) {
  g_vadurov.pathLevel = 0;
  vadurov_EnableState(VADUROV_STATE_LIGHTING);
  EXPECT_EQ(vadurov_GetStateMask(), 0u);
  EXPECT_TRUE(gl.calls.empty());
  g_vadurov.pathLevel = 1;
  vadurov_EnableState(VADUROV_STATE_LIGHTING);
  vadurov_EnableState(VADUROV_STATE_LIGHTING);
  EXPECT_EQ(vadurov_GetStateMask(), 0x400u);
  // Lighting switches 2896 and 2903 as a pair and, like scissor, sends them again on a repeat.
  EXPECT_EQ(Calls("glEnable"), (std::vector<std::string>{"glEnable(2896)", "glEnable(2903)", "glEnable(2896)",
                                                         "glEnable(2903)"}));
}

TEST_F(StateCache, MaskLeavesExactlyItsStatesOn) {
  for (int n = 1; n <= 13; ++n) vadurov_EnableState(n);
  vadurov_ApplyStateMask(0x22);
  EXPECT_EQ(vadurov_GetStateMask(), 0x22u | 0x800u);  // state 13 is not touched
  EXPECT_EQ(gl.enabled, (std::set<GLenum>{VR_GL_BLEND, VR_GL_DEPTH_TEST}));
  // A reset sends every state on and then off.
  gl.clear();
  vadurov_ResetStates();
  EXPECT_EQ(vadurov_GetStateMask(), 0x800u);
  EXPECT_TRUE(gl.enabled.empty());
  EXPECT_EQ(Calls("glEnable").front(), "glEnable(3089)");
  EXPECT_EQ(Calls("glDisable").back(), "glDisable(2903)");
}

TEST_F(StateCache, FlagStatesHaveNoGLSwitch) {
  // The bit does not follow from the state number: states 10 and 11 use 0x2000 and 0x4000, as
  // 0x400 is lighting and 0x800 is state 13. Each state is switched off again, so the mask shows
  // one bit at a time.
  const uint32_t bits[] = {0x100, 0x200, 0x2000, 0x4000};
  for (int n = 8; n <= 11; ++n) {
    vadurov_EnableState(n);
    EXPECT_EQ(vadurov_GetStateMask(), bits[n - 8]);
    vadurov_DisableState(n);
  }
  vadurov_EnableState(99);
  vadurov_DisableState(99);
  EXPECT_TRUE(gl.calls.empty());
  EXPECT_EQ(vadurov_EnableState(99), 1);
}

TEST_F(StateCache, BlendDepthAndShadeThroughTheirTables) {
  vadurov_SetBlendFunc(4, 5);
  vadurov_SetDepthFunc(7);
  vadurov_SetShadeModel(1);
  vadurov_SetBlendFunc(9, 0);  // beyond the nine factors: ignored
  vadurov_SetDepthFunc(8);
  EXPECT_EQ(Calls("glBlendFunc"), std::vector<std::string>{"glBlendFunc(770,771)"});
  EXPECT_EQ(Calls("glDepthFunc"), std::vector<std::string>{"glDepthFunc(519)"});
  EXPECT_EQ(Calls("glShadeModel"), std::vector<std::string>{"glShadeModel(7425)"});
  // The word packs table indices and not GL values: depth function in bits 6 to 8, source factor
  // in 9 to 12, destination factor in 13 to 16, shade model in 17.
  uint32_t word = vadurov_GetModeWord();
  EXPECT_EQ((word >> 6) & 7, 7u);
  EXPECT_EQ((word >> 9) & 15, 4u);
  EXPECT_EQ((word >> 13) & 15, 5u);
  EXPECT_TRUE(word & (1u << 17));
  vadurov_SetFrontFaceFlag(1);
  EXPECT_TRUE(vadurov_GetModeWord() & (1u << 5));

  // A saved word gives the same GL state back.
  vadurov_SetBlendFunc(0, 0);
  vadurov_SetDepthFunc(3);
  gl.clear();
  // The factors and the depth function were changed just before, so the values sent here can come
  // from the saved word only.
  vadurov_ApplyModeWord(word);
  EXPECT_EQ(Calls("glBlendFunc"), std::vector<std::string>{"glBlendFunc(770,771)"});
  EXPECT_EQ(Calls("glDepthFunc"), std::vector<std::string>{"glDepthFunc(519)"});
}

TEST_F(StateCache, VertexPathStatesSetModeWordAndWordB) {
  struct Case {
    int state, path;
  } cases[] = {{17, 1}, {18, 2}, {19, 0}, {22, 4}, {20, 3}, {21, 4}};
  // State 20 stands between the two that give path 4, so state 21 has to change the path and not
  // just leave it.
  for (const Case& c : cases) {
    vadurov_EnableState(c.state);
    EXPECT_EQ((vadurov_GetModeWord() >> 2) & 7, static_cast<uint32_t>(c.path)) << c.state;
    EXPECT_EQ((vadurov_CapsRecord()->wordB >> 19) & 7, static_cast<uint32_t>(c.path)) << c.state;
  }
  // With the buffer-object entry points, state 21 keeps path 3 and takes
  // path level 4.
  vadurov_EnableState(20);
  vrGLExt.glBindBufferARB = reinterpret_cast<vrGLProc>(+[] {});
  vadurov_EnableState(21);
  EXPECT_EQ((vadurov_GetModeWord() >> 2) & 7, 3u);
  EXPECT_EQ(vadurov_GetPathLevel(), 4);
  // The entry table is global, so an address left here could change the path taken in later tests.
  vrGLExt.glBindBufferARB = nullptr;
}

TEST_F(StateCache, ClearColourAlphaFirst) {
  vadurov_SetClearColor(1.0f, 0.5f, 0.25f, 0.0f);
  EXPECT_EQ(Calls("glClearColor"), std::vector<std::string>{"glClearColor(0.5,0.25,0,0)"});
  // The arguments are alpha, red, green, blue. Each is scaled by 255 and cut, so 0.5 (127.5) gives
  // 7F and 0.25 (63.75) gives 3F. The packed getter returns red and blue exchanged.
  EXPECT_EQ(g_vadurov.clearPacked, 0xFF7F3F00u);
  EXPECT_EQ(vadurov_GetClearColorPacked(), 0xFF003F7Fu);  // bytes 7F 3F 00 FF
  gl.clear();
  vadurov_SetClearColorPacked(0x80FF0033u);
  // The blue byte 0x33 is 51, and 51 / 255 = 0.2. The alpha sent to GL is 0 here as in the float
  // form, though 0x80 was asked for.
  EXPECT_EQ(Calls("glClearColor"), std::vector<std::string>{"glClearColor(1,0,0.2,0)"});
  EXPECT_EQ(vadurov_GetClearColorPacked(), 0x803300FFu);
  vadurov_SetClearDepth(0.5);
  EXPECT_EQ(vadurov_GetClearDepth(), 0.5);
  EXPECT_EQ(Calls("glClearDepth"), std::vector<std::string>{"glClearDepth(0.5)"});
}

TEST_F(StateCache, AmbientFogAndSpare) {
  vadurov_SetAmbientPacked(0xFF102030u);
  EXPECT_EQ(vadurov_GetAmbientPacked(), 0xFF302010u);
  vadurov_SetFogBytes(10.0f, 90.0f, 255, 0, 0, 255);
  EXPECT_EQ(Calls("glFogi"), (std::vector<std::string>{"glFogi(2917,9729)", "glFogi(33872,33874)"}));
  EXPECT_EQ(Calls("glFogf"), (std::vector<std::string>{"glFogf(2915,10)", "glFogf(2916,90)"}));
  EXPECT_EQ(Count("glFogfv"), 1u);
  EXPECT_EQ(vadurov_GetFogColorPacked(), 0xFFFF0000u);  // bytes 00 00 FF FF
  EXPECT_EQ(vadurov_GetFogStart(), 10.0f);
  EXPECT_EQ(vadurov_GetFogEnd(), 90.0f);
  EXPECT_EQ(vadurov_SetSpareValue(42), 42);
}

}  // namespace
