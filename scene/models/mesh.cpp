// Mesh buffers.
#include "scene/models/mesh.h"

#include <new>

#include "render/draw/draw_routines.h"

// Owns a mesh's flat arrays and hands out pointers into them. Allocate drops the old arrays, makes
// zero-filled new ones and sets the counts last, after which a reader fills them through the
// getters. Pointers handed out hold only until the next Unload or Allocate.
zov_cMesh::zov_cMesh(zov_cResourceMgr* manager, const char* name)
    : zov_cResource(manager, name), m_Positions(nullptr), m_Normals(nullptr), m_Extra(nullptr),
      m_TexCoords(nullptr), m_Triangles(nullptr), m_FrameCount(0), m_VertexCount(0), m_TriangleCount(0),
      m_TexCoordCount(0) {}

zov_cMesh::~zov_cMesh() { Unload(); }

void zov_cMesh::Unload() {
  delete[] m_Positions;
  delete[] m_Normals;
  delete[] m_Extra;
  delete[] m_TexCoords;
  delete[] m_Triangles;
  // Nulling lets Unload run again, as it does in the destructor, and makes the frame getters
  // return null although the counts stay.
  m_Positions = m_Normals = m_Extra = m_TexCoords = nullptr;
  m_Triangles = nullptr;
}

bool zov_cMesh::Allocate(uint32_t frames, uint32_t vertices, uint32_t triangles, uint32_t texCoords) {
  Unload();
  // Cleared before the first check, so a failed call leaves an empty mesh rather than old counts
  // without buffers.
  m_FrameCount = m_VertexCount = m_TriangleCount = m_TexCoordCount = 0;
  // The first operand is widened so the product is not cut to 32 bits: 200 frames of 500 vertices
  // give 300000 floats.
  const uint64_t keyFloats = uint64_t(frames) * vertices * 3;
  const uint64_t uvFloats = uint64_t(texCoords) * 2;
  const uint64_t indices = uint64_t(triangles) * 6;
  // Every buffer's byte size must fit the 32-bit sizes the allocator takes.
  if (keyFloats * sizeof(float) > 0xFFFFFFFFull || uvFloats * sizeof(float) > 0xFFFFFFFFull ||
      indices * sizeof(uint16_t) > 0xFFFFFFFFull)
    return false;
  // An empty buffer stays null.
  if (keyFloats) m_Positions = new (std::nothrow) float[keyFloats]();
  if (keyFloats) m_Normals = new (std::nothrow) float[keyFloats]();
  if (uvFloats) m_TexCoords = new (std::nothrow) float[uvFloats]();
  if (indices) m_Triangles = new (std::nothrow) uint16_t[indices]();
  if ((keyFloats && (!m_Positions || !m_Normals)) || (uvFloats && !m_TexCoords) || (indices && !m_Triangles)) {
    Unload();
    return false;
  }
  m_FrameCount = frames;
  m_VertexCount = vertices;
  m_TriangleCount = triangles;
  m_TexCoordCount = texCoords;
  return true;
}

const float* zov_cMesh::GetFramePositions(uint32_t f) const {
  // Frames lie one after another: with 500 vertices, frame 2 starts at float 3000.
  return m_Positions && f < m_FrameCount ? m_Positions + size_t(f) * m_VertexCount * 3 : nullptr;
}

const float* zov_cMesh::GetFrameNormals(uint32_t f) const {
  return m_Normals && f < m_FrameCount ? m_Normals + size_t(f) * m_VertexCount * 3 : nullptr;
}

bool zov_cMesh::DescribeMesh(vadurov_IndexedGeometry* record, uint32_t* triangles) const {
  if (record) {
    record->texCoords = m_TexCoords;
    record->indexes = m_Triangles;
  }
  if (triangles) *triangles = m_TriangleCount;
  return true;
}
