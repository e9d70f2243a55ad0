// The MD2 model manager's get-or-create and the graphics device's typed
// model get: they build and hand out the models of this room.
#include "scene/device/gfx_device.h"
#include "scene/models/md2_model.h"
#include "scene/resources/resource_managers.h"

zov_cResource* zov_cMD2ModelMgr::GetOrCreate(const char* name, const core_cParam* params) {
  return GetOrCreateOf<zov_cMD2Model>(name, params);
}

zov_cMD2Model* zov_cGfxDevice::GetMD2Model(const char* name, const core_cParam* params) {
  return static_cast<zov_cMD2Model*>(Get(ZOV_PLACE_MD2_MODELS, name, params));
}
