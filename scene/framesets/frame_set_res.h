// Frame-set resources: up to 16 texture pages (a colour texture and an
// optional alpha texture each) and the frame records cut from them, read
// from a "<name>.tex" parameter file or built from "Create" parameters.
//
// The file: "NbGfxFile" (1 to 16, default 1), "NbSprites", "Filter",
// "Intensity", "NbVertex", "NbMesh" on its root node; one "GfxFile" node per
// page whose "GfxFile" field names the picture; a "Sprite" node whose data
// holds "NbSprites" source entries of 24 bytes (page, x, y as 32-bit; width,
// height, hotspot x, hotspot y as 16-bit; 4 bytes unused), little-endian.
// A file that names a page it does not have, more than 16 pages, or more
// entries than its data holds is refused: the set then has no frames; so is
// display-list data of more than 2^20 vertices or mesh records.
#pragma once
#include <cstddef>
#include <cstdint>

#include "scene/resources/resource.h"

class core_cParam;
class core_cParamFile;
class zov_cGLTexture;

// One frame: its size, the hotspot drawn at the item's position, its
// texture coordinates and its texture word (page x 4).
struct zov_FrameRecord {
  uint16_t width;
  uint16_t height;
  int16_t hotspotX;
  int16_t hotspotY;
  float u0, v0, u1, v1;
  uint32_t texture;
};
static_assert(sizeof(zov_FrameRecord) == 28, "a frame record is 28 bytes");

// Display-list data of a frame set, filled by the display-list primitive.
struct zov_FrameSetMesh {
  int32_t mesh;
  uint32_t word;
  uint32_t vertexCount;
};

enum {
  ZOV_FRAME_PAGES = 16,
  ZOV_SOURCE_FRAME_SIZE = 24,
  ZOV_FRAME_VERTEX_SIZE = 24,
  ZOV_DEFAULT_MESHES_PER_SPRITE = 10,
  // Display-list data past these sizes is refused (a description asking
  // for more is damaged, not large).
  ZOV_MAX_FRAME_VERTICES = 1 << 20,
  ZOV_MAX_FRAME_MESH_RECORDS = 1 << 20,
};

class zov_cFrameSetRes : public zov_cResource {
 public:
  // "Create" (integer, default 0) non-zero builds from the parameters, else
  // the resource's file is loaded.
  zov_cFrameSetRes(zov_cResourceMgr* manager, const char* name, const core_cParam* params);
  ~zov_cFrameSetRes() override;
  // Frees the frames, releases the page textures, frees the display-list
  // data.
  void Unload() override;

  // Frame records from count source entries (24 bytes each) within bytes
  // of data. UVs are (x + inset) / W ... with W, H the page's colour
  // texture's size; a page without a texture, or of size 0, gives UVs of 0.
  // False (no frames) for a page at or above the page count, or entries
  // past the data.
  bool ReadFrameInfos(const uint8_t* entries, size_t bytes, float inset);
  // "Create": one page, the texture "<name>Gfx" of the given parameters
  // with "Type" 2D, "Filter" 0 and "Pixel" RGBA; frames from the
  // "FrameInfos" address (source entries) with inset 0.
  void BuildFromParams(const core_cParam& params);
  // From the parameter file of the resource's path. False when it does not
  // load or is refused.
  bool LoadFile();
  // The same from a parameter file already loaded (what was held before is
  // given up first).
  bool LoadFrom(const core_cParamFile& file);

  const zov_FrameRecord* GetFrames() const { return m_Frames; }
  // The frame record n, null when there is none.
  const zov_FrameRecord* GetFrame(uint32_t n) const;
  uint16_t GetSpriteCount() const { return m_Frames ? m_SpriteCount : 0; }
  uint16_t GetPageCount() const { return m_GfxFileCount; }
  // Page p's colour (0) or alpha (1) texture; null when none.
  zov_cGLTexture* GetPage(uint32_t page, int alpha) const;
  uint32_t GetVertexCount() const { return m_VertexCount; }
  uint32_t GetMeshesPerSprite() const { return m_MeshCount; }
  uint32_t GetMeshRecordCount() const { return m_MeshRecordCount; }

 private:
  void Refuse(const char* why);

  zov_FrameRecord* m_Frames;
  uint16_t m_SpriteCount;
  uint16_t m_GfxFileCount;
  zov_cGLTexture* m_Pages[ZOV_FRAME_PAGES][2];
  uint8_t* m_Vertices;
  zov_FrameSetMesh* m_MeshRecords;
  void** m_MeshObjects;
  uint32_t m_MeshRecordCount;
  uint32_t m_VertexCount;
  uint32_t m_MeshCount;
};
