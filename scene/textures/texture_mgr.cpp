// The texture manager's get-or-create and wrap, and the graphics device's
// typed texture get: they build and hand out the textures of this room.
#include <new>

#include "scene/device/gfx_device.h"
#include "scene/resources/resource_managers.h"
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

zov_cGLTexture* zov_cGfxDevice::GetTexture(const char* name, const core_cParam* params) {
  return static_cast<zov_cGLTexture*>(Get(ZOV_PLACE_TEXTURES, name, params));
}
