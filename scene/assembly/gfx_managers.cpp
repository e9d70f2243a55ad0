// The graphics device's managers, made when the device starts: one per
// resource class, of every room. They sit above every manager they build.
#include <new>

#include "scene/device/gfx_device.h"
#include "scene/layers/boo_layer_gfx.h"
#include "scene/layers/layer_clusters.h"
#include "scene/layers/layer_gfx_ex.h"
#include "scene/resources/resource_managers.h"
#include "scene/world/gfx_blob.h"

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
