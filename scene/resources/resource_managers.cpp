// The concrete managers' get-or-create, one resource class each.
#include "scene/resources/resource_managers.h"

#include "scene/framesets/anim_desc.h"
#include "scene/framesets/frame_set_res.h"
#include "scene/framesets/sprite_desc.h"
#include "scene/models/md2_model.h"
#include "scene/resources/file_data.h"
#include "scene/textures/gl_texture.h"

zov_cResource* zov_cTextureMgr::GetOrCreate(const char* name, const core_cParam* params) {
  return GetOrCreateOf<zov_cGLTexture>(name, params);
}

zov_cResource* zov_cTextureMgr::Wrap(const char* name, uint32_t word, const core_cParam* params) {
  zov_cResource* resource = Lookup(name);
  if (!resource) {
    resource = new (std::nothrow) zov_cGLTexture(this, name, word, params);
    if (!resource) return nullptr;
    Add(resource);
  }
  AddRef(resource);
  return resource;
}

zov_cResource* zov_cMD2ModelMgr::GetOrCreate(const char* name, const core_cParam* params) {
  return GetOrCreateOf<zov_cMD2Model>(name, params);
}

zov_cResource* zov_cFrameSetResMgr::GetOrCreate(const char* name, const core_cParam* params) {
  return GetOrCreateOf<zov_cFrameSetRes>(name, params);
}

zov_cResource* zov_cSpriteDescMgr::GetOrCreate(const char* name, const core_cParam* params) {
  return GetOrCreateOf<zov_cSpriteDesc>(name, params);
}

zov_cResource* zov_cAnimDescMgr::GetOrCreate(const char* name, const core_cParam* params) {
  return GetOrCreateOf<zov_cAnimDesc>(name, params);
}

zov_cResource* zov_cFileDataMgr::GetOrCreate(const char* name, const core_cParam* params) {
  return GetOrCreateOf<zov_cFileData>(name, params);
}
