// The drawing front over the fake GL: vertex layouts, the immediate calls in a
// primitive, recording into buffers and meshes (bytes, flags, strides, the
// begin count as a bound), next-fit descriptors and the draw calls' checks.
#include "render/mesh/mesh_internal.h"
#include "tests/render/draw_fixture.h"

namespace {

class DrawingFront : public DrawFixture {};

TEST_F(DrawingFront, LayoutsAndPackedNormals) {
  EXPECT_EQ(sizeof(vadurov_MeshDesc), 16u);
  EXPECT_EQ(sizeof(vadurov_PackedVertex), 24u);
  EXPECT_EQ(sizeof(vadurov_ResidentVertex), 44u);
  EXPECT_EQ(vadurov_VertexStride(0), 20);
  EXPECT_EQ(vadurov_VertexStride(2), 36);
  EXPECT_EQ(vadurov_VertexStride(7), 76);
  EXPECT_EQ(vadurov_VertexStride(8), 0);
  EXPECT_EQ(vadurov_VertexStride(-1), 0);
  const struct {
    float in;
    int out;
  } cases[] = {{-1, -128}, {1, 127}, {0.5f, 63}, {2, 127}, {-5, -128}, {-0.5f, -64}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(vadurov_PackNormal(c.in), c.out) << c.in;
}

TEST_F(DrawingFront, ImmediateCallsGoStraightToGLInsideAPrimitive) {
  Level(1, 2);
  const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  vadurov_Begin(3, m);
  EXPECT_EQ(vadurov_PrimitiveOpen(), 1);
  vadurov_Color4f(1, 0, 0.5f, 1);
  vadurov_Color4ub(9, 1, 2, 3);
  vadurov_TexCoord2f(1, 0.25f, 0.75f);
  vadurov_Normal3f(0, 0, 1);
  vadurov_Vertex3f(1, 2, 3);
  vadurov_End();
  vadurov_End();  // nothing open: nothing happens
  EXPECT_EQ(vadurov_PrimitiveOpen(), 0);
  EXPECT_EQ(Only({"glBegin", "glColor4f", "glColor4ub", "glMultiTexCoord2fARB", "glNormal3f", "glVertex3f", "glEnd",
                  "glPushMatrix", "glPopMatrix"}),
            (std::vector<std::string>{"glPushMatrix()", "glBegin(5)", "glColor4f(0,0.5,1,1)", "glColor4ub(1,2,3,9)",
                                      "glMultiTexCoord2fARB(33985,0.25,0.75)", "glNormal3f(0,0,1)",
                                      "glVertex3f(1,2,3)", "glEnd()", "glPopMatrix()"}));
  // The texture matrix was reset and the cached view times the matrix loaded.
  EXPECT_LT(IndexOf("glMatrixMode(5890)"), IndexOf("glLoadIdentity()"));
  EXPECT_EQ(Count("glMultMatrixf"), 1u);
  EXPECT_EQ(gl.top(VR_GL_MODELVIEW)[12], 0.0f);  // popped
  // At path level 0 the unit is not named.
  Level(0, 0);
  vadurov_Begin(2, nullptr);
  vadurov_TexCoord2f(1, 0.5f, 0.5f);
  vadurov_End();
  EXPECT_EQ(Calls("glTexCoord2f"), std::vector<std::string>{"glTexCoord2f(0.5,0.5)"});
  EXPECT_EQ(Count("glMultMatrixf"), 0u);
}

TEST_F(DrawingFront, RecordedBufferBytesFlagsAndStride) {
  Level(4, 2);
  std::vector<uint8_t> memory(3 * 36, 0xEE);
  int n = vadurov_BeginBuffer(memory.data(), 3, 1);
  ASSERT_EQ(n, 0);
  vadurov_Color4f(1, 0, 0.5f, 1);
  vadurov_Normal3f(-1, 0.5f, 2);
  vadurov_TexCoord2f(1, 3, 4);
  vadurov_TexCoord2f(0, 1, 2);  // the last call decides the set count: 1
  vadurov_Vertex3f(7, 8, 9);
  vadurov_Color4ub(4, 1, 2, 3);
  vadurov_Vertex3f(10, 11, 12);
  EXPECT_EQ(vadurov_EndBuffer(), 2);
  EXPECT_TRUE(gl.calls.empty());  // nothing drawn while recording off path 1
  const vadurov_MeshDesc* d = vadurov_BufferDesc(n);
  EXPECT_EQ(d->count, 2);
  EXPECT_EQ(d->flags & 0x3F, VADUROV_DESC_COLOUR | VADUROV_DESC_NORMAL | VADUROV_DESC_TEXCOORD | (1 << 3));
  EXPECT_TRUE(d->flags & VADUROV_DESC_IN_USE);
  EXPECT_TRUE(d->flags & VADUROV_DESC_STATIC);
  EXPECT_EQ((d->flags >> 10) & 7, 3);  // the vertex path at begin
  EXPECT_EQ(vadurov_DescData(d), memory.data());
  vadurov_Vertex v;
  std::memcpy(&v, memory.data(), sizeof v);
  EXPECT_EQ(v.x, 7.0f);
  EXPECT_EQ(v.z, 9.0f);
  EXPECT_EQ(v.red, 0);
  EXPECT_EQ(v.green, 127);
  EXPECT_EQ(v.blue, 255);
  EXPECT_EQ(v.alpha, 255);
  EXPECT_EQ(v.nx, -128);
  EXPECT_EQ(v.ny, 63);
  EXPECT_EQ(v.nz, 127);
  float st[2];
  std::memcpy(st, memory.data() + 20, 8);
  EXPECT_EQ(st[0], 1.0f);
  // The second vertex starts 28 bytes on (one set).
  std::memcpy(&v, memory.data() + 28, sizeof v);
  EXPECT_EQ(v.x, 10.0f);
  EXPECT_EQ(v.red, 1);
  EXPECT_EQ(v.alpha, 4);
}

TEST_F(DrawingFront, RecordingStopsAtTheBeginCount) {
  // Caller memory sized for two packed vertices, with a guard after it.
  std::vector<vadurov_PackedVertex> memory(3);
  std::memset(memory.data(), 0x5A, sizeof(vadurov_PackedVertex) * 3);
  int m = vadurov_BeginMesh(memory.data(), 2, 1);
  ASSERT_GE(m, 0);
  for (int i = 0; i < 3; ++i) {
    vadurov_Color4f(1, 1, 1, 1);
    vadurov_TexCoord2f(0, 1, 1);
    vadurov_Vertex3f(100.0f + i, -3.0f, 9.0f);
  }
  vadurov_EndMesh();
  EXPECT_EQ(memory[0].x, 100);
  EXPECT_EQ(memory[0].y, -3);
  EXPECT_EQ(memory[1].x, 101);
  const uint8_t* guard = reinterpret_cast<const uint8_t*>(&memory[2]);
  for (size_t i = 0; i < sizeof(vadurov_PackedVertex); ++i) EXPECT_EQ(guard[i], 0x5A) << i;
  EXPECT_EQ(vadurov_MeshDescAt(m)->count, 2);
  // Packed vertices hold units 0 and 1 only: unit 2 is counted, not written.
  int k = vadurov_BeginMesh(memory.data(), 1, 0);
  vadurov_TexCoord2f(2, 7, 7);
  EXPECT_EQ(vadurov_DescSets(vadurov_MeshDescAt(k)), 3);
  EXPECT_EQ(memory[1].x, 101);
  // Outside any recording the calls write nothing.
  vadurov_ResetImmediateState();
  vadurov_Vertex3f(1, 1, 1);
  EXPECT_EQ(memory[0].x, 100);
}

TEST_F(DrawingFront, NextFitAllocationAndRefusedBegins) {
  uint8_t memory[96];
  for (int i = 0; i < 4; ++i) EXPECT_EQ(vadurov_BeginMesh(memory, 1, 0), i);
  EXPECT_EQ(vadurov_BeginMesh(memory, 1, 0), -1);  // full
  vadurov_FreeMesh(2);
  vadurov_FreeMesh(1);
  EXPECT_EQ(vadurov_BeginMesh(memory, 1, 0), 1);  // scan from 0: the first free
  EXPECT_EQ(vadurov_BeginMesh(memory, 1, 0), 2);  // last + 1 is free
  EXPECT_EQ(vadurov_MeshAllocations(), 6);
  EXPECT_EQ(vadurov_BeginMesh(nullptr, 1, 0), -1);
  vadurov_FreeMesh(3);
  vadurov_Begin(2, nullptr);
  EXPECT_EQ(vadurov_BeginMesh(memory, 1, 0), -1);  // a primitive is open
  EXPECT_EQ(vadurov_BeginBuffer(memory, 1, 0), -1);
  vadurov_End();
  EXPECT_EQ(vadurov_MeshAllocations(), 6);
  EXPECT_EQ(vadurov_BeginMesh(memory, 1, 0), 3);
  // Draws outside the tables draw and count nothing.
  gl.clear();
  vadurov_DrawMesh(4, 0, 1, 2, nullptr);
  vadurov_DrawMesh(-1, 0, 1, 2, nullptr);
  vadurov_DrawBuffer(4, 0, 1, 2, nullptr, nullptr, 0, 0);
  vadurov_DrawIndexed(nullptr, 0, 1, 2, nullptr, nullptr, 0, 0);
  EXPECT_TRUE(gl.calls.empty());
  EXPECT_EQ(vadurov_CapsRecord()->drawCounters[2], 0u);
}

TEST_F(DrawingFront, OpenPrimitivesCloseWithTheirOwnMatrixRestore) {
  Level(1, 2);
  vadurov_Begin(2, nullptr);
  vadurov_EndOpenPrimitive();
  EXPECT_EQ(Only({"glPushMatrix", "glEnd", "glPopMatrix"}),
            (std::vector<std::string>{"glPushMatrix()", "glEnd()", "glPopMatrix()"}));
  // The software-transform batch pushes nothing: its close pops nothing.
  const uint16_t indexes[3] = {0, 1, 2};
  const float positions[12] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1};
  vadurov_IndexedGeometry g = {};
  g.indexes = indexes;
  g.positions = positions;
  const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
  gl.clear();
  vadurov_DrawIndexed(&g, 0, 3, 2, m, nullptr, 0, 0x80);
  vadurov_DrawIndexed(&g, 0, 3, 2, m, nullptr, 0, 0x80);
  EXPECT_EQ(vadurov_PrimitiveOpen(), 1);
  vadurov_EndOpenPrimitive();
  EXPECT_EQ(vadurov_PrimitiveOpen(), 0);
  EXPECT_EQ(Count("glBegin"), 1u);
  EXPECT_EQ(Count("glVertex3f"), 6u);
  EXPECT_EQ(Calls("glVertex3f")[1], "glVertex3f(11,0,0)");
  EXPECT_EQ(Count("glEnd"), 1u);
  EXPECT_EQ(Count("glPopMatrix"), 0u);
}

TEST_F(DrawingFront, QuadStreamReplaysCornersInStripOrder) {
  Level(1, 2);
  for (int i = 0; i < 4; ++i) vadurov_PushCommand(1.0f, 0.25f * i, 0, 0);
  vadurov_SetQuadTexCoords(0, 0, 0, 1, 1);
  vadurov_Begin(3, nullptr);
  vadurov_ReplayCommands(10, 20, 30, 40, 1, 2, 3, 4);
  vadurov_End();
  EXPECT_EQ(Only({"glColor4f", "glMultiTexCoord2fARB", "glVertex3f"}),
            (std::vector<std::string>{"glColor4f(0,0,0,1)", "glMultiTexCoord2fARB(33984,0,0)", "glVertex3f(10,20,1)",
                                      "glColor4f(0.25,0,0,1)", "glMultiTexCoord2fARB(33984,1,0)",
                                      "glVertex3f(30,20,3)", "glColor4f(0.5,0,0,1)",
                                      "glMultiTexCoord2fARB(33984,0,1)", "glVertex3f(10,40,2)",
                                      "glColor4f(0.75,0,0,1)", "glMultiTexCoord2fARB(33984,1,1)",
                                      "glVertex3f(30,40,4)"}));
  // The units given are forgotten after a replay.
  gl.clear();
  vadurov_Begin(3, nullptr);
  vadurov_ReplayCommands(0, 0, 1, 1, 0, 0, 0, 0);
  vadurov_End();
  EXPECT_EQ(Count("glMultiTexCoord2fARB"), 0u);
}

TEST_F(DrawingFront, VectorOperations) {
  float v[3] = {0, 0, 0};
  vadurov_Normalize3(v);
  EXPECT_EQ(v[0], 0.0f);
  float w[3] = {3, 0, 4};
  vadurov_Normalize3(w);
  EXPECT_FLOAT_EQ(w[0], 0.6f);
  EXPECT_FLOAT_EQ(w[2], 0.8f);
  EXPECT_EQ(vadurov_HalfToFloat(0x3F80), 1.0f);
  EXPECT_EQ(vadurov_HalfToFloat(-0x3F80), -1.0f);
  float c[3];
  const float x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  vadurov_Cross3(c, x, y);
  EXPECT_EQ(c[2], 1.0f);
  // A translation after a rotation by a quarter turn about z.
  const float rot[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const float move[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  float out[16] = {};
  vadurov_AffineMul(out, rot, move);
  float p[3] = {1, 0, 0};
  vadurov_TransformAffine(p, out);
  EXPECT_FLOAT_EQ(p[0], 5.0f);
  EXPECT_FLOAT_EQ(p[1], 7.0f);
}

}  // namespace
