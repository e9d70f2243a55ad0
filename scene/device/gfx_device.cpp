// The graphics device's manager places and get operations.
#include "scene/device/gfx_device.h"

#include "scene/resources/file_data.h"
#include "scene/resources/resource_managers.h"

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

zov_cTextureMgrBase* zov_cGfxDevice::GetTextureMgr() {
  return static_cast<zov_cTextureMgrBase*>(GetManager(ZOV_PLACE_TEXTURES));
}

zov_cFileData* zov_cGfxDevice::GetFileData(const char* name, const core_cParam* params) {
  return static_cast<zov_cFileData*>(Get(ZOV_PLACE_FILE_DATA, name, params));
}

