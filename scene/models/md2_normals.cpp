// The MD2 normal table and the header's byte order.
#include <cmath>
#include <cstring>

#include "core/util/little_endian.h"
#include "scene/models/md2_format.h"

namespace {

// Supplies the unit normals that MD2 vertices name by index, and converts the file header between
// little-endian bytes and md2_Header. The normal table is computed once and shared by the index
// lookup and the nearest-direction search, so an index from the search is valid for the lookup.
// Header reading and writing walk one list of members, whose order therefore fixes the file layout
// for both.
struct NormalTable {
  float n[MD2_NORMAL_COUNT][3];
  NormalTable() {
    // A golden-angle spiral: row i at height 1 - (i + 0.5) * 2 / 162.
    const double golden = 3.14159265358979323846 * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < MD2_NORMAL_COUNT; ++i) {
      double z = 1.0 - (i + 0.5) * 2.0 / MD2_NORMAL_COUNT;
      // Gives the row length 1. z runs from 161/162 down to -161/162, so the root is never taken
      // of a negative number.
      double r = std::sqrt(1.0 - z * z);
      double phi = golden * i;
      n[i][0] = static_cast<float>(std::cos(phi) * r);
      n[i][1] = static_cast<float>(std::sin(phi) * r);
      n[i][2] = static_cast<float>(z);
    }
  }
};

const NormalTable& Table() {
  static const NormalTable table;
  return table;
}

// The header's 32-bit fields in file order, after the magic.
int32_t md2_Header::*const kFields[16] = {
    &md2_Header::version,        &md2_Header::skinWidth,      &md2_Header::skinHeight,
    &md2_Header::frameSize,      &md2_Header::skinCount,      &md2_Header::vertexCount,
    &md2_Header::texCoordCount,  &md2_Header::triangleCount,  &md2_Header::glCommandCount,
    &md2_Header::frameCount,     &md2_Header::skinOffset,     &md2_Header::texCoordOffset,
    &md2_Header::triangleOffset, &md2_Header::frameOffset,    &md2_Header::glCommandOffset,
    &md2_Header::endOffset};

}  // namespace

const float* md2_Normal(int index) {
  return index >= 0 && index < MD2_NORMAL_COUNT ? Table().n[index] : nullptr;
}

int md2_NearestNormal(float x, float y, float z) {
  int best = 0;
  // Lower than the dot product of two unit vectors can be, so row 0 is taken first; on a tie the
  // lower index stays.
  float bestDot = -2.0f;
  for (int i = 0; i < MD2_NORMAL_COUNT; ++i) {
    const float* n = Table().n[i];
    float dot = n[0] * x + n[1] * y + n[2] * z;
    if (dot > bestDot) {
      bestDot = dot;
      best = i;
    }
  }
  return best;
}

void md2_ReadHeader(const uint8_t* bytes, md2_Header* header) {
  std::memcpy(header->magic, bytes, 4);
  // Field i sits at byte 4 + 4 * i: version at 4, endOffset at 64. The caller must supply 68
  // readable bytes.
  for (int i = 0; i < 16; ++i) header->*kFields[i] = static_cast<int32_t>(vrLoad32LE(bytes + 4 + 4 * i));
}

void md2_WriteHeader(const md2_Header& header, uint8_t* bytes) {
  std::memcpy(bytes, header.magic, 4);
  for (int i = 0; i < 16; ++i) vrStore32LE(bytes + 4 + 4 * i, static_cast<uint32_t>(header.*kFields[i]));
}
