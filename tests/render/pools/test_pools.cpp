// Buffer-object uploads over the fake GL: the 44-byte form of a buffer
// upload, what is made resident and what is not, release and rebuild.
#include "render/mesh/mesh_internal.h"
#include "tests/render/draw_fixture.h"

namespace {

// Checks when recorded vertices become GL buffer objects and in which layout. A helper records a
// two-vertex buffer into memory owned by the test, and the cases upload, draw, release and rebuild
// it, reading results from the descriptor's flags and object name and from the fake GL's call
// list. The path level has to be set before recording, since it decides whether an upload reaches
// GL.
class Pools : public DrawFixture {
 protected:
  // A static buffer of two vertices with the given sets.
  int RecordBuffer(std::vector<uint8_t>* memory, int sets) {
    memory->assign(2 * static_cast<size_t>(vadurov_VertexStride(sets)), 0);
    int n = vadurov_BeginBuffer(memory->data(), 2, 1);
    for (int i = 0; i < 2; ++i) {
      vadurov_Color4ub(40, 10, 20, 30);
      vadurov_Normal3f(-1, 0, 1);
      // Sets go in ascending order because the last call decides the set count stored in the
      // descriptor.
      for (int s = 0; s < sets; ++s) vadurov_TexCoord2f(s, 1.0f + s, 2.0f + i);
      vadurov_Vertex3f(1.5f, 2.5f, 3.5f + i);
    }
    vadurov_EndBuffer();
    return n;
  }
};

TEST_F(Pools, BufferUploadSendsTheFortyFourByteForm) {
  Level(4, 2);
  std::vector<uint8_t> memory;
  int n = RecordBuffer(&memory, 2);
  gl.clear();
  // Two vertices of 44 bytes give the 88 bytes sent, although the recorded form takes 36 each.
  vadurov_UploadBuffer(n, memory.data(), 1);
  EXPECT_EQ(Only({"glGenBuffersARB", "glBindBufferARB", "glBufferDataARB"}),
            (std::vector<std::string>{"glGenBuffersARB(1,[1])", "glBindBufferARB(34962,1)",
                                      "glBufferDataARB(34962,88,ptr,35044)",
                                      // unbound again, so that client arrays stay client arrays
                                      "glBindBufferARB(34962,0)"}));
  const vadurov_MeshDesc* d = vadurov_BufferDesc(n);
  EXPECT_TRUE(d->flags & VADUROV_DESC_RESIDENT);
  EXPECT_TRUE(d->flags & VADUROV_DESC_UPLOADED_STATIC);
  EXPECT_EQ(d->resident, 1u);
  // The conversion itself.
  vadurov_ResidentVertex out[2];
  vadurov_ToResident(out, memory.data(), 2, 2);
  EXPECT_EQ(out[1].x, 1.5f);
  EXPECT_EQ(out[1].z, 4.5f);
  // Recording packed -1 to -128 and 1 to 127; both widen back to exactly -1 and 1.
  EXPECT_EQ(out[0].nx, -1.0f);
  EXPECT_EQ(out[0].ny, 0.0f);
  EXPECT_EQ(out[0].nz, 1.0f);
  EXPECT_EQ(out[0].red, 10);
  EXPECT_EQ(out[0].alpha, 40);
  EXPECT_EQ(out[1].s0, 1.0f);
  EXPECT_EQ(out[1].t0, 3.0f);
  EXPECT_EQ(out[1].s1, 2.0f);
  // Drawn from the buffer object in that form.
  gl.clear();
  vadurov_EnableState(VADUROV_STATE_PATH_RESIDENT);
  gl.clear();
  vadurov_DrawBuffer(n, 0, 2, 2, nullptr, nullptr, 0, 0);
  EXPECT_EQ(Only({"glVertexPointer", "glNormalPointer", "glDrawArrays"}),
            (std::vector<std::string>{"glVertexPointer(3,5126,44,null)", "glNormalPointer(5126,44,ptr)",
                                      "glDrawArrays(4,0,2)"}));
}

TEST_F(Pools, WhatIsNeverMadeResident) {
  std::vector<uint8_t> three;
  Level(4, 2);
  // Position, normal, colour and two sets fill the 44 bytes (12 + 12 + 4 + 16), so a third set has
  // no room.
  int n = RecordBuffer(&three, 3);
  gl.clear();
  vadurov_UploadBuffer(n, three.data(), 1);
  EXPECT_FALSE(vadurov_BufferDesc(n)->flags & VADUROV_DESC_RESIDENT);
  EXPECT_EQ(Count("glGenBuffersARB"), 0u);
  // Below path level 4 an upload only records the memory.
  Level(1, 2);
  std::vector<uint8_t> memory;
  int k = RecordBuffer(&memory, 1);
  // A copy at another address shows that the descriptor takes the upload's pointer over the one
  // given at begin.
  std::vector<uint8_t> moved = memory;
  vadurov_UploadBuffer(k, moved.data(), 0);
  EXPECT_EQ(vadurov_GetBufferData(k), moved.data());
  EXPECT_TRUE(gl.calls.empty());
}

TEST_F(Pools, ReleaseAndRebuildAfterANewContext) {
  Level(4, 2);
  std::vector<uint8_t> memory;
  int n = RecordBuffer(&memory, 1);
  vadurov_UploadBuffer(n, memory.data(), 1);
  std::vector<vadurov_PackedVertex> mesh;
  int m = RecordMesh(&mesh, 3, 1, 1);
  vadurov_UploadVertexBuffer(m, mesh.data());
  gl.clear();
  vadurov_ReleaseBufferObjects();
  // The mesh's object, name 2, is not among the names deleted.
  EXPECT_EQ(Calls("glDeleteBuffersARB"), std::vector<std::string>{"glDeleteBuffersARB(1,[1])"});
  EXPECT_EQ(vadurov_BufferDesc(n)->resident, 0u);
  gl.clear();
  // No memory is passed in, so both vectors must still be alive here. The buffer goes first (2 x
  // 44 = 88), then the packed mesh (3 x 24 = 72), taking the fresh names 3 and 4.
  vadurov_RebuildVertexPools();
  EXPECT_EQ(Calls("glBufferDataARB"),
            (std::vector<std::string>{"glBufferDataARB(34962,88,ptr,35044)", "glBufferDataARB(34962,72,ptr,35044)"}));
  EXPECT_EQ(vadurov_BufferDesc(n)->resident, 3u);
  EXPECT_EQ(vadurov_MeshDescAt(m)->resident, 4u);
}

}  // namespace
