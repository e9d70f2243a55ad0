// Mesh resources: key-framed vertex positions and normals, texture
// coordinates and triangles, drawn by the "Model" primitive. The buffers are
// filled by a reader (zov_cMD2Model) through Allocate; Unload frees them.
#pragma once
#include <cstdint>

#include "core/text/engine_string.h"
#include "scene/resources/resource.h"

struct vadurov_IndexedGeometry;

class zov_cMesh : public zov_cResource {
 public:
  zov_cMesh(zov_cResourceMgr* manager, const char* name);
  ~zov_cMesh() override;
  // Frees the five buffers (each nulled); the counts stay.
  void Unload() override;

  // Stores the counts and makes the buffers: positions and normals of
  // frames x vertices entries of three floats, texture coordinates of two
  // floats, triangles of six 16-bit indices. Sizes are worked out in 64
  // bits; false (counts 0, nothing held) when one does not fit 32 bits or
  // memory is short.
  bool Allocate(uint32_t frames, uint32_t vertices, uint32_t triangles, uint32_t texCoords);

  // Writes the texture-coordinate buffer and the triangle buffer into the
  // caller's renderer geometry record and the triangle count into
  // *triangles; true.
  bool DescribeMesh(vadurov_IndexedGeometry* record, uint32_t* triangles) const;

  const core_cString& GetTextureName() const { return m_TextureName; }
  float* GetPositions() const { return m_Positions; }
  float* GetNormals() const { return m_Normals; }
  float* GetTexCoords() const { return m_TexCoords; }
  uint16_t* GetTriangles() const { return m_Triangles; }
  // Key frame f's positions and normals (three floats a vertex); null
  // outside the frames.
  const float* GetFramePositions(uint32_t f) const;
  const float* GetFrameNormals(uint32_t f) const;
  uint32_t GetFrameCount() const { return m_FrameCount; }
  uint32_t GetVertexCount() const { return m_VertexCount; }
  uint32_t GetTriangleCount() const { return m_TriangleCount; }
  uint32_t GetTexCoordCount() const { return m_TexCoordCount; }

 protected:
  core_cString m_TextureName;
  float* m_Positions;
  float* m_Normals;
  float* m_Extra;  // never filled here; freed when set
  float* m_TexCoords;
  uint16_t* m_Triangles;
  uint32_t m_FrameCount;
  uint32_t m_VertexCount;
  uint32_t m_TriangleCount;
  uint32_t m_TexCoordCount;
};
