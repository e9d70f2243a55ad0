// The graphics device's manager places and get operations.
#include "scene/device/gfx_device.h"

#include <new>

#include "scene/framesets/anim_desc.h"
#include "scene/framesets/frame_set_res.h"
#include "scene/framesets/sprite_desc.h"
#include "scene/layers/boo_layer_gfx.h"
#include "scene/layers/layer_clusters.h"
#include "scene/layers/layer_gfx_ex.h"
#include "scene/models/md2_model.h"
#include "scene/resources/file_data.h"
#include "scene/resources/resource_managers.h"
#include "scene/textures/gl_texture.h"
#include "scene/world/gfx_blob.h"

zov_cGfxDevice::zov_cGfxDevice() {
  for (zov_cResourceMgr*& m : m_Managers) m = nullptr;
}

zov_cGfxDevice::~zov_cGfxDevice() {
  // The order the places are given up in.
  static const int kOrder[] = {ZOV_PLACE_TEXTURES,     ZOV_PLACE_MD2_MODELS,     ZOV_PLACE_FRAME_SET_ITEMS,
                               ZOV_PLACE_5,            ZOV_PLACE_BOO_LAYER_GFX,  ZOV_PLACE_FILE_DATA,
                               ZOV_PLACE_GFX_BLOBS,    ZOV_PLACE_GFX_BLOB_PARTS, ZOV_PLACE_LAYER_GFX,
                               ZOV_PLACE_LAYER_CLUSTERS, ZOV_PLACE_FRAME_SETS,   ZOV_PLACE_ANIM_DESCS,
                               ZOV_PLACE_SPRITE_DESCS};
  for (int place : kOrder) {
    delete m_Managers[place - 1];
    m_Managers[place - 1] = nullptr;
  }
}

namespace {

template <class M>
void Fill(zov_cResourceMgr** slot) {
  if (!*slot) *slot = new (std::nothrow) M();
}

}  // namespace

void zov_cGfxDevice::MakeBaseManagers() {
  Fill<zov_cFileDataMgr>(&m_Managers[ZOV_PLACE_FILE_DATA - 1]);
  Fill<zov_cGfxBlobMgr>(&m_Managers[ZOV_PLACE_GFX_BLOBS - 1]);
  Fill<zov_cFrameSetResMgr>(&m_Managers[ZOV_PLACE_FRAME_SETS - 1]);
  Fill<zov_cAnimDescMgr>(&m_Managers[ZOV_PLACE_ANIM_DESCS - 1]);
  Fill<zov_cSpriteDescMgr>(&m_Managers[ZOV_PLACE_SPRITE_DESCS - 1]);
}

void zov_cGfxDevice::MakeManagers2D() {
  Fill<zov_cTextureMgr>(&m_Managers[ZOV_PLACE_TEXTURES - 1]);
  Fill<zov_cMD2ModelMgr>(&m_Managers[ZOV_PLACE_MD2_MODELS - 1]);
  Fill<zov_cBooLayerGfxMgr>(&m_Managers[ZOV_PLACE_BOO_LAYER_GFX - 1]);
  Fill<zov_cLayerClustersMgr>(&m_Managers[ZOV_PLACE_LAYER_CLUSTERS - 1]);
  Fill<zov_c2DLayerGfxExMgr>(&m_Managers[ZOV_PLACE_LAYER_GFX - 1]);
  MakeBaseManagers();
}

zov_cResourceMgr* zov_cGfxDevice::GetManager(int place) const {
  return place >= 1 && place <= ZOV_PLACE_COUNT ? m_Managers[place - 1] : nullptr;
}

void zov_cGfxDevice::SetManager(int place, zov_cResourceMgr* manager) {
  if (place < 1 || place > ZOV_PLACE_COUNT || m_Managers[place - 1] == manager) return;
  delete m_Managers[place - 1];
  m_Managers[place - 1] = manager;
}

zov_cResource* zov_cGfxDevice::Get(int place, const char* name, const core_cParam* params) {
  zov_cResourceMgr* manager = GetManager(place);
  return manager ? manager->GetOrCreate(name, params) : nullptr;
}

// Each place holds its own manager class (or one a test put there that
// makes the same resource class), so the casts are to the place's class.
zov_cGLTexture* zov_cGfxDevice::GetTexture(const char* name, const core_cParam* params) {
  return static_cast<zov_cGLTexture*>(Get(ZOV_PLACE_TEXTURES, name, params));
}

zov_cTextureMgrBase* zov_cGfxDevice::GetTextureMgr() {
  return static_cast<zov_cTextureMgrBase*>(GetManager(ZOV_PLACE_TEXTURES));
}

zov_cMD2Model* zov_cGfxDevice::GetMD2Model(const char* name, const core_cParam* params) {
  return static_cast<zov_cMD2Model*>(Get(ZOV_PLACE_MD2_MODELS, name, params));
}

zov_cFrameSetRes* zov_cGfxDevice::GetFrameSetRes(const char* name, const core_cParam* params) {
  return static_cast<zov_cFrameSetRes*>(Get(ZOV_PLACE_FRAME_SETS, name, params));
}

zov_cFileData* zov_cGfxDevice::GetFileData(const char* name, const core_cParam* params) {
  return static_cast<zov_cFileData*>(Get(ZOV_PLACE_FILE_DATA, name, params));
}

zov_cAnimDesc* zov_cGfxDevice::GetAnimDesc(const char* name, const core_cParam* params) {
  return static_cast<zov_cAnimDesc*>(Get(ZOV_PLACE_ANIM_DESCS, name, params));
}

zov_cSpriteDesc* zov_cGfxDevice::GetSpriteDesc(const char* name, const core_cParam* params) {
  return static_cast<zov_cSpriteDesc*>(Get(ZOV_PLACE_SPRITE_DESCS, name, params));
}
