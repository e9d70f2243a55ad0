// MD2 models: decoding into the mesh's axes, the checks on counts, offsets
// and indices, and loading through the manager.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "scene/models/md2_model.h"
#include "scene/resources/resource_managers.h"
#include "tools/md2/md2_writer.h"

namespace {

using md2writer::Model;

// One triangle, one frame, a vertex at (1, 2, 3) with unit scale.
Model OneVertexModel() {
  Model m;
  m.skinWidth = 64;
  m.skinHeight = 32;
  m.skins = {"hero.tga"};
  m.texCoords = {{{0, 0}}, {{32, 16}}, {{64, 32}}};
  m.triangles = {{{0, 1, 2}, {0, 1, 2}}};
  md2writer::Frame f;
  // Each vertex is three position bytes and a normal index; 0 and 161 are the lowest and highest
  // indices the normal table accepts.
  f.vertices = {{1, 2, 3, 5}, {4, 5, 6, 0}, {7, 8, 9, 161}};
  m.frames = {f};
  return m;
}

// Overwrites one header field in little-endian order, after the 4 magic bytes: kVerts (5) lands on
// bytes 24 to 27. The cast to uint32_t makes the shifts well defined for negative values, so -1
// becomes four 0xFF bytes. The caller must pass a buffer that holds the field.
void SetField(std::vector<uint8_t>* bytes, int index, int32_t value) {
  uint8_t* p = bytes->data() + 4 + 4 * index;  // field 0 is the version
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(value) >> (8 * i));
}

// The values serve as SetField indices, so the order has to follow the file header; an enumerator
// inserted or moved would shift the bytes that later ones patch.
enum { kVersion = 0, kSkinW, kSkinH, kFrameSize, kSkins, kVerts, kSTs, kTris, kGlCmds, kFrames, kOffSkins, kOffST,
       kOffTris, kOffFrames };

}  // namespace

TEST(MD2Model, DecodesPositionsNormalsUVsAndTurnsTriangles) {
  std::vector<uint8_t> bytes = md2writer::Write(OneVertexModel());
  zov_cMD2Model model(nullptr, "none.md2", nullptr);  // no such file: empty
  EXPECT_EQ(model.GetFrameCount(), 0u);
  ASSERT_TRUE(model.ParseMD2(bytes.data(), bytes.size()));
  ASSERT_EQ(model.GetFrameCount(), 1u);
  ASSERT_EQ(model.GetVertexCount(), 3u);
  const float* p = model.GetFramePositions(0);
  // File (x, y, z) becomes (x, z, -y), so (1, 2, 3) is read back as (1, 3, -2).
  EXPECT_FLOAT_EQ(p[0], 1.0f);
  EXPECT_FLOAT_EQ(p[1], 3.0f);
  EXPECT_FLOAT_EQ(p[2], -2.0f);
  // Normals: table entry (nx, ny, nz) stored as (nx, nz, -ny).
  const float* n = model.GetFrameNormals(0);
  const float* t = md2_Normal(5);
  EXPECT_FLOAT_EQ(n[0], t[0]);
  EXPECT_FLOAT_EQ(n[1], t[2]);
  EXPECT_FLOAT_EQ(n[2], -t[1]);
  // (0, 0) -> (0, 1); (32, 16) on 64 x 32 -> (0.5, 0.5); (64, 32) -> (1, 0).
  const float* uv = model.GetTexCoords();
  EXPECT_FLOAT_EQ(uv[0], 0.0f);
  EXPECT_FLOAT_EQ(uv[1], 1.0f);
  EXPECT_FLOAT_EQ(uv[2], 0.5f);
  EXPECT_FLOAT_EQ(uv[3], 0.5f);
  EXPECT_FLOAT_EQ(uv[4], 1.0f);
  EXPECT_FLOAT_EQ(uv[5], 0.0f);
  const uint16_t* tri = model.GetTriangles();
  // The file's 0, 1, 2 comes back as 2, 1, 0, which reverses the winding. Vertex and texture
  // indices are reversed together, so each corner keeps its own pair.
  EXPECT_EQ((std::vector<uint16_t>(tri, tri + 6)), (std::vector<uint16_t>{2, 1, 0, 2, 1, 0}));
  EXPECT_STREQ(model.GetTextureName().Text(), "hero.tga");
  EXPECT_EQ(model.GetFramePositions(1), nullptr);
}

TEST(MD2Model, ScaleAndTranslateApplyBeforeTheAxesTurn) {
  Model m = OneVertexModel();
  m.frames[0].scale[0] = 2.0f;
  m.frames[0].scale[1] = 3.0f;
  m.frames[0].scale[2] = 4.0f;
  m.frames[0].translate[0] = 10.0f;
  m.frames[0].translate[1] = 20.0f;
  m.frames[0].translate[2] = 30.0f;
  std::vector<uint8_t> bytes = md2writer::Write(m);
  zov_cMD2Model model(nullptr, "none.md2", nullptr);
  ASSERT_TRUE(model.ParseMD2(bytes.data(), bytes.size()));
  const float* p = model.GetFramePositions(0);
  // Scale and translation belong to the file's axes: the file's z goes to p[1] with the z values,
  // 3 * 4 + 30 = 42. Turning first would have used the y values, 3 * 3 + 20 = 29.
  EXPECT_FLOAT_EQ(p[0], 1 * 2.0f + 10.0f);
  EXPECT_FLOAT_EQ(p[1], 3 * 4.0f + 30.0f);
  EXPECT_FLOAT_EQ(p[2], -(2 * 3.0f + 20.0f));
}

TEST(MD2Model, RefusesBadFilesAndStaysEmpty) {
  const std::vector<uint8_t> good = md2writer::Write(OneVertexModel());
  struct Case {
    const char* what;
    int field;  // -1: the change is made by hand below
    int32_t value;
  } cases[] = {
      {"version 7", kVersion, 7},
      {"negative vertex count", kVerts, -1},
      {"negative frame count", kFrames, -5},
      {"vertex count past the frames", kVerts, 1000},
      {"frame count past the file", kFrames, 0x7FFFFFFF},
      {"triangles past the file", kTris, 100000},
      {"triangle offset negative", kOffTris, -12},
      {"texture coordinates past the file", kOffST, 0x7FFFFFF0},
      {"skins past the file", kSkins, 1000},
      {"skin width 0", kSkinW, 0},
      {"triangle names a vertex it does not have", kVerts, 2},
      {"triangle names a texture coordinate it does not have", kSTs, 2},
  };
  // Each case starts from a fresh copy and a fresh model, so a refusal can come from just the one
  // changed field. Counts such as 0x7FFFFFFF would wrap if multiplied by the frame size in 32
  // bits.
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    SetField(&bytes, c.field, c.value);
    zov_cMD2Model model(nullptr, "none.md2", nullptr);
    EXPECT_FALSE(model.ParseMD2(bytes.data(), bytes.size())) << c.what;
    EXPECT_EQ(model.GetFrameCount(), 0u) << c.what;
    EXPECT_EQ(model.GetPositions(), nullptr) << c.what;
  }
  // Magic, a normal index of 162, and a file cut short.
  std::vector<uint8_t> bytes = good;
  // The last magic byte: IDP2 becomes IDP3.
  bytes[3] = '3';
  zov_cMD2Model model(nullptr, "none.md2", nullptr);
  EXPECT_FALSE(model.ParseMD2(bytes.data(), bytes.size()));
  Model m = OneVertexModel();
  m.frames[0].vertices[2].normal = 162;
  bytes = md2writer::Write(m);
  EXPECT_FALSE(model.ParseMD2(bytes.data(), bytes.size()));
  bytes = good;
  bytes.resize(bytes.size() - 1);
  EXPECT_FALSE(model.ParseMD2(bytes.data(), bytes.size()));
  // The MD2 header takes 68 bytes, so 67 cannot hold it. The good file is then accepted by the
  // same object, so earlier refusals leave nothing behind that blocks a later parse.
  EXPECT_FALSE(model.ParseMD2(good.data(), 67));
  EXPECT_TRUE(model.ParseMD2(good.data(), good.size()));
}

TEST(MD2Model, ManagerLoadsFromFileAndShares) {
  std::string path = std::string(::testing::TempDir()) + "tetra.md2";
  std::vector<uint8_t> bytes = md2writer::Write(md2writer::Tetrahedron(3, "tetra.tga"));
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  // Closing flushes the buffered bytes, so it has to come before the manager opens the file.
  std::fclose(f);

  zov_cMD2ModelMgr manager;
  auto* a = static_cast<zov_cMD2Model*>(manager.GetOrCreate(path.c_str(), nullptr));
  auto* b = static_cast<zov_cMD2Model*>(manager.GetOrCreate(path.c_str(), nullptr));
  ASSERT_EQ(a, b);
  // One object, but each GetOrCreate call counts as a reference, so two Release calls are needed
  // below.
  EXPECT_EQ(a->GetReferences(), 2);
  EXPECT_EQ(a->GetFrameCount(), 3u);
  EXPECT_EQ(a->GetVertexCount(), 4u);
  EXPECT_EQ(a->GetTriangleCount(), 4u);
  EXPECT_STREQ(a->GetTextureName().Text(), "tetra.tga");
  // Every normal decodes to a unit vector.
  for (uint32_t i = 0; i < 3 * 4; ++i) {
    const float* n = a->GetNormals() + 3 * i;
    EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-5f);
  }
  // A missing file gives an empty model, still listed.
  auto* missing = static_cast<zov_cMD2Model*>(manager.GetOrCreate("no/such.md2", nullptr));
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->GetFrameCount(), 0u);
  EXPECT_EQ(manager.Lookup("no/such.md2"), missing);
  EXPECT_EQ(manager.Release(a), 1);
  EXPECT_EQ(manager.Release(a), 0);
  EXPECT_EQ(manager.Release(missing), 0);
  // The list is empty only once the missing model has been released too, since it was listed like
  // a loaded one.
  EXPECT_EQ(manager.GetList(), nullptr);
}

TEST(MD2Model, NormalTableIsUnitAndNearestIsItself) {
  for (int i = 0; i < MD2_NORMAL_COUNT; ++i) {
    const float* n = md2_Normal(i);
    ASSERT_NE(n, nullptr);
    EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-5f);
    // This requires the entries to differ: of two equal ones, one would come back with the other's
    // index.
    EXPECT_EQ(md2_NearestNormal(n[0], n[1], n[2]), i);
  }
  EXPECT_EQ(md2_Normal(-1), nullptr);
  EXPECT_EQ(md2_Normal(162), nullptr);
}
