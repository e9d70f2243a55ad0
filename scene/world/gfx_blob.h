// The graphics blob: a world's tile layers and attribute grid, one file read
// whole (through the file layer, so from a mounted archive as well). All
// values little-endian:
//   header (24 bytes): layer count (16-bit), tile-table entry size (16-bit),
//   five section offsets from the block's start (32-bit): the layer
//   records, the attribute grid, two sections not read (0 or inside the
//   block), and an optional fifth (0: none);
//   layer record: width, height (16-bit), width x height 16-bit tile
//   indexes, entry count (16-bit), count x entry-size bytes, padded to an
//   even length;
//   attribute grid: width, height in cells (16-bit), bits per cell (1 to
//   16) and cell size in pixels (bytes), then the cells packed row by row,
//   least significant bit first.
// Sections keep offsets; every one is checked at load and a bad block is
// refused as a whole (no layers, no grid). Main thread only.
#pragma once
#include <cstdint>

#include "scene/resources/resource.h"

class core_cParam;

struct zov_BlobLayer {
  uint16_t m_Width, m_Height;
  uint32_t m_Map;    // offset of the tile indexes
  uint32_t m_Table;  // offset of the tile table, 0 when empty
  uint16_t m_Count;
};

class zov_cGfxBlob : public zov_cResource {
 public:
  // Reads the file named by the resource and asks the device's blob-part
  // place for the second resource (none in this system).
  zov_cGfxBlob(zov_cResourceMgr* manager, const char* name, const core_cParam* params);
  ~zov_cGfxBlob() override;
  void Unload() override;
  bool IsReady() override { return m_Data != nullptr; }
  // Takes a block (copied); false, nothing kept, for a bad one.
  bool LoadFrom(const uint8_t* bytes, uint32_t size);

  uint32_t GetLayerCount() const { return m_LayerCount; }
  const zov_BlobLayer* GetLayer(uint32_t n) const { return n < m_LayerCount ? &m_Layers[n] : nullptr; }
  // Layer n's tile index at (x, y), the map repeating both ways; 0 outside.
  uint16_t GetTileIndex(uint32_t layer, int32_t x, int32_t y) const;
  // The first byte of entry `index` of layer n's tile table; 0 past it.
  uint8_t GetTableByte(uint32_t layer, uint32_t index) const;
  uint16_t GetMaxWidth() const { return m_MaxWidth; }
  uint16_t GetMaxHeight() const { return m_MaxHeight; }
  uint16_t GetEntrySize() const { return m_EntrySize; }
  // The attribute grid.
  uint16_t GetAttrWidth() const { return m_AttrWidth; }
  uint16_t GetAttrHeight() const { return m_AttrHeight; }
  uint8_t GetAttrBits() const { return m_AttrBits; }
  uint8_t GetCellSize() const { return m_CellSize; }
  uint32_t GetAttribute(uint32_t cx, uint32_t cy) const;
  void SetAttribute(uint32_t value, uint32_t cx, uint32_t cy);
  zov_cResource* GetPart() const { return m_Part; }

 private:
  bool Parse();

  uint8_t* m_Data;
  uint32_t m_Size;
  zov_cResource* m_Part;
  zov_BlobLayer* m_Layers;
  uint32_t m_LayerCount;
  uint16_t m_EntrySize;
  uint16_t m_MaxWidth, m_MaxHeight;
  uint32_t m_Sections[5];
  uint16_t m_AttrWidth, m_AttrHeight;
  uint8_t m_AttrBits, m_CellSize;
  uint32_t m_AttrCells;  // offset of the packed cells
  uint32_t m_AttrBytes;
};

class zov_cGfxBlobMgr : public zov_cResourceMgr {
 public:
  zov_cResource* GetOrCreate(const char* name, const core_cParam* params) override;
};
