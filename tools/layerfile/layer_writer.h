// Writer of level files: the layer graphics (".gcf" and the graphics file
// it names), the layer clusters (".lcf"), the layer description with its
// map (".boo"), and graphics blobs. Tiles are 32-bit texels (format 8,
// 0xAARRGGBB words, little-endian). Used by tests, fuzz seeds and
// benchmarks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/paramfile/param_writer.h"

namespace layerwriter {

// LZSS packing the engine's decoder reads (4 KB ring from 0xFEE, spaces).
std::vector<uint8_t> Pack(const std::vector<uint8_t>& bytes);

struct Level {
  // Layer graphics.
  int tileWidth = 16, tileHeight = 16;
  int clusterWidth = 64, clusterHeight = 64;  // a VRAM cluster in texels
  int textureWidth = 256, textureHeight = 256;
  int nbVramClusters = 0;  // places without a maximum (0: every cluster)
  float uvOffset = 0.5f;
  // Per VRAM cluster, clusterWidth x clusterHeight texels, rows top first.
  std::vector<std::vector<uint32_t>> vram;
  // Layer clusters: szCluster^2 cells each (block << 2 | flips).
  int szCluster = 4;
  int nbLayerClusters = 8;
  std::vector<std::vector<uint16_t>> clusters;
  bool pack = true;  // LZSS when it is smaller
  // Map: width and height in tiles; cells (cluster + 1), one per cluster
  // of the map, row by row.
  int mapWidth = 0, mapHeight = 0;
  std::vector<uint16_t> map;
  int mapId = 7;
};

// Tiles per VRAM cluster and the block number of tile t of VRAM cluster v.
inline int TilesPerCluster(const Level& l) {
  return (l.clusterWidth / l.tileWidth) * (l.clusterHeight / l.tileHeight);
}

// The colour of every texel of a block's tile in PatternLevel.
uint32_t PatternColour(uint32_t block);
// A level of tiles of 16 x 16, VRAM clusters of 64 x 64 (16 tiles) on pages
// of 256 x 256, layer clusters of 4 x 4 cells: `vram` VRAM clusters, their
// tiles solid PatternColour(block); a map of columns x rows clusters, cell
// (c, r) naming its own layer cluster k = r x columns + c, whose cell i is
// block (k % vram) x 16 + i (so cell 0 of every vram-th cluster is block
// 0: empty).
Level PatternLevel(int columns, int rows, int vram);

// The parameter-file trees and the graphics file's bytes. gfxPath is the
// name written into the ".gcf" as "GfxFile"; vram lists are derived from
// each cluster's blocks.
paramwriter::Node GcfTree(const Level& l, const std::string& gfxPath);
std::vector<uint8_t> GfxBytes(const Level& l);
paramwriter::Node LcfTree(const Level& l);
// The layer description: root fields name the three files (without their
// extensions), its first child the map node with the "BlkClust" data.
paramwriter::Node BooTree(const Level& l, const std::string& gfx, const std::string& clusters);

// Writes base + ".gcf", ".gfx", ".lcf" and ".boo"; false on a failed write.
bool WriteLevel(const Level& l, const std::string& base, std::string* error);

bool WriteTree(const paramwriter::Node& tree, const std::string& path, std::string* error);
std::vector<uint8_t> TreeBytes(const paramwriter::Node& tree);

// A graphics blob: per layer (width, height, tile-index map, tile table
// entries of entrySize bytes) and the attribute grid.
struct BlobLayer {
  uint16_t width = 0, height = 0;
  std::vector<uint16_t> map;
  std::vector<uint8_t> table;  // entryCount x entrySize bytes
  uint16_t entryCount = 0;
};
struct Blob {
  uint16_t entrySize = 2;
  std::vector<BlobLayer> layers;
  uint16_t attrWidth = 0, attrHeight = 0;
  uint8_t attrBits = 1, attrCell = 16;
  std::vector<uint8_t> attrCells;
};
std::vector<uint8_t> BlobBytes(const Blob& b);

}  // namespace layerwriter
