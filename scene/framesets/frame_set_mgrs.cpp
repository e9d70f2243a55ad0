// The frame-set, sprite-description and animation-description managers'
// get-or-create and the graphics device's typed gets of them: they build and
// hand out the resources of this room.
#include "scene/device/gfx_device.h"
#include "scene/framesets/anim_desc.h"
#include "scene/framesets/frame_set_res.h"
#include "scene/framesets/sprite_desc.h"
#include "scene/resources/resource_managers.h"

zov_cResource* zov_cFrameSetResMgr::GetOrCreate(const char* name, const core_cParam* params) {
  return GetOrCreateOf<zov_cFrameSetRes>(name, params);
}

zov_cResource* zov_cSpriteDescMgr::GetOrCreate(const char* name, const core_cParam* params) {
  return GetOrCreateOf<zov_cSpriteDesc>(name, params);
}

zov_cResource* zov_cAnimDescMgr::GetOrCreate(const char* name, const core_cParam* params) {
  return GetOrCreateOf<zov_cAnimDesc>(name, params);
}

zov_cFrameSetRes* zov_cGfxDevice::GetFrameSetRes(const char* name, const core_cParam* params) {
  return static_cast<zov_cFrameSetRes*>(Get(ZOV_PLACE_FRAME_SETS, name, params));
}

zov_cAnimDesc* zov_cGfxDevice::GetAnimDesc(const char* name, const core_cParam* params) {
  return static_cast<zov_cAnimDesc*>(Get(ZOV_PLACE_ANIM_DESCS, name, params));
}

zov_cSpriteDesc* zov_cGfxDevice::GetSpriteDesc(const char* name, const core_cParam* params) {
  return static_cast<zov_cSpriteDesc*>(Get(ZOV_PLACE_SPRITE_DESCS, name, params));
}
