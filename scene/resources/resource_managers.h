// The concrete resource managers: one per resource class, each handing out
// the one instance of a name, made (and loaded) on the first request, with
// one more holder per request (zov_cResourceMgr::GetOrCreateOf). The
// graphics device owns one of each and forwards its get operations to them.
// A resource whose load failed is still listed and returned, so a second
// request of its name does not load again. Main thread only.
#pragma once
#include "scene/resources/resource.h"

// Base of managers that also wrap an existing object under a name: the
// plain get-or-create makes nothing, Wrap (slot 4) is theirs to give.
class zov_cResourceMgrEx : public zov_cResourceMgr {
 public:
  zov_cResource* GetOrCreate(const char*, const core_cParam*) override { return nullptr; }
  // 4: (name, a word, parameters) -> resource; null here.
  virtual zov_cResource* Wrap(const char* name, uint32_t word, const core_cParam* params) { return nullptr; }
};

class zov_cTextureMgrBase : public zov_cResourceMgr {
 public:
  zov_cResource* GetOrCreate(const char*, const core_cParam*) override { return nullptr; }
  virtual zov_cResource* Wrap(const char* name, uint32_t word, const core_cParam* params) { return nullptr; }
};

class zov_cModelMgrBase : public zov_cResourceMgr {};

// zov_cGLTexture by name: a picture file, or a blank texture with "Create".
class zov_cTextureMgr : public zov_cTextureMgrBase {
 public:
  zov_cResource* GetOrCreate(const char* name, const core_cParam* params) override;
  // The same three steps, a new texture made by the wrapping constructor
  // (it loads nothing).
  zov_cResource* Wrap(const char* name, uint32_t word, const core_cParam* params) override;
};

// zov_cMD2Model by file name.
class zov_cMD2ModelMgr : public zov_cModelMgrBase {
 public:
  zov_cResource* GetOrCreate(const char* name, const core_cParam* params) override;
};

// zov_cFrameSetRes by "<name>.tex" (or built from "Create" parameters).
class zov_cFrameSetResMgr : public zov_cResourceMgr {
 public:
  zov_cResource* GetOrCreate(const char* name, const core_cParam* params) override;
};

// zov_cSpriteDesc by parameter-file name.
class zov_cSpriteDescMgr : public zov_cResourceMgr {
 public:
  zov_cResource* GetOrCreate(const char* name, const core_cParam* params) override;
};

// zov_cAnimDesc by parameter-file name.
class zov_cAnimDescMgr : public zov_cResourceMgr {
 public:
  zov_cResource* GetOrCreate(const char* name, const core_cParam* params) override;
};

// zov_cFileData: a file read whole.
class zov_cFileDataMgr : public zov_cResourceMgr {
 public:
  zov_cResource* GetOrCreate(const char* name, const core_cParam* params) override;
};
