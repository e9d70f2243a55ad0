// Frame-set resources: pages from the texture manager, frame records from
// the source entries.
#include "scene/framesets/frame_set_res.h"

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <new>

#include "core/files/archive_damage.h"
#include "core/files/file_path.h"
#include "core/files/framework_files.h"
#include "core/params/param.h"
#include "core/params/param_file.h"
#include "core/util/diagnostics.h"
#include "core/util/little_endian.h"
#include "render/vadurov.h"
#include "scene/device/draw_device_2d.h"
#include "scene/framesets/desc_file_internal.h"
#include "scene/resources/res_registry.h"
#include "scene/resources/resource_managers.h"
#include "scene/textures/gl_texture.h"

namespace {

// Builds sets of texture pages and the frame rectangles cut from them. Construction takes one of
// two routes, parameters or a description file, and both lead to ReadFrameInfos, which turns
// source entries into records with texture coordinates. The pages have to be fetched before that
// step, because the coordinates are divided by the page's size. The arrays and texture references
// are held by the set and given back by Unload, which the destructor and LoadFrom both run. A
// refused set keeps no frames, though pages already fetched stay until Unload.
zov_cResourceMgr* TextureManager() {
  zov_c2DDrawDevice* device = zov_cResRegistry::GetDevice();
  return device ? device->GetTextureMgr() : nullptr;
}

// Null when there is no device or no texture manager; the page then stays empty and its frames get
// zero coordinates.
zov_cGLTexture* GetTexture(const char* name, const core_cParam& params) {
  zov_cResourceMgr* manager = TextureManager();
  return manager ? static_cast<zov_cGLTexture*>(manager->GetOrCreate(name, &params)) : nullptr;
}

// The text after the last dot equals extension, whatever the letters' case.
bool ExtensionIs(const char* name, const char* extension) {
  // Only the name's letters are lowered, so extension has to be given in lower case: "Cover.DDS"
  // matches "dds", while "a.dd" fails the closing test because one text ends early.
  const char* dot = std::strrchr(name, '.');
  if (!dot) return false;
  for (++dot; *dot && *extension; ++dot, ++extension)
    if (std::tolower(static_cast<unsigned char>(*dot)) != *extension) return false;
  return *dot == 0 && *extension == 0;
}

// The next node named name from node on (itself, then its following
// siblings, each with its subtree).
const core_cParamNode* NextNamed(const core_cParamNode* node, const char* name) {
  return node ? node->Find(name, 1) : nullptr;
}

}  // namespace

zov_cFrameSetRes::zov_cFrameSetRes(zov_cResourceMgr* manager, const char* name, const core_cParam* params)
    : zov_cResource(manager, name), m_Frames(nullptr), m_SpriteCount(0), m_GfxFileCount(0), m_Pages(),
      m_Vertices(nullptr), m_MeshRecords(nullptr), m_MeshObjects(nullptr), m_MeshRecordCount(0),
      m_VertexCount(0), m_MeshCount(0) {
  // A constructor cannot return the outcome of either route; a failed build leaves GetFrames null,
  // as does a set of zero sprites.
  if (params && params->GetInt("Create", 0) != 0)
    BuildFromParams(*params);
  else
    LoadFile();
}

zov_cFrameSetRes::~zov_cFrameSetRes() { Unload(); }

// Pointers are nulled as they are freed, so a second call does nothing. The sprite, page and
// vertex counts keep their old values, so GetSpriteCount has to look at m_Frames first.
void zov_cFrameSetRes::Unload() {
  delete[] m_Frames;
  m_Frames = nullptr;
  for (auto& page : m_Pages) {
    for (zov_cGLTexture*& texture : page) {
      if (texture) texture->Release();
      texture = nullptr;
    }
  }
  // The renderer meshes the display-list primitive recorded go back with
  // the records (-1: none recorded).
  for (uint32_t i = 0; m_MeshRecords && i < m_MeshRecordCount; ++i)
    if (m_MeshRecords[i].mesh >= 0) vadurov_FreeMesh(m_MeshRecords[i].mesh);
  delete[] m_MeshRecords;
  m_MeshRecords = nullptr;
  m_MeshRecordCount = 0;
  delete[] m_Vertices;
  m_Vertices = nullptr;
  delete[] m_MeshObjects;
  m_MeshObjects = nullptr;
}

const zov_FrameRecord* zov_cFrameSetRes::GetFrame(uint32_t n) const {
  return m_Frames && n < m_SpriteCount ? &m_Frames[n] : nullptr;
}

zov_cGLTexture* zov_cFrameSetRes::GetPage(uint32_t page, int alpha) const {
  return page < ZOV_FRAME_PAGES ? m_Pages[page][alpha ? 1 : 0] : nullptr;
}

void zov_cFrameSetRes::Refuse(const char* why) {
  core_Assert(0, "(zov_cFrameSetRes) %s: %s\n", m_Name.Text(), why);
  delete[] m_Frames;
  m_Frames = nullptr;
}

bool zov_cFrameSetRes::ReadFrameInfos(const uint8_t* entries, size_t bytes, float inset) {
  delete[] m_Frames;
  m_Frames = nullptr;
  if (m_SpriteCount == 0) return true;
  // Dividing the size avoids a product that could overflow: 100 bytes hold 4 whole entries, so a
  // count of 5 is refused.
  if (!entries || bytes / ZOV_SOURCE_FRAME_SIZE < m_SpriteCount) {
    Refuse("more frames than the source entries hold");
    return false;
  }
  // Cleared: a record's texture word keeps its two low bits.
  m_Frames = new (std::nothrow) zov_FrameRecord[m_SpriteCount]();
  if (!m_Frames) return false;
  for (uint32_t k = 0; k < m_SpriteCount; ++k) {
    const uint8_t* e = entries + size_t(k) * ZOV_SOURCE_FRAME_SIZE;
    uint32_t page = vrLoad32LE(e);
    if (page >= m_GfxFileCount || page >= ZOV_FRAME_PAGES) {
      Refuse("a frame names a page the set does not have");
      return false;
    }
    zov_FrameRecord& r = m_Frames[k];
    // Page 3 gives 12: the page number sits above the two low bits.
    r.texture = page * 4 + (r.texture & 3);
    int32_t x = static_cast<int32_t>(vrLoad32LE(e + 4));
    int32_t y = static_cast<int32_t>(vrLoad32LE(e + 8));
    r.width = vrLoad16LE(e + 12);
    r.height = vrLoad16LE(e + 14);
    r.hotspotX = static_cast<int16_t>(vrLoad16LE(e + 16));
    r.hotspotY = static_cast<int16_t>(vrLoad16LE(e + 18));
    const zov_cGLTexture* texture = m_Pages[page][0];
    uint32_t w = texture ? static_cast<uint32_t>(texture->GetWidth()) : 0;
    uint32_t h = texture ? static_cast<uint32_t>(texture->GetHeight()) : 0;
    // The record keeps its size and hotspot, and its coordinates stay 0 from the cleared
    // allocation. Leaving here also avoids dividing by zero below.
    if (w == 0 || h == 0) continue;  // a page without a picture: nothing to cut
    const float rw = 1.0f / float(w);
    const float rh = 1.0f / float(h);
    // With inset 0.5, x 10 and width 20 on a page 256 wide, u0 is 10.5 / 256 and u1 is 29.5 / 256.
    // Both lie half a texel inside the frame, so linear filtering at those edges does not blend in
    // neighbouring texels.
    r.u0 = (float(x) + inset) * rw;
    r.v0 = (float(y) + inset) * rh;
    r.u1 = (float(x) + float(r.width) - inset) * rw;
    r.v1 = (float(y) + float(r.height) - inset) * rh;
  }
  return true;
}

void zov_cFrameSetRes::BuildFromParams(const core_cParam& params) {
  core_cParam textureParams(params);
  textureParams.SetField("Type", "2D");
  textureParams.SetField("Filter", "0");
  textureParams.SetField("Pixel", "RGBA");
  m_GfxFileCount = 1;
  int sprites = params.GetInt("NbSprites", 0);
  // The count is kept in 16 bits, where 70000 would turn into 4464.
  if (sprites < 0 || sprites > 0xFFFF) {
    Refuse("\"NbSprites\" out of range");
    return;
  }
  m_SpriteCount = static_cast<uint16_t>(sprites);
  core_cString textureName = m_Name + "Gfx";
  m_Pages[0][0] = GetTexture(textureName.Text(), textureParams);
  const uint8_t* entries = static_cast<const uint8_t*>(params.GetHandle("FrameInfos"));
  // The caller's entries come with no size: it vouches for "NbSprites" of them.
  if (entries) ReadFrameInfos(entries, size_t(m_SpriteCount) * ZOV_SOURCE_FRAME_SIZE, 0.0f);
}

bool zov_cFrameSetRes::LoadFile() {
  core_cParamFile file;
  if (!file.Load(GetPath(), 0)) return false;
  if (LoadFrom(file)) return true;
  // A description the set refuses, held by an archive: the archive is damaged.
  vrArchiveNoteUnreadable(GetPath().Text());
  return false;
}

bool zov_cFrameSetRes::LoadFrom(const core_cParamFile& file) {
  // Has to come first, as the page slots and array pointers are overwritten below without being
  // released there.
  Unload();
  m_GfxFileCount = m_SpriteCount = 0;
  m_VertexCount = m_MeshCount = 0;
  int pages = zov_DescFileInt(file, "NbGfxFile", 1);
  int sprites = zov_DescFileInt(file, "NbSprites", 0);
  if (pages < 0 || pages > ZOV_FRAME_PAGES) {
    Refuse("\"NbGfxFile\" out of range (0 to 16)");
    return false;
  }
  if (sprites < 0 || sprites > 0xFFFF) {
    Refuse("\"NbSprites\" out of range");
    return false;
  }
  m_GfxFileCount = static_cast<uint16_t>(pages);
  m_SpriteCount = static_cast<uint16_t>(sprites);

  core_cParam textureParams;
  char filter[16];
  core_IntToText(zov_DescFileInt(file, "Filter", 0), filter);
  textureParams.SetField("Type", "2D");
  textureParams.SetField("Filter", filter);
  textureParams.SetField("Intensity", zov_DescFileText(file, "Intensity", "COLORMAP"));
  textureParams.SetField("Pixel", "RGBA");
  const core_cParam alphaParams("Type=2D Filter=NEAREST Pixel=RGBA Intensity=ALPHA");

  const core_cParamNode* node = NextNamed(file.GetRoot(), "GfxFile");
  // Stops at the smaller of the declared pages and the nodes found. Declared pages without a node
  // stay null and still pass the page check in ReadFrameInfos, giving frames with zero
  // coordinates.
  for (int p = 0; p < pages && node; ++p) {
    const char* picture = node->GetString("GfxFile", "NULL");
    m_Pages[p][0] = GetTexture(picture, textureParams);
    if (m_Pages[p][0] && (ExtensionIs(picture, "dds") || ExtensionIs(picture, "pvr") || ExtensionIs(picture, "pcx"))) {
      char alpha[CORE_FILE_PATH_MAX];
      for (const char* extension : {"bmp", "tga"}) {
        // A name of at most CORE_FILE_PATH_MAX - 5 characters leaves room for four more and the
        // terminator.
        if (std::strlen(picture) >= sizeof alpha - 4) break;
        std::strcpy(alpha, picture);
        vrFileSetExtension(alpha, extension);
        if (core_FileExists(alpha)) {
          m_Pages[p][1] = GetTexture(alpha, alphaParams);
          break;
        }
      }
    }
    // Going on from the next sibling keeps Find from returning the same node again.
    node = NextNamed(node->GetNext(), "GfxFile");
  }

  int vertices = zov_DescFileInt(file, "NbVertex", 0);
  if (vertices < 0 || vertices > ZOV_MAX_FRAME_VERTICES) {
    Refuse("\"NbVertex\" out of range");
    return false;
  }
  if (vertices != 0) {
    int meshes = zov_DescFileInt(file, "NbMesh", ZOV_DEFAULT_MESHES_PER_SPRITE);
    if (meshes < 0) {
      Refuse("\"NbMesh\" below 0");
      return false;
    }
    // Multiplied in 64 bits so the limit sees the true product: 200 sprites at 10 meshes make 2000
    // records.
    uint64_t records = uint64_t(m_SpriteCount) * uint32_t(meshes);
    if (records > ZOV_MAX_FRAME_MESH_RECORDS) {
      Refuse("\"NbMesh\" too large");
      return false;
    }
    m_VertexCount += uint32_t(vertices);
    m_MeshCount = uint32_t(meshes);
    m_MeshRecordCount = uint32_t(records);
    m_MeshObjects = new (std::nothrow) void*[m_MeshRecordCount ? m_MeshRecordCount : 1]();
    m_MeshRecords = new (std::nothrow) zov_FrameSetMesh[m_MeshRecordCount ? m_MeshRecordCount : 1]();
    // The cleared value 0 would count as a recorded mesh in Unload, which frees handles from 0 up.
    for (uint32_t i = 0; m_MeshRecords && i < m_MeshRecordCount; ++i) m_MeshRecords[i].mesh = -1;
  }
  if (m_VertexCount != 0) {
    uint64_t bytes = uint64_t(m_VertexCount) * ZOV_FRAME_VERTEX_SIZE;
    if (bytes <= 0xFFFFFFFFull) m_Vertices = new (std::nothrow) uint8_t[bytes]();
  }

  const core_cParamNode* sprite = NextNamed(file.GetRoot(), "Sprite");
  // Without a "Sprite" node the set passes only if it declares zero sprites.
  return ReadFrameInfos(sprite ? sprite->GetData() : nullptr, sprite ? sprite->GetDataSize() : 0, 0.5f);
}
