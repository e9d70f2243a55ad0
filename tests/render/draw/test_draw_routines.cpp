// The draw routines over the fake GL: the table each path level and unit
// count gives, the packed mesh routines (arrays, buffer objects, the blended
// pass for a third set with the states given back, the fallback for meshes
// without a buffer object), the display lists of vertex path 1, and
// coordinate generation per unit.
#include "render/draw/draw_routines.h"
#include "render/draw/tex_gen.h"
#include "render/mesh/mesh_internal.h"
#include "tests/render/draw_fixture.h"

namespace {

// Checks which GL calls the draw routines make, by recording them in the fake and comparing names,
// arguments and order. A case first calls Level(), which reloads the entry points, writes the unit
// count into the capability word and refills g_vadurovDraw. It then records a mesh or buffer,
// clears the log and draws, so the counts cover just the step under test. Where a routine changes
// state, the case also compares the renderer's own record before and after.
class DrawRoutines : public DrawFixture {};

TEST_F(DrawRoutines, TablesByPathLevelAndUnits) {
  struct Case {
    int level, units;
    vadurov_DrawRoutine buffer2, buffer3, mesh2, mesh3;
    vadurov_IndexedRoutine indexed;
  };
  // The slots depend on level and units together. Level 0 ignores its four units and gives the
  // same routines as level 1 with one unit. At level 4 with one unit the buffers drop to plain
  // arrays, while the packed meshes keep the buffer object routine and indexed draws stay multi.
  const Case cases[] = {
      {0, 4, vadurov_DrawBufferArrays, vadurov_DrawBufferArrays, vadurov_DrawPackedImmediate,
       vadurov_DrawPackedImmediate, vadurov_DrawIndexedOneSet},
      {1, 1, vadurov_DrawBufferArrays, vadurov_DrawBufferArrays, vadurov_DrawPackedImmediate,
       vadurov_DrawPackedImmediate, vadurov_DrawIndexedOneSet},
      {1, 2, vadurov_DrawBufferMultiArrays, vadurov_DrawBufferMultiArrays, vadurov_DrawPackedArrays,
       vadurov_DrawPackedArrays, vadurov_DrawIndexedMulti},
      {4, 2, vadurov_DrawBufferMultiArrays, vadurov_DrawBufferObject, vadurov_DrawPackedArrays,
       vadurov_DrawPackedBufferObject, vadurov_DrawIndexedMulti},
      {4, 1, vadurov_DrawBufferArrays, vadurov_DrawBufferArrays, vadurov_DrawPackedArrays,
       vadurov_DrawPackedBufferObject, vadurov_DrawIndexedMulti},
  };
  for (const Case& c : cases) {
    Level(c.level, c.units);
    const vadurov_DrawTables& t = g_vadurovDraw;
    EXPECT_EQ(t.buffer[0], vadurov_DrawBufferImmediate) << c.level;
    // The conditional binds looser than ||, so the whole test picks the routine: {1, 1} gives
    // vadurov_DrawBufferList, while {1, 2} and {4, 1} give vadurov_DrawBufferListOrImmediate.
    EXPECT_EQ(t.buffer[1], c.level == 0 || (c.level <= 2 && c.units < 2) ? vadurov_DrawBufferList : vadurov_DrawBufferListOrImmediate);
    EXPECT_EQ(t.buffer[2], c.buffer2) << c.level << "/" << c.units;
    EXPECT_EQ(t.buffer[3], c.buffer3) << c.level << "/" << c.units;
    EXPECT_EQ(t.buffer[4], vadurov_DrawNone);
    EXPECT_EQ(t.indexed, c.indexed) << c.level << "/" << c.units;
    EXPECT_EQ(t.mesh[0], vadurov_DrawPackedImmediate);
    EXPECT_EQ(t.mesh[2], c.mesh2) << c.level << "/" << c.units;
    EXPECT_EQ(t.mesh[3], c.mesh3) << c.level << "/" << c.units;
    EXPECT_EQ(t.mesh[4], vadurov_DrawNone);
  }
  // Level 5 keeps the tables as they are.
  Level(5, 2);
  // The last case, {4, 1}, left this routine in mesh[3].
  EXPECT_EQ(g_vadurovDraw.mesh[3], vadurov_DrawPackedBufferObject);
}

TEST_F(DrawRoutines, ResidentMeshDrawsFromItsBufferObject) {
  Level(4, 2);
  std::vector<vadurov_PackedVertex> memory;
  int m = RecordMesh(&memory, 4, 2, 1);
  // The upload sets the resident flag; without it the mesh would draw from client memory, as the
  // next test shows.
  vadurov_UploadVertexBuffer(m, memory.data());
  ASSERT_TRUE(vadurov_MeshDescAt(m)->flags & VADUROV_DESC_RESIDENT);
  gl.clear();
  vadurov_DrawMesh(m, 0, 4, 2, nullptr);
  // With a buffer object bound, the pointer arguments are byte offsets into it. The position lies
  // at offset 0 and so prints as null, while colour and coordinates have non-zero offsets. The
  // stride is the 24 bytes of a packed vertex, and the second coordinate pointer serves the second
  // set.
  EXPECT_EQ(Only({"glBindBufferARB", "glVertexPointer", "glColorPointer", "glTexCoordPointer", "glDrawArrays"}),
            (std::vector<std::string>{"glBindBufferARB(34962,1)", "glVertexPointer(2,5122,24,null)",
                                      "glColorPointer(4,5121,24,ptr)", "glTexCoordPointer(2,5126,24,ptr)",
                                      "glTexCoordPointer(2,5126,24,ptr)", "glDrawArrays(4,0,4)"}));
  EXPECT_EQ(Count("glPushMatrix"), 1u);
  EXPECT_EQ(Count("glPopMatrix"), 1u);
  EXPECT_EQ(vadurov_CapsRecord()->drawCounters[2], 1u);
  // Every array is switched off again.
  EXPECT_EQ(Count("glEnableClientState"), Count("glDisableClientState") - 0u);
}

TEST_F(DrawRoutines, MeshWithoutBufferObjectDrawsFromClientMemory) {
  Level(4, 2);
  std::vector<vadurov_PackedVertex> memory;
  // Begun non-static: never uploaded, so it has no buffer object.
  int m = RecordMesh(&memory, 3, 1, 0);
  vadurov_UploadVertexBuffer(m, memory.data());
  EXPECT_FALSE(vadurov_MeshDescAt(m)->flags & VADUROV_DESC_RESIDENT);
  gl.clear();
  vadurov_DrawMesh(m, 0, 3, 2, nullptr);
  // Binding buffer 0 comes first: with another buffer still bound, GL would read the client
  // address as an offset. The position pointer is now a real address, hence ptr and not null.
  EXPECT_EQ(Only({"glBindBufferARB", "glVertexPointer", "glDrawArrays"}),
            (std::vector<std::string>{"glBindBufferARB(34962,0)", "glVertexPointer(2,5122,24,ptr)",
                                      "glDrawArrays(4,0,3)"}));
  // A failed name makes no resident mesh either.
  gl.missingProcs.insert("glGenBuffersARB");
  // Level() has already loaded the entry points, so the missing name takes effect only once the
  // loader runs again.
  vrInitGLVertexProgramARB();
  std::vector<vadurov_PackedVertex> other;
  int k = RecordMesh(&other, 3, 1, 1);
  vadurov_UploadVertexBuffer(k, other.data());
  EXPECT_FALSE(vadurov_MeshDescAt(k)->flags & VADUROV_DESC_RESIDENT);
}

TEST_F(DrawRoutines, ThirdSetOnTwoUnitsIsOneBlendedEqualPass) {
  Level(1, 2);
  // These values differ from those the blended pass sets, so a state that was not given back would
  // show up below.
  vadurov_SetBlendFunc(0, 0);
  vadurov_SetDepthFunc(3);
  vadurov_EnableState(VADUROV_STATE_DEPTH_WRITE);
  uint32_t states = vadurov_GetStateMask(), mode = vadurov_GetModeWord();
  std::vector<vadurov_PackedVertex> memory;
  // Three sets on two units: the arrays take the first two, which leaves the third for the extra
  // pass.
  int m = RecordMesh(&memory, 3, 3, 1);
  gl.clear();
  vadurov_DrawMesh(m, 0, 3, 2, nullptr);
  // Two units through arrays, then one pass in glBegin with alpha 128.
  EXPECT_EQ(Count("glTexCoordPointer"), 2u);
  EXPECT_EQ(Count("glDrawArrays"), 1u);
  EXPECT_EQ(Count("glBegin"), 1u);
  EXPECT_EQ(Calls("glColor4ub").size(), 3u);
  // Vertex 1 was recorded with red 10 x 1 and alpha 255; the pass keeps the colour and replaces
  // the alpha with 128.
  EXPECT_EQ(Calls("glColor4ub")[1], "glColor4ub(10,20,30,128)");
  EXPECT_EQ(Calls("glVertex2i")[2], "glVertex2i(2,4)");
  size_t equal = IndexOf("glDepthFunc(514)");
  size_t begin = IndexOf("glBegin(4)");
  ASSERT_NE(equal, std::string::npos);
  // The equal depth test (514) limits the second pass to pixels whose depth the first one left, so
  // it must be set before glBegin. IndexOf returns npos, the largest size_t, for a call that was
  // not made, so a missing call fails these comparisons too.
  EXPECT_LT(equal, begin);
  EXPECT_LT(IndexOf("glBlendFunc(770,771)"), begin);
  EXPECT_LT(IndexOf("glDepthMask(0)"), begin);
  EXPECT_GT(IndexOf("glDepthFunc(515)", begin), begin);  // given back
  EXPECT_EQ(vadurov_GetStateMask(), states);
  EXPECT_EQ(vadurov_GetModeWord(), mode);
  // The state mask is the renderer's record; this looks at the fake GL itself, so the two must
  // agree that blending is off.
  EXPECT_EQ(gl.enabled.count(VR_GL_BLEND), 0u);
}

TEST_F(DrawRoutines, DisplayListsFollowTheVertexPath) {
  Level(1, 2);
  std::vector<uint8_t> memory(2 * 28);
  // Recorded before path 1 is entered, so the list has to be built from the stored vertices when
  // the path changes.
  int n = vadurov_BeginBuffer(memory.data(), 2, 1);
  for (int i = 0; i < 2; ++i) {
    vadurov_Color4ub(255, 1, 2, 3);
    vadurov_TexCoord2f(0, 0.5f, 0.5f);
    vadurov_Vertex3f(1, 2, 3);
  }
  vadurov_EndBuffer();
  gl.clear();
  vadurov_EnableState(VADUROV_STATE_PATH_LISTS);
  // 4864 is GL_COMPILE: the list is built without being drawn.
  EXPECT_EQ(Only({"glNewList", "glEndList"}), (std::vector<std::string>{"glNewList(1,4864)", "glEndList()"}));
  EXPECT_EQ(Count("glVertex3f"), 2u);
  EXPECT_EQ(Count("glNormal3b"), 2u);  // lists carry colour and normal always
  EXPECT_EQ(g_vadurov.tables.bufferLists[n], 1u);
  // Bits 10 to 12 of the flags hold the path the buffer was last prepared for: 1 for lists, 2 for
  // arrays.
  EXPECT_EQ((vadurov_BufferDesc(n)->flags >> 10) & 7, 1);
  // Entering again rebuilds: the old lists go first.
  gl.clear();
  vadurov_EnableState(VADUROV_STATE_PATH_LISTS);
  // The second argument is a range, so this deletes lists 1 and 2.
  EXPECT_EQ(Calls("glDeleteLists"), std::vector<std::string>{"glDeleteLists(1,2)"});
  // Leaving path 1 drops them and stamps the new path.
  uint32_t list = g_vadurov.tables.bufferLists[n];
  gl.clear();
  vadurov_EnableState(VADUROV_STATE_PATH_ARRAYS);
  EXPECT_EQ(Calls("glDeleteLists"), std::vector<std::string>{"glDeleteLists(" + std::to_string(list) + ",2)"});
  EXPECT_EQ(g_vadurov.tables.bufferLists[n], 0u);
  EXPECT_EQ((vadurov_BufferDesc(n)->flags >> 10) & 7, 2);
  // Recording on path 1 compiles into a list as it goes.
  vadurov_EnableState(VADUROV_STATE_PATH_LISTS);
  gl.clear();
  // Unlike the first buffer, this one is begun while path 1 is active. The log was cleared after
  // the switch, so the list calls below come from the recording itself.
  int k = vadurov_BeginBuffer(memory.data(), 1, 0);
  vadurov_Color4f(1, 1, 0, 0);
  vadurov_Vertex3f(4, 5, 6);
  vadurov_EndBuffer();
  // Vadurov_Color4f takes alpha first, so (1, 1, 0, 0) reaches GL as red 1, green 0, blue 0, alpha
  // 1. The colour and vertex must fall between glNewList and glEndList, or they would not be part
  // of the list.
  EXPECT_EQ(Only({"glGenLists", "glNewList", "glColor4f", "glVertex3f", "glEndList"}),
            (std::vector<std::string>{"glGenLists(1)", "glNewList(" + std::to_string(g_vadurov.tables.bufferLists[k]) +
                                                           ",4864)",
                                      "glColor4f(1,0,0,1)", "glVertex3f(4,5,6)", "glEndList()"}));
}

TEST_F(DrawRoutines, CoordinateGenerationPerUnit) {
  Level(1, 2);
  // Setup and reset both act on the mode stored for the unit, so it is written before either is
  // called.
  g_vadurov.tables.texGenMode[1] = VADUROV_TEXGEN_REFLECTION;
  vadurov_SetupTexGen(1);
  // GL_TEXTURE0 is 33984, so unit 1 is 33985.
  EXPECT_EQ(Calls("glActiveTextureARB"), std::vector<std::string>{"glActiveTextureARB(33985)"});
  EXPECT_EQ(Calls("glTexGeni").size(), 3u);
  EXPECT_EQ(gl.enabled.count(VR_GL_TEXTURE_GEN_R), 1u);
  gl.clear();
  vadurov_ResetTexGen(1);
  EXPECT_EQ(gl.enabled.count(VR_GL_TEXTURE_GEN_S), 0u);
  // Reset puts S back to GL_EYE_LINEAR (9216), the mode GL starts with, besides switching
  // generation off.
  EXPECT_EQ(Calls("glTexGeni")[0], "glTexGeni(8192,9472,9216)");
  // Mode 0 on reset only selects the unit and the texture matrix.
  gl.clear();
  vadurov_ResetTexGen(0);
  EXPECT_EQ(Only({"glActiveTextureARB", "glMatrixMode", "glTexGeni"}),
            (std::vector<std::string>{"glActiveTextureARB(33984)", "glMatrixMode(5890)"}));
  // Units beyond the per-unit tables are ignored.
  gl.clear();
  vadurov_SetupTexGen(2);
  vadurov_ResetTexGen(-1);
  // The range check comes before the unit is selected, so not even glActiveTextureARB is called
  // for 2 or -1.
  EXPECT_TRUE(gl.calls.empty());
}

}  // namespace
