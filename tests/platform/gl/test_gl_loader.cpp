// The extension table, the extension matcher and the entry-point loaders,
// driven through the recording fake GL (no display, no context).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gl/gl_ext_names.h"
#include "platform/gl/gl_loader.h"
#include "platform/gl/gl_values.h"
#include "tests/support/gl_fake.h"

namespace {

// The extension table has to be filled by vrInitGLExtTable before it is read. Slots run from 0 to
// 392: an index of -1 or 393 makes vrGLExtName answer null instead of reading outside the table.
TEST(GLExtTable, FixedSlotsAndRange) {
  vrInitGLExtTable();
  // Slot numbers are part of the contract, because vrGetGLExtFlags reports its flags by the same
  // index. An entry inserted in the middle would shift the later ones, and the checks on 58, 209
  // and 392 would catch it.
  EXPECT_STREQ(g_vrGLExtTable[0], "GL_ARB_multitexture");
  EXPECT_STREQ(g_vrGLExtTable[58], "GL_EXT_abgr");
  EXPECT_STREQ(g_vrGLExtTable[209], "GL_EXT_texture_compression_s3tc");
  EXPECT_STREQ(g_vrGLExtTable[392], "GL_NV_texture_barrier");
  EXPECT_STREQ(vrGLExtName(124), "GL_EXT_clip_volume_hint");
  EXPECT_EQ(vrGLExtName(-1), nullptr);
  EXPECT_EQ(vrGLExtName(393), nullptr);
  // The length must stay strictly below VR_GL_EXT_NAME_SIZE so that the terminating zero still
  // fits in the slot. The lower bound rejects an empty slot or a bare prefix such as "GLX_", which
  // is 4 characters long.
  for (int i = 0; i < VR_GL_EXT_COUNT; ++i) {
    ASSERT_GT(std::strlen(g_vrGLExtTable[i]), 4u) << i;
    ASSERT_LT(std::strlen(g_vrGLExtTable[i]), size_t(VR_GL_EXT_NAME_SIZE)) << i;
  }
}

// A hit counts when it is bounded on both sides by a blank or an end of the list. Looking for
// "GL_A" in "GL_AB GL_A", the hit at offset 0 is followed by B and is refused, so the search has
// to go on to offset 6 rather than give up.
TEST(GLExtMatch, WholeWordsOnly) {
  struct Case {
    const char* name;
    const char* list;
    int expected;
  } cases[] = {
      {"GL_ARB_texture_cube_map", "GL_ARB_texture_cube_map", 1},
      {"GL_ARB_texture", "GL_ARB_texture_cube_map", 0},            // prefix of a name
      {"texture_cube_map", "GL_ARB_texture_cube_map", 0},          // tail of a name
      {"GL_B", "GL_A GL_B GL_C", 1},                                // middle
      {"GL_C", "GL_A GL_B GL_C", 1},                                // end
      {"GL_C", "GL_A GL_B GL_C ", 1},                               // trailing blank
      {"GL_A", "GL_AB GL_A", 1},                                    // first hit is a prefix
      {"GL_A", "GL_AB GL_ABC", 0},
      {"", "GL_A", 0},
      {"GL_A GL_B", "GL_A GL_B", 0},                                // a blank in the name
      {"GL_A", "", 0},
      {"GL_A", nullptr, 0},
      {nullptr, "GL_A", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vrGLExtInList(c.name, c.list), c.expected)
        << (c.name ? c.name : "(null)") << " in " << (c.list ? c.list : "(null)");
}

// The extension lists are fields of the fake, read again on each query, so changing them between
// calls changes the next answer.
TEST(GLExtSupported, GLStringThenWindowSystemString) {
  vrGLFake gl;
  gl.extensions = "GL_ARB_multitexture GL_EXT_abgr GL_ARB_texture_cube_map";
  EXPECT_EQ(vrGLExtSupported("GL_EXT_abgr"), 1);
  // The same name is asked for twice: it is refused here and accepted below, once the fake has a
  // window-system string that lists it.
  EXPECT_EQ(vrGLExtSupported("GLX_SGI_swap_control"), 0);  // no window-system string
  gl.hasWindowSystemExtensions = true;
  gl.windowSystemExtensions = "GLX_ARB_get_proc_address GLX_SGI_swap_control";
  EXPECT_EQ(vrGLExtSupported("GLX_SGI_swap_control"), 1);
  // "GL_ARB_texture" is the start of an advertised name, so this shows that the lookup uses
  // whole-word matching and not a plain substring search.
  EXPECT_EQ(vrGLExtSupported("GL_ARB_texture"), 0);
  EXPECT_EQ(vrGLExtSupported(""), 0);

  // The array starts at 7, which is neither valid answer, so a slot that vrGetGLExtFlags failed to
  // write is caught by the 0-or-1 check below.
  std::vector<unsigned char> flags(VR_GL_EXT_COUNT, 7);
  vrGetGLExtFlags(flags.data());
  std::vector<int> set;
  for (int i = 0; i < VR_GL_EXT_COUNT; ++i) {
    ASSERT_TRUE(flags[i] == 0 || flags[i] == 1) << i;
    if (flags[i]) set.push_back(i);
  }
  // 0 multitexture, 1 GLX get_proc_address, 6 cube map, 58 abgr, 93 GLX swap control.
  EXPECT_EQ(set, (std::vector<int>{0, 1, 6, 58, 93}));
  vrGetGLExtFlags(nullptr);  // does nothing
}

// The names the first loader asks for, in the documented order.
std::vector<std::string> multitextureNames() {
  // The list holds 2 + 4 * 8 = 34 names. With the texture unit in the outer loop and the argument
  // form in the inner one, glMultiTexCoord1dARB is at index 2 and glMultiTexCoord2fARB at 2 + 8 +
  // 2 = 12.
  std::vector<std::string> names = {"glActiveTextureARB", "glClientActiveTextureARB"};
  const char* forms[] = {"d", "dv", "f", "fv", "i", "iv", "s", "sv"};
  for (int n = 1; n <= 4; ++n)
    for (const char* f : forms) names.push_back("glMultiTexCoord" + std::to_string(n) + f + "ARB");
  return names;
}

// The literals are joined into one string, so each piece but the last must end in a blank. Without
// it two names would run together and neither would match as a whole word.
const char* kAllExtensions =
    "GL_EXT_compiled_vertex_array GL_EXT_multi_draw_arrays GL_EXT_fog_coord GL_EXT_secondary_color "
    "GL_EXT_point_parameters GL_EXT_vertex_weighting GL_EXT_paletted_texture GL_ARB_multitexture "
    "GL_EXT_blend_color GL_EXT_blend_minmax GL_EXT_texture3D GL_ARB_vertex_program "
    "GL_ARB_texture_compression GL_ARB_vertex_buffer_object";

// The order of requests matters as well as the result, because a failure in a required group
// decides which later entries are never looked up.
TEST(GLExtEntryPoints, TakesEveryGroupInOrder) {
  vrGLFake gl;
  gl.extensions = kAllExtensions;
  gl.hasWindowSystemExtensions = true;
  gl.windowSystemExtensions = "GLX_MESA_swap_control";
  // Cleared first, so that the 0x102 checked below must have been written by this call and not
  // left by an earlier test.
  g_vrGLLevel = 0;
  EXPECT_NE(vrInitGLExtEntryPoints(), 0);
  EXPECT_EQ(g_vrGLLevel, 0x102);
  EXPECT_NE(vrGLExt.glLockArraysEXT, nullptr);
  EXPECT_NE(vrGLExt.glSecondaryColorPointerEXT, nullptr);
  EXPECT_NE(vrGLExt.glMultiTexCoord4svARB, nullptr);
  EXPECT_NE(vrGLExt.glTexImage3D, nullptr);
  // This member has a wgl name but is filled from glXSwapIntervalMESA, as the request list shows
  // at the end of the test. The wgl name itself must not be asked for.
  EXPECT_NE(vrGLExt.wglSwapIntervalEXT, nullptr);
  // No GLX counterpart: never asked for, stays null.
  EXPECT_EQ(vrGLExt.wglCreateDisplayColorTableEXT, nullptr);

  const auto& r = gl.procRequests;
  ASSERT_GE(r.size(), 3u);
  EXPECT_EQ(r[0], "glLockArraysEXT");
  EXPECT_EQ(r[1], "glUnlockArraysEXT");
  EXPECT_EQ(r[2], "glMultiDrawArraysEXT");
  auto mt = multitextureNames();
  ASSERT_EQ(mt.size(), 34u);
  // This guard keeps r.end() - 37 below inside the list: 34 multitexture names plus the 3 that
  // follow them.
  ASSERT_GE(r.size(), mt.size() + 3);
  // The multitexture group comes right before the three unchecked ones at the end.
  std::vector<std::string> tail(r.end() - 37, r.end());
  std::vector<std::string> expected = mt;
  expected.insert(expected.end(), {"glBlendColor", "glBlendEquation", "glTexImage3D"});
  EXPECT_EQ(tail, expected);
  EXPECT_NE(std::find(r.begin(), r.end(), "glXSwapIntervalMESA"), r.end());
  EXPECT_EQ(std::find(r.begin(), r.end(), "wglSwapIntervalEXT"), r.end());
}

// glLockArraysEXT and glUnlockArraysEXT are required, and losing one ends the loader at once. The
// level stays at 0x101, since 0x102 is reached only after the multitexture group.
TEST(GLExtEntryPoints, MissingUnlockStopsBeforeMultitexture) {
  vrGLFake gl;
  gl.extensions = kAllExtensions;
  gl.missingProcs = {"glUnlockArraysEXT"};
  EXPECT_EQ(vrInitGLExtEntryPoints(), 0);
  EXPECT_EQ(g_vrGLLevel, 0x101);
  EXPECT_EQ(gl.procRequests, (std::vector<std::string>{"glLockArraysEXT", "glUnlockArraysEXT"}));
  EXPECT_EQ(vrGLExt.glActiveTextureARB, nullptr);
}

TEST(GLExtEntryPoints, AnAddressWithoutItsExtensionIsNotFound) {
  // Mesa answers an address for any name; only the advertised ones count.
  vrGLFake gl;
  // The first required group lacks its extension here, so the loader returns before it asks for a
  // single address. The empty request list proves that the extension check comes ahead of the
  // lookup.
  gl.extensions = "GL_ARB_multitexture GL_EXT_texture3D";
  EXPECT_EQ(vrInitGLExtEntryPoints(), 0);
  EXPECT_EQ(vrGLExt.glLockArraysEXT, nullptr);
  EXPECT_TRUE(gl.procRequests.empty());

  // Both required groups are now advertised, so the level rises to 0x102 although the call still
  // returns 0. The level therefore reports how far loading got, and the return value whether it
  // finished. The absent fog coordinate extension leaves its entry null without stopping the
  // groups after it.
  gl.extensions = "GL_EXT_compiled_vertex_array GL_ARB_multitexture";
  gl.version = "1.1 Mesa";
  EXPECT_EQ(vrInitGLExtEntryPoints(), 0);  // no 3D textures: 1.1 and no GL_EXT_texture3D
  EXPECT_EQ(g_vrGLLevel, 0x102);
  EXPECT_NE(vrGLExt.glActiveTextureARB, nullptr);
  EXPECT_EQ(vrGLExt.glFogCoordfEXT, nullptr);
  EXPECT_EQ(vrGLExt.glBlendColor, nullptr);
  EXPECT_EQ(vrGLExt.glTexImage3D, nullptr);

  // The extension string is unchanged from the step before, so the version alone makes the blend
  // and 3D texture functions acceptable.
  gl.version = "4.5 (Compatibility Profile) Mesa 22.3.6";  // core since 1.2 and 1.4
  EXPECT_NE(vrInitGLExtEntryPoints(), 0);
  EXPECT_NE(vrGLExt.glTexImage3D, nullptr);
  EXPECT_NE(vrGLExt.glBlendEquation, nullptr);
}

// The missing name is number 12 in the request order, counted from 0. The entries before it, up to
// glMultiTexCoord1svARB at 9, keep their addresses; those after it stay null, and so does the
// blend group that follows.
TEST(GLExtEntryPoints, MultitextureStopsAtFirstMissing) {
  vrGLFake gl;
  gl.extensions = kAllExtensions;
  gl.missingProcs = {"glMultiTexCoord2fARB"};
  EXPECT_EQ(vrInitGLExtEntryPoints(), 0);
  EXPECT_EQ(g_vrGLLevel, 0x101);
  EXPECT_NE(vrGLExt.glMultiTexCoord1svARB, nullptr);
  EXPECT_EQ(vrGLExt.glMultiTexCoord2fARB, nullptr);
  EXPECT_EQ(vrGLExt.glMultiTexCoord4svARB, nullptr);
  EXPECT_EQ(vrGLExt.glBlendColor, nullptr);
  EXPECT_EQ(gl.procRequests.back(), "glMultiTexCoord2fARB");
}

// Success needs the vertex program, texture compression and buffer object groups together. The
// three steps share one table, so each also checks what a failed call does to entries filled by
// the one before.
TEST(GLVertexProgram, BufferObjectsOnlyWithTheirExtension) {
  vrGLFake gl;
  gl.extensions = kAllExtensions;
  EXPECT_EQ(vrInitGLVertexProgramARB(), 1);
  EXPECT_NE(vrGLExt.glVertexAttrib1sARB, nullptr);
  EXPECT_NE(vrGLExt.glGetVertexAttribPointervARB, nullptr);
  EXPECT_NE(vrGLExt.glGetCompressedTexImageARB, nullptr);
  EXPECT_NE(vrGLExt.glBindBufferARB, nullptr);
  EXPECT_NE(vrGLExt.glGetBufferPointervARB, nullptr);

  // Buffer objects are no longer advertised. The result is 0 and their entries go back to null,
  // while the groups loaded before them stay usable.
  gl.extensions = "GL_ARB_vertex_program GL_ARB_texture_compression";
  EXPECT_EQ(vrInitGLVertexProgramARB(), 0);
  EXPECT_EQ(vrGLExt.glBindBufferARB, nullptr);
  EXPECT_EQ(vrGLExt.glGetBufferPointervARB, nullptr);
  EXPECT_NE(vrGLExt.glCompressedTexImage2DARB, nullptr);

  gl.extensions = kAllExtensions;
  gl.missingProcs = {"glGetCompressedTexImageARB"};
  // Drops the requests recorded by the two calls above, so that back() names the last request of
  // the next call.
  gl.clear();
  EXPECT_EQ(vrInitGLVertexProgramARB(), 0);
  EXPECT_EQ(gl.procRequests.back(), "glGetCompressedTexImageARB");
  // The buffer object extension is advertised this time, but the lookup ended at the missing
  // compression function, so its entry must still be null.
  EXPECT_EQ(vrGLExt.glBindBufferARB, nullptr);
}

// kAllExtensions names neither vendor extension, so both loaders answer 0 and leave their entries
// null. Advertising GL_ATI_vertex_array_object alone is then enough for the ATI group.
TEST(GLVendorGroups, AbsentOnMesa) {
  vrGLFake gl;
  gl.extensions = kAllExtensions;
  EXPECT_EQ(vrInitGLVertexArrayRangeNV(), 0);
  EXPECT_EQ(vrInitGLObjectBufferATI(), 0);
  EXPECT_EQ(vrGLExt.glVertexArrayRangeNV, nullptr);
  EXPECT_EQ(vrGLExt.glNewObjectBufferATI, nullptr);

  gl.extensions = "GL_ATI_vertex_array_object";
  EXPECT_EQ(vrInitGLObjectBufferATI(), 1);
  EXPECT_NE(vrGLExt.glGetVariantArrayObjectivATI, nullptr);
}

// This runs against a real libGL, not the fake. Note the sense of the results: vrLoadGLLibrary
// returns 0 for success and 1 for failure, the opposite of the vrInitGL loaders above.
TEST(GLLibrary, SystemNameAndMissingLibrary) {
  // A library that is not there: the table keeps its do-nothing stubs.
  EXPECT_EQ(vrLoadGLLibrary("libno-such-gl.so.9"), 1);
  EXPECT_EQ(g_vrGLLibrary, nullptr);
  EXPECT_EQ(g_vrGLLevel, 0);
  // The stubs can be called with no library in place: a query answers null or 0 and a command
  // returns, so callers need no null check on the core table.
  EXPECT_EQ(vrGL.glGetString(VR_GL_VERSION), nullptr);
  vrGL.glClear(VR_GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(vrGL.glGetError(), 0u);
  EXPECT_STREQ(g_vrGLExtTable[0], "GL_ARB_multitexture");  // filled all the same
  EXPECT_EQ(vrLoadGLLibrary(nullptr), 0);

  // The engine's name for the system library loads libGL.
  EXPECT_EQ(vrLoadGLLibrary("opengl32.dll"), 0);
  EXPECT_EQ(g_vrGLOtherDriver, 0);
  ASSERT_NE(g_vrGLLibrary, nullptr);
  EXPECT_EQ(g_vrGLLevel, 0x101);
  EXPECT_EQ(vrLoadGLCoreEntryPoints(g_vrGLLibrary), 0);  // every function found
  EXPECT_EQ(vrLoadGLLibrary("libGL.so.1"), 0);
  vrUnloadGLLibrary();
}

// The system library is loaded and looked up once; every later load of it
// (after a clear, after another library) hands the same entry points back,
// and loading ahead leaves the table as it was.
TEST(GLLibrary, SystemLibraryLoadedAheadAndHandedBack) {
  vrClearGLEntryPoints();
  // Remembers the stub's address as a reference, to tell a cleared table from a loaded one in the
  // steps below.
  const auto stubClear = vrGL.glClear;
  ASSERT_EQ(vrPreloadGLSystemLibrary(), 1);
  EXPECT_EQ(vrGL.glClear, stubClear);  // nothing in place yet

  ASSERT_EQ(vrLoadGLLibrary("opengl32.dll"), 0);
  ASSERT_NE(g_vrGLLibrary, nullptr);
  const host_Library library = g_vrGLLibrary;
  const auto loadedClear = vrGL.glClear;
  EXPECT_NE(loadedClear, stubClear);
  // Comparing with a fresh lookup in the same handle shows that the table holds the library's own
  // addresses, even when they were looked up ahead of time.
  EXPECT_EQ(reinterpret_cast<host_Proc>(loadedClear), host_GetProcAddress(library, "glClear"));
  EXPECT_EQ(reinterpret_cast<host_Proc>(vrGL.glTexImage2D), host_GetProcAddress(library, "glTexImage2D"));

  vrClearGLEntryPoints();
  EXPECT_EQ(vrLoadGLLibrary("libGL.so.1"), 0);
  EXPECT_EQ(g_vrGLLibrary, library);
  EXPECT_EQ(vrGL.glClear, loadedClear);

  // A failed load puts the stubs back and does not leave the previous library's functions in the
  // table. The system library stays available all the same, so the next load returns the same
  // handle.
  EXPECT_EQ(vrLoadGLLibrary("libno-such-gl.so.9"), 1);
  EXPECT_EQ(vrGL.glClear, stubClear);
  EXPECT_EQ(vrLoadGLLibrary("opengl32.dll"), 0);
  EXPECT_EQ(g_vrGLLibrary, library);
  EXPECT_EQ(vrGL.glClear, loadedClear);
  EXPECT_EQ(vrPreloadGLSystemLibrary(), 1);
  vrUnloadGLLibrary();
}

TEST(GLFake, RecordsCallsAndAnswers) {
  {
    // The inner block sets the fake's lifetime: leaving it runs the destructor, and the checks
    // after the block depend on that.
    vrGLFake gl;
    gl.integers[VR_GL_MAX_TEXTURE_SIZE] = 2048;
    vrGL.glBindTexture(0x0DE1, 5);
    vrGL.glClearColor(0.5f, 0, 1, 0.25f);
    GLuint names[2] = {};
    vrGL.glGenTextures(2, names);
    GLint max = 0;
    vrGL.glGetIntegerv(VR_GL_MAX_TEXTURE_SIZE, &max);
    vrGL.glEnable(0x0BE2);
    EXPECT_EQ(max, 2048);
    EXPECT_EQ(names[0], 1u);
    EXPECT_EQ(names[1], 2u);
    EXPECT_EQ(vrGL.glIsTexture(2), 1);
    EXPECT_EQ(vrGL.glIsEnabled(0x0BE2), 1);
    // Recorded arguments are printed in decimal, so 0x0DE1 appears as 3553. The calls are kept in
    // order from index 0, which puts glClearColor at 1 and glGenTextures at 2.
    EXPECT_EQ(gl.callTexts("glBindTexture"), (std::vector<std::string>{"glBindTexture(3553,5)"}));
    EXPECT_EQ(gl.calls[1].text(), "glClearColor(0.5,0,1,0.25)");
    EXPECT_EQ(gl.calls[2].text(), "glGenTextures(2,ptr)");
  }
  // Once the fake is gone the stubs answer and nothing is recorded.
  EXPECT_EQ(vrGLFake::current(), nullptr);
  EXPECT_EQ(vrGL.glIsTexture(2), 0);
}


TEST(GLFake, ModelsMatrixStacksAndViewport) {
  vrGLFake gl;
  vrGL.glMatrixMode(VR_GL_PROJECTION);
  // The box is 200 wide and 100 high, so the x scale is 2 / 200 = 0.01, the y scale is 2 / 100 =
  // 0.02, and both translations are -1.
  vrGL.glOrtho(0, 200, 0, 100, -1, 1);
  vrGL.glPushMatrix();
  vrGL.glTranslatef(1, 2, 3);
  vrGL.glScalef(2, 2, 2);
  GLfloat m[16] = {};
  vrGL.glGetFloatv(VR_GL_PROJECTION_MATRIX, m);
  // ortho x translate x scale: the translation goes through the box.
  EXPECT_FLOAT_EQ(m[0], 0.02f);
  EXPECT_FLOAT_EQ(m[12], -1.0f + 0.01f);
  EXPECT_FLOAT_EQ(m[13], -1.0f + 0.04f);
  vrGL.glPopMatrix();
  vrGL.glGetFloatv(VR_GL_PROJECTION_MATRIX, m);
  EXPECT_FLOAT_EQ(m[0], 0.01f);
  EXPECT_FLOAT_EQ(m[12], -1.0f);
  vrGL.glPopMatrix();  // below the bottom: an error, the matrix stays
  EXPECT_EQ(vrGL.glGetError(), static_cast<GLenum>(VR_GL_STACK_UNDERFLOW));
  // The model-view stack is untouched, and a quarter turn about z moves x to y.
  vrGL.glMatrixMode(VR_GL_MODELVIEW);
  EXPECT_EQ(gl.top(VR_GL_MODELVIEW)[0], 1.0f);
  // The tolerance below is needed because the sine and cosine of 90 degrees are not exact in
  // floating point.
  vrGL.glRotatef(90, 0, 0, 1);
  EXPECT_NEAR(gl.top(VR_GL_MODELVIEW)[1], 1.0f, 1e-6f);
  EXPECT_NEAR(gl.top(VR_GL_MODELVIEW)[4], -1.0f, 1e-6f);
  vrGL.glViewport(10, 20, 300, 400);
  GLint v[4] = {};
  vrGL.glGetIntegerv(VR_GL_VIEWPORT, v);
  EXPECT_EQ(std::vector<GLint>(v, v + 4), (std::vector<GLint>{10, 20, 300, 400}));
  // With the context switched off, glGetString answers null, as it does from the stubs.
  gl.context = false;
  EXPECT_EQ(vrGL.glGetString(VR_GL_VENDOR), nullptr);
}

TEST(GLFake, ExtensionEntryPointsRecordTheirArguments) {
  vrGLFake gl;
  typedef void (*ActiveTexture)(GLenum);
  typedef void (*GenBuffers)(GLsizei, GLuint*);
  typedef void (*DeleteBuffers)(GLsizei, const GLuint*);
  // The pointer types must match the fake's functions exactly, since calling through a different
  // signature is undefined.
  auto active = reinterpret_cast<ActiveTexture>(vrGLGetProcAddress("glActiveTextureARB"));
  auto gen = reinterpret_cast<GenBuffers>(vrGLGetProcAddress("glGenBuffersARB"));
  auto del = reinterpret_cast<DeleteBuffers>(vrGLGetProcAddress("glDeleteBuffersARB"));
  ASSERT_TRUE(active && gen && del);
  active(0x84C1);
  GLuint names[2] = {};
  gen(2, names);
  // Two names, 1 and 2, were generated, and only the first is deleted, which leaves the set {2}.
  del(1, names);
  EXPECT_EQ(gl.callTexts(), (std::vector<std::string>{"glActiveTextureARB(33985)", "glGenBuffersARB(2,[1 2])",
                                                      "glDeleteBuffersARB(1,[1])"}));
  EXPECT_EQ(gl.buffers, (std::set<GLuint>{2}));
  // Entry points without a recorder of their own still record their call.
  reinterpret_cast<void (*)()>(vrGLGetProcAddress("glFogCoordfEXT"))();
  EXPECT_EQ(gl.calls.back().text(), "extension-proc()");
}

}  // namespace
