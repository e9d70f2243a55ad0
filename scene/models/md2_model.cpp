// MD2 reading: checks first, then the conversion to the mesh's axes.
#include "scene/models/md2_model.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/util/little_endian.h"

namespace {

// Files above this are not MD2 models (the format's own limits keep them
// far smaller); it also keeps every offset within 32 bits.
const long kMaxFileSize = 0x7FFFFFFF;

// Building the word from single bytes works at any alignment and on any host byte order: 00 00 80
// 3F becomes 0x3F800000, which is 1.0.
float GetFloat(const uint8_t* p) {
  uint32_t u = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// count entries of size bytes at offset lie within the file (64-bit sums).
bool Fits(int32_t offset, uint64_t count, uint64_t size, size_t fileSize) {
  // An empty section passes whatever its offset says, so code that forms a pointer from an offset
  // must test the count first, as ParseMD2 does.
  if (count == 0) return true;
  return offset >= 0 && uint64_t(offset) + count * size <= fileSize;
}

}  // namespace

zov_cMD2Model::zov_cMD2Model(zov_cResourceMgr* manager, const char* name, const core_cParam*)
    : zov_cMesh(manager, name), m_Header() {
  // The result is dropped here, so a caller who needs to know whether loading worked must look at
  // the mesh.
  LoadMD2(GetPath().Text());
}

bool zov_cMD2Model::LoadMD2(const char* path) {
  std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
  // A file that cannot be opened or read whole returns before ParseMD2, which is what empties the
  // mesh, so earlier contents stay.
  if (!file) return false;
  std::vector<uint8_t> bytes;
  bool read = false;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    long size = std::ftell(file);
    if (size >= 0 && size <= kMaxFileSize && std::fseek(file, 0, SEEK_SET) == 0) {
      bytes.resize(static_cast<size_t>(size));
      // An empty file counts as read here, and ParseMD2 then refuses it for being shorter than the
      // header.
      read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
  }
  std::fclose(file);
  return read && ParseMD2(bytes.data(), bytes.size());
}

bool zov_cMD2Model::ParseMD2(const uint8_t* bytes, size_t size) {
  // Emptying the mesh first means each refusal below can simply return.
  Allocate(0, 0, 0, 0);
  m_TextureName = "";
  if (!bytes || size < MD2_HEADER_SIZE) return false;
  md2_Header h;
  md2_ReadHeader(bytes, &h);
  if (std::memcmp(h.magic, "IDP2", 4) != 0 || h.version != MD2_VERSION) return false;
  // The counts are cast to unsigned from here on, where -1 would turn into 4294967295.
  if (h.skinCount < 0 || h.vertexCount < 0 || h.texCoordCount < 0 || h.triangleCount < 0 || h.frameCount < 0)
    return false;
  // The frame stride comes from the vertex count, not from the header's frameSize: 100 vertices
  // give 40 + 400 = 440 bytes.
  const uint64_t frameBytes = MD2_FRAME_HEAD_SIZE + uint64_t(h.vertexCount) * MD2_VERTEX_SIZE;
  if (!Fits(h.skinOffset, uint32_t(h.skinCount), MD2_SKIN_NAME_SIZE, size) ||
      !Fits(h.texCoordOffset, uint32_t(h.texCoordCount), MD2_TEXCOORD_SIZE, size) ||
      !Fits(h.triangleOffset, uint32_t(h.triangleCount), MD2_TRIANGLE_SIZE, size) ||
      !Fits(h.frameOffset, uint32_t(h.frameCount), frameBytes, size))
    return false;
  // Both sizes are divisors for the texture coordinates below, so they matter only when there are
  // some.
  if (h.texCoordCount > 0 && (h.skinWidth <= 0 || h.skinHeight <= 0)) return false;

  // Indices first: nothing is converted from a file that names what it
  // does not hold.
  const uint8_t* tri = bytes + (h.triangleCount ? h.triangleOffset : 0);
  for (int32_t i = 0; i < h.triangleCount; ++i, tri += MD2_TRIANGLE_SIZE) {
    for (int k = 0; k < 3; ++k) {
      if (vrLoad16LE(tri + 2 * k) >= uint32_t(h.vertexCount)) return false;
      // With no texture coordinates any index is out of range, so a file that has triangles must
      // have texture coordinates too.
      if (vrLoad16LE(tri + 6 + 2 * k) >= uint32_t(h.texCoordCount)) return false;
    }
  }
  const uint8_t* frame = bytes + (h.frameCount ? h.frameOffset : 0);
  for (int32_t f = 0; f < h.frameCount; ++f, frame += frameBytes) {
    const uint8_t* v = frame + MD2_FRAME_HEAD_SIZE;
    for (int32_t i = 0; i < h.vertexCount; ++i, v += MD2_VERTEX_SIZE)
      if (v[3] >= MD2_NORMAL_COUNT) return false;
  }

  if (!Allocate(uint32_t(h.frameCount), uint32_t(h.vertexCount), uint32_t(h.triangleCount),
                uint32_t(h.texCoordCount)))
    return false;
  // Stored only once the file is accepted, so GetHeader still returns the previous header after a
  // refusal.
  m_Header = h;

  // The checking loop moved tri past the last triangle, so it starts again from the section's
  // beginning.
  tri = bytes + (h.triangleCount ? h.triangleOffset : 0);
  uint16_t* out = m_Triangles;
  for (int32_t i = 0; i < h.triangleCount; ++i, tri += MD2_TRIANGLE_SIZE, out += 6) {
    // Vertex and texture indices are reversed together so that each corner keeps its pair:
    // vertices 7, 8, 9 become 9, 8, 7. The axis change applied to positions is a pure rotation and
    // does not flip the winding, so this reversal is what changes the facing.
    out[0] = vrLoad16LE(tri + 4);
    out[1] = vrLoad16LE(tri + 2);
    out[2] = vrLoad16LE(tri + 0);
    out[3] = vrLoad16LE(tri + 10);
    out[4] = vrLoad16LE(tri + 8);
    out[5] = vrLoad16LE(tri + 6);
  }

  if (h.texCoordCount > 0) {
    const float du = 1.0f / float(h.skinWidth);
    const float dv = 1.0f / float(h.skinHeight);
    const uint8_t* st = bytes + h.texCoordOffset;
    for (int32_t i = 0; i < h.texCoordCount; ++i, st += MD2_TEXCOORD_SIZE) {
      // The values are signed, so they may fall outside 0 to 1. On a 256 x 256 skin, s = 64 and t
      // = 64 give 0.25 and 0.75.
      m_TexCoords[2 * i] = float(int16_t(vrLoad16LE(st))) * du;
      m_TexCoords[2 * i + 1] = 1.0f - float(int16_t(vrLoad16LE(st + 2))) * dv;
    }
  }

  frame = bytes + (h.frameCount ? h.frameOffset : 0);
  // pos and nrm run on through all frames without a reset, so vertex i of frame f starts at
  // element 3 x (f x vertexCount + i).
  float* pos = m_Positions;
  float* nrm = m_Normals;
  for (int32_t f = 0; f < h.frameCount; ++f, frame += frameBytes) {
    float scale[3], move[3];
    for (int k = 0; k < 3; ++k) {
      // The scale fills bytes 0 to 11 of the frame and the translation bytes 12 to 23; the 16-byte
      // name after them is skipped.
      scale[k] = GetFloat(frame + 4 * k);
      move[k] = GetFloat(frame + 12 + 4 * k);
    }
    const uint8_t* v = frame + MD2_FRAME_HEAD_SIZE;
    for (int32_t i = 0; i < h.vertexCount; ++i, v += MD2_VERTEX_SIZE, pos += 3, nrm += 3) {
      // Bytes 10, 20, 30 with scale 0.5 and translation 1 on each axis give 6, 11, 16 in the
      // file's axes, stored as (6, 16, -11).
      pos[0] = float(v[0]) * scale[0] + move[0];
      pos[1] = float(v[2]) * scale[2] + move[2];
      pos[2] = -(float(v[1]) * scale[1] + move[1]);
      const float* n = md2_Normal(v[3]);
      // Normals get the same axis swap as positions, or the lighting would not match the shape;
      // scale and translation do not apply to them.
      nrm[0] = n[0];
      nrm[1] = n[2];
      nrm[2] = -n[1];
    }
  }

  if (h.skinCount > 0) {
    char skin[MD2_SKIN_NAME_SIZE + 1];
    // The copy can take the full 64 bytes because Fits has already checked that the skin names lie
    // within the file.
    std::memcpy(skin, bytes + h.skinOffset, MD2_SKIN_NAME_SIZE);
    skin[MD2_SKIN_NAME_SIZE] = 0;  // a name filling all 64 bytes has no end of its own
    m_TextureName = skin;
  }
  return true;
}
