// The level writer.
#include "tools/layerfile/layer_writer.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace layerwriter {
namespace {

void Put16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(uint8_t(v));
  out->push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(uint8_t(v >> (8 * i)));
}

paramwriter::Node Leaf(const std::string& name, std::vector<uint8_t> data) {
  paramwriter::Node n;
  n.name = name;
  n.leaf = true;
  n.data = std::move(data);
  return n;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    *error = "cannot write " + path;
    return false;
  }
  // fclose stands on the left of && so that the file is closed even after a short fwrite. Its
  // result counts too, because buffered bytes may reach the disk only then.
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok) *error = "short write to " + path;
  return ok;
}

// The smallest s with 2^s >= tiles per VRAM cluster: 16 tiles give 4, so block 37 >> 4 names VRAM
// cluster 2. LcfTree uses it to turn a block number into its cluster.
int Shift(const Level& l) {
  int s = 0;
  while ((1 << s) < TilesPerCluster(l)) ++s;
  return s;
}

}  // namespace

// Alpha is full. The multipliers are odd, so each channel takes 256 different values before it
// repeats, and blocks 0 to 255 all differ. Block 1 gives 107, 241, 229, which is 0xFF6BF1E5.
uint32_t PatternColour(uint32_t block) {
  return 0xFF000000u | ((block * 67u + 40u) & 0xFF) << 16 | ((block * 151u + 90u) & 0xFF) << 8 |
         ((block * 29u + 200u) & 0xFF);
}

// vram must be at least 1 when the map has cells, since k % vram picks each cluster's VRAM
// cluster, and at most 1,024, since block << 2 has to fit 16 bits.
Level PatternLevel(int columns, int rows, int vram) {
  Level l;
  l.tileWidth = l.tileHeight = 16;
  l.clusterWidth = l.clusterHeight = 64;
  l.textureWidth = l.textureHeight = 256;
  l.szCluster = 4;
  l.nbLayerClusters = 64;
  for (int v = 0; v < vram; ++v) {
    // Texel (40, 20) of cluster 1 lies in tile column 2, row 1, so it gets the colour of block 16
    // + 4 + 2 = 22.
    std::vector<uint32_t> texels(64 * 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) texels[y * 64 + x] = PatternColour(uint32_t(v * 16 + (y / 16) * 4 + x / 16));
    l.vram.push_back(texels);
  }
  for (int k = 0; k < columns * rows; ++k) {
    std::vector<uint16_t> cells;
    for (int i = 0; i < 16; ++i) cells.push_back(uint16_t(((k % vram) * 16 + i) << 2));
    l.clusters.push_back(cells);
  }
  l.mapWidth = columns * 4;
  l.mapHeight = rows * 4;
  for (int k = 0; k < columns * rows; ++k) l.map.push_back(uint16_t(k + 1));
  return l;
}

// Empty input gives empty output. "aaaaa" packs to 01 61 EE F1: a flag byte with bit 0 set, the
// literal 'a', then a match of 4 bytes from input position 0.
std::vector<uint8_t> Pack(const std::vector<uint8_t>& in) {
  // Greedy: the longest match (3 to 18 bytes) among the last 4,078 bytes,
  // else a literal; eight items per flag byte, least significant bit first.
  std::vector<uint8_t> out;
  size_t i = 0;
  while (i < in.size()) {
    // The flag byte is reserved ahead of its items and found again by index, because push_back may
    // move the buffer.
    const size_t flagAt = out.size();
    out.push_back(0);
    for (int bit = 0; bit < 8 && i < in.size(); ++bit) {
      size_t bestLen = 0, bestAt = 0;
      // 4,078 is the ring size less the longest match (4,096 - 18), so even the longest copy
      // cannot wrap onto its own source.
      const size_t from = i > 4078 ? i - 4078 : 0;
      for (size_t j = from; j < i; ++j) {
        // The source may run past i into bytes the match itself produces, which is how runs are
        // packed.
        size_t n = 0;
        while (n < 18 && i + n < in.size() && in[j + n] == in[i + n]) ++n;
        if (n > bestLen) {
          bestLen = n;
          bestAt = j;
        }
      }
      if (bestLen >= 3) {
        // Input byte p lands in the ring at (0xFEE + p) & 0xFFF, so the pair holds a ring
        // position, not a distance. The low eight bits go first; the top four share the second
        // byte with length - 3.
        const uint32_t ring = uint32_t(0xFEE + bestAt) & 0xFFF;
        out.push_back(uint8_t(ring));
        out.push_back(uint8_t(((ring >> 4) & 0xF0) | (bestLen - 3)));
        i += bestLen;
      } else {
        out[flagAt] |= uint8_t(1 << bit);
        out.push_back(in[i++]);
      }
    }
  }
  return out;
}

paramwriter::Node GcfTree(const Level& l, const std::string& gfxPath) {
  paramwriter::Node root;
  root.name = "LayerGfx";
  char uv[32];
  std::snprintf(uv, sizeof uv, "%g", l.uvOffset);
  root.fields = {{"ClusterWidth", std::to_string(l.clusterWidth)},
                 {"ClusterHeight", std::to_string(l.clusterHeight)},
                 {"BufferFormat", "8"},
                 {"UVOffset", uv},
                 {"NbVramClusters", std::to_string(l.nbVramClusters ? l.nbVramClusters : int(l.vram.size()))}};
  paramwriter::Node gfx;
  gfx.name = "Gfx";
  gfx.fields = {{"GfxFile", gfxPath},
                {"ImgTileWidth", std::to_string(l.tileWidth)},
                {"ImgTileHeight", std::to_string(l.tileHeight)}};
  root.children.push_back(gfx);
  std::vector<uint8_t> blk;
  for (size_t b = 0; b < l.vram.size() * size_t(TilesPerCluster(l)); ++b) Put32(&blk, uint32_t(b));
  root.children.push_back(Leaf("BlkIndex", blk));
  std::vector<uint8_t> index;
  // Each offset must point at the cluster's place in GfxBytes' output: 64 x 64 x 4 = 16,384 bytes
  // each, so cluster 2 starts at 32,768.
  const uint32_t clusterBytes = uint32_t(l.clusterWidth * l.clusterHeight * 4);
  for (size_t v = 0; v < l.vram.size(); ++v) {
    Put32(&index, uint32_t(v) * clusterBytes);
    Put32(&index, 0xFFFFFFFFu);
    Put32(&index, 0);
    Put32(&index, 0);
  }
  root.children.push_back(Leaf("ClustIndex", index));
  return root;
}

// Short clusters are filled up with zero texels and long ones cut, so that each takes the same
// room and the offsets from GcfTree hold.
std::vector<uint8_t> GfxBytes(const Level& l) {
  std::vector<uint8_t> out;
  for (const auto& texels : l.vram)
    for (int i = 0; i < l.clusterWidth * l.clusterHeight; ++i) Put32(&out, i < int(texels.size()) ? texels[i] : 0);
  return out;
}

paramwriter::Node LcfTree(const Level& l) {
  paramwriter::Node root;
  root.name = "LayerClusters";
  root.fields = {{"SzCluster", std::to_string(l.szCluster)}, {"NbLayerClusters", std::to_string(l.nbLayerClusters)}};
  std::vector<uint8_t> data, offsets, ids;
  const int shift = Shift(l);
  for (const auto& cells : l.clusters) {
    std::vector<uint8_t> raw;
    std::set<uint16_t> vram;
    for (uint16_t c : cells) {
      Put16(&raw, c);
      const uint32_t block = c >> 2;
      // Cells below 4 are block 0 whatever their flips; these and block 0x3FFF add no VRAM
      // cluster. The set lists each cluster once, in rising order: blocks 17 and 30 both give
      // cluster 1.
      if (c >= 4 && block != 0x3FFF) vram.insert(uint16_t(block >> shift));
    }
    std::vector<uint8_t> packed = l.pack ? Pack(raw) : raw;
    // Packed data is kept only when shorter, so a stored length equal to the cell bytes (32 for 4
    // x 4 cells) means raw data.
    if (packed.size() >= raw.size()) packed = raw;
    Put32(&offsets, uint32_t(data.size()));
    Put32(&offsets, uint32_t(ids.size()));
    Put16(&offsets, 0xFFFF);
    Put16(&offsets, 0);
    data.insert(data.end(), packed.begin(), packed.end());
    Put16(&ids, uint32_t(vram.size()));
    for (uint16_t v : vram) Put16(&ids, v);
  }
  // A closing record with both end offsets, so that the length of the last cluster's data, too, is
  // the next record's offset minus its own.
  Put32(&offsets, uint32_t(data.size()));
  Put32(&offsets, uint32_t(ids.size()));
  Put16(&offsets, 0xFFFF);
  Put16(&offsets, 0);
  root.children.push_back(Leaf("Clusters", data));
  root.children.push_back(Leaf("ClusterOffsets", offsets));
  root.children.push_back(Leaf("VRamClusterID", ids));
  return root;
}

paramwriter::Node BooTree(const Level& l, const std::string& gfx, const std::string& clusters) {
  paramwriter::Node root;
  root.name = "Layer";
  root.fields = {{"GfxFile", gfx},
                 {"TileWidth", std::to_string(l.tileWidth)},
                 {"TileHeight", std::to_string(l.tileHeight)},
                 {"ClusterFile", clusters},
                 {"TextureWidth", std::to_string(l.textureWidth)},
                 {"TextureHeight", std::to_string(l.textureHeight)}};
  paramwriter::Node map;
  map.name = "Map";
  map.fields = {{"Id", std::to_string(l.mapId)},
                {"Width", std::to_string(l.mapWidth)},
                {"Height", std::to_string(l.mapHeight)}};
  std::vector<uint8_t> cells;
  for (uint16_t c : l.map) Put16(&cells, c);
  map.children.push_back(Leaf("BlkClust", cells));
  root.children.push_back(map);
  return root;
}

std::vector<uint8_t> TreeBytes(const paramwriter::Node& tree) {
  std::vector<uint8_t> bytes;
  std::string error;
  paramwriter::Write(tree, paramwriter::Options(), &bytes, &error);
  return bytes;
}

bool WriteTree(const paramwriter::Node& tree, const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!paramwriter::Write(tree, paramwriter::Options(), &bytes, error)) return false;
  return WriteBytes(path, bytes, error);
}

// && stops at the first failure and leaves the files written before it on disk.
bool WriteLevel(const Level& l, const std::string& base, std::string* error) {
  return WriteBytes(base + ".gfx", GfxBytes(l), error) && WriteTree(GcfTree(l, base + ".gfx"), base + ".gcf", error) &&
         WriteTree(LcfTree(l), base + ".lcf", error) && WriteTree(BooTree(l, base, base), base + ".boo", error);
}

std::vector<uint8_t> BlobBytes(const Blob& b) {
  std::vector<uint8_t> layers, attr, out;
  for (const BlobLayer& layer : b.layers) {
    Put16(&layers, layer.width);
    Put16(&layers, layer.height);
    for (size_t i = 0; i < size_t(layer.width) * layer.height; ++i) Put16(&layers, i < layer.map.size() ? layer.map[i] : 0);
    Put16(&layers, layer.entryCount);
    layers.insert(layers.end(), layer.table.begin(), layer.table.end());
    // Keeps the next layer's 16-bit fields on even offsets after a table of odd length.
    if (layers.size() % 2) layers.push_back(0);
  }
  Put16(&attr, b.attrWidth);
  Put16(&attr, b.attrHeight);
  attr.push_back(b.attrBits);
  attr.push_back(b.attrCell);
  attr.insert(attr.end(), b.attrCells.begin(), b.attrCells.end());
  // Two 16-bit and five 32-bit fields. With 16 bytes of layer records the attribute grid starts at
  // 40.
  const uint32_t header = 24;
  Put16(&out, uint16_t(b.layers.size()));
  Put16(&out, b.entrySize);
  Put32(&out, header);                                // layer records
  Put32(&out, header + uint32_t(layers.size()));      // attribute grid
  Put32(&out, 0);
  Put32(&out, 0);
  Put32(&out, 0);
  out.insert(out.end(), layers.begin(), layers.end());
  out.insert(out.end(), attr.begin(), attr.end());
  return out;
}

}  // namespace layerwriter
