// The MD2 model file (little-endian): a 68-byte header, then sections at the
// offsets it gives: 64-byte skin names, texture coordinates (two signed
// 16-bit values s, t), triangles (three 16-bit vertex indices, three 16-bit
// texture-coordinate indices), and frames lying back to back (scale and
// translate as three floats each, a 16-byte name, then per vertex three
// unsigned bytes x, y, z and a normal index). GL commands are not read.
#pragma once
#include <cstddef>
#include <cstdint>

enum {
  MD2_HEADER_SIZE = 68,
  MD2_VERSION = 8,
  MD2_SKIN_NAME_SIZE = 64,
  MD2_TEXCOORD_SIZE = 4,
  MD2_TRIANGLE_SIZE = 12,
  MD2_FRAME_HEAD_SIZE = 40,  // scale, translate, name
  MD2_VERTEX_SIZE = 4,
  MD2_NORMAL_COUNT = 162,
};

// The header's fields, in file order.
struct md2_Header {
  uint8_t magic[4];  // 'I', 'D', 'P', '2'
  int32_t version;
  int32_t skinWidth, skinHeight, frameSize;
  int32_t skinCount, vertexCount, texCoordCount, triangleCount, glCommandCount, frameCount;
  int32_t skinOffset, texCoordOffset, triangleOffset, frameOffset, glCommandOffset, endOffset;
};
static_assert(sizeof(md2_Header) == MD2_HEADER_SIZE, "the MD2 header is 68 bytes");

// Reads the header from its 68 little-endian bytes.
void md2_ReadHeader(const uint8_t* bytes, md2_Header* header);
// Writes it back (the fixture maker's side).
void md2_WriteHeader(const md2_Header& header, uint8_t* bytes);

// The table of 162 unit normals the files' normal indices name, as (x, y, z)
// in the file's axes. This system's own table: points spread evenly over
// the sphere (a golden-angle spiral from pole to pole). Files made with
// another table decode with these normals.
const float* md2_Normal(int index);
// The index of the table normal nearest to (x, y, z) (the fixture maker).
int md2_NearestNormal(float x, float y, float z);
