// Writer of MD2 model files, for the data build and test fixtures. Normals
// are given as vectors and stored as the index of the nearest entry of the
// engine's own 162-normal table (so files made here decode with that table).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace md2writer {

struct Vertex {
  uint8_t x, y, z;
  uint8_t normal;  // table index
};

struct Frame {
  float scale[3] = {1.0f, 1.0f, 1.0f};
  float translate[3] = {0.0f, 0.0f, 0.0f};
  std::string name;  // at most 15 characters
  std::vector<Vertex> vertices;
};

struct Triangle {
  uint16_t vertex[3];
  uint16_t texCoord[3];
};

struct Model {
  int32_t skinWidth = 64, skinHeight = 64;
  std::vector<std::string> skins;  // at most 63 characters each
  std::vector<std::array<int16_t, 2>> texCoords;
  std::vector<Triangle> triangles;
  std::vector<Frame> frames;  // each with the same vertex count
};

// The file's bytes: header (version 8), skins, texture coordinates,
// triangles, frames, in that order; no GL commands.
std::vector<uint8_t> Write(const Model& model);

// The normal index for a vector in the file's axes.
uint8_t NormalIndex(float x, float y, float z);

// A small textured model: a tetrahedron over a 64 x 64 skin, with frames
// key frames (each one turned a little more).
Model Tetrahedron(int frames, const std::string& skin);

}  // namespace md2writer
