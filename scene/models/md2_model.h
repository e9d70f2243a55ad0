// MD2 models: a mesh resource read from an MD2 file (md2_format.h). Every
// count, offset and index is checked against the file before anything is
// read; a file that fails a check leaves the mesh empty (zero counts).
#pragma once
#include <cstddef>
#include <cstdint>

#include "scene/models/md2_format.h"
#include "scene/models/mesh.h"

class core_cParam;

class zov_cMD2Model : public zov_cMesh {
 public:
  // Loads the resource path (the parameters are not read).
  zov_cMD2Model(zov_cResourceMgr* manager, const char* name, const core_cParam* params);

  // Reads the file whole and decodes it. False for a missing file, and for
  // a file ParseMD2 refuses.
  bool LoadMD2(const char* path);
  // Decodes an MD2 file's bytes into the mesh. False, the mesh left empty,
  // when the magic is not "IDP2", the version not 8, a count is negative,
  // a section lies outside the bytes, a skin size is not positive while
  // there are texture coordinates, or a triangle or normal index is out of
  // range. Positions become (x, z, -y) of the scaled and moved vertex bytes,
  // normals (nx, nz, -ny) of the table entry, texture coordinates
  // (s / width, 1 - t / height), triangles are turned round (indices 2, 1,
  // 0); the texture name is the first skin's.
  bool ParseMD2(const uint8_t* bytes, size_t size);

  const md2_Header& GetHeader() const { return m_Header; }

 private:
  md2_Header m_Header;
};
