// MD2 writing: header, then the sections back to back.
#include "tools/md2/md2_writer.h"

#include <cmath>
#include <cstring>

#include "scene/models/md2_format.h"

namespace md2writer {

namespace {

void Put16(std::vector<uint8_t>* out, uint16_t v) {
  out->push_back(uint8_t(v));
  out->push_back(uint8_t(v >> 8));
}

// Copies the bit pattern and writes it low byte first, whatever the byte order of the host.
void PutFloat(std::vector<uint8_t>* out, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  for (int i = 0; i < 4; ++i) out->push_back(uint8_t(u >> (8 * i)));
}

// Always writes size bytes: the name cut to size - 1 characters, then zeros, so the terminator is
// there even for a name that is too long.
void PutName(std::vector<uint8_t>* out, const std::string& name, size_t size) {
  for (size_t i = 0; i < size; ++i) out->push_back(i < name.size() && i + 1 < size ? uint8_t(name[i]) : 0);
}

}  // namespace

uint8_t NormalIndex(float x, float y, float z) { return static_cast<uint8_t>(md2_NearestNormal(x, y, z)); }

// The offsets are worked out before any section is written, so the order and sizes of the loops
// below must match the sums here. Tetrahedron(2) gives texture coordinates at 132, triangles at
// 148, frames at 196 and the end at 308.
std::vector<uint8_t> Write(const Model& model) {
  // The first frame sets the vertex count and so the frame size; the other frames must have as
  // many vertices, or the offsets no longer match the data.
  const int32_t vertices = model.frames.empty() ? 0 : int32_t(model.frames[0].vertices.size());
  md2_Header h = {};
  std::memcpy(h.magic, "IDP2", 4);
  h.version = MD2_VERSION;
  h.skinWidth = model.skinWidth;
  h.skinHeight = model.skinHeight;
  h.frameSize = MD2_FRAME_HEAD_SIZE + vertices * MD2_VERTEX_SIZE;
  h.skinCount = int32_t(model.skins.size());
  h.vertexCount = vertices;
  h.texCoordCount = int32_t(model.texCoords.size());
  h.triangleCount = int32_t(model.triangles.size());
  h.frameCount = int32_t(model.frames.size());
  h.skinOffset = MD2_HEADER_SIZE;
  h.texCoordOffset = h.skinOffset + h.skinCount * MD2_SKIN_NAME_SIZE;
  h.triangleOffset = h.texCoordOffset + h.texCoordCount * MD2_TEXCOORD_SIZE;
  h.frameOffset = h.triangleOffset + h.triangleCount * MD2_TRIANGLE_SIZE;
  // No GL commands follow, so this is also the end offset; their count stays 0 from h = {}.
  h.glCommandOffset = h.frameOffset + h.frameCount * h.frameSize;
  h.endOffset = h.glCommandOffset;
  std::vector<uint8_t> out(MD2_HEADER_SIZE);
  md2_WriteHeader(h, out.data());
  for (const std::string& skin : model.skins) PutName(&out, skin, MD2_SKIN_NAME_SIZE);
  for (const auto& st : model.texCoords) {
    Put16(&out, uint16_t(st[0]));
    Put16(&out, uint16_t(st[1]));
  }
  for (const Triangle& t : model.triangles) {
    for (uint16_t v : t.vertex) Put16(&out, v);
    for (uint16_t v : t.texCoord) Put16(&out, v);
  }
  for (const Frame& f : model.frames) {
    for (float v : f.scale) PutFloat(&out, v);
    for (float v : f.translate) PutFloat(&out, v);
    PutName(&out, f.name, 16);
    for (const Vertex& v : f.vertices) {
      out.push_back(v.x);
      out.push_back(v.y);
      out.push_back(v.z);
      out.push_back(v.normal);
    }
  }
  return out;
}

Model Tetrahedron(int frames, const std::string& skin) {
  Model m;
  m.skins.push_back(skin);
  m.texCoords = {{{0, 0}}, {{63, 0}}, {{0, 63}}, {{63, 63}}};
  m.triangles = {{{0, 1, 2}, {0, 1, 2}}, {{0, 3, 1}, {0, 3, 1}}, {{1, 3, 2}, {1, 3, 2}}, {{2, 3, 0}, {2, 3, 0}}};
  // Four alternate corners of a cube centred on the origin, so a corner's position also serves as
  // its outward normal.
  const float corners[4][3] = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
  for (int f = 0; f < frames; ++f) {
    Frame frame;
    frame.name = "frame" + std::to_string(f);
    frame.scale[0] = frame.scale[1] = frame.scale[2] = 1.0f / 64.0f;
    frame.translate[0] = frame.translate[1] = frame.translate[2] = -2.0f;
    // Each frame is turned 0.2 radians further about the z axis. x and y stay within 1.42 of zero,
    // inside the range that scale and translation cover.
    const float a = 0.2f * float(f);
    for (const auto& c : corners) {
      float x = c[0] * std::cos(a) - c[1] * std::sin(a);
      float y = c[0] * std::sin(a) + c[1] * std::cos(a);
      float z = c[2];
      // Corners within [-2, 2) on 256 steps of 1/64.
      Vertex v;
      v.x = uint8_t(std::lround((x + 2.0f) * 63.0f));
      v.y = uint8_t(std::lround((y + 2.0f) * 63.0f));
      v.z = uint8_t(std::lround((z + 2.0f) * 63.0f));
      v.normal = NormalIndex(x, y, z);
      frame.vertices.push_back(v);
    }
    m.frames.push_back(frame);
  }
  return m;
}

}  // namespace md2writer
