// The graphics device's resource side: thirteen manager places, filled when
// the device starts, and the get operations that hand a name and parameters
// to the right manager's get-or-create. Every loader (frame sets, sprites,
// models, animators, layers) reaches its manager through the device the
// registry keeps. A place whose manager class this system has not built (or
// could not allocate) stays null; its get operation then answers null.
// Main thread only.
//
// The device only keeps the places: the managers are made above every room
// whose class they build (scene/assembly/gfx_managers.cpp), and each typed
// get is written beside the class it hands out (textures, models, frame
// sets).
#pragma once
#include "scene/resources/resource.h"

class zov_cTextureMgrBase;
class zov_cGLTexture;
class zov_cMD2Model;
class zov_cFrameSetRes;
class zov_cFileData;
class zov_cAnimDesc;
class zov_cSpriteDesc;

// Manager places, numbered as the device keeps them.
enum zov_eManagerPlace {
  ZOV_PLACE_TEXTURES = 1,
  ZOV_PLACE_MD2_MODELS = 2,
  ZOV_PLACE_FRAME_SETS = 3,
  ZOV_PLACE_FRAME_SET_ITEMS = 4,
  ZOV_PLACE_5 = 5,
  ZOV_PLACE_BOO_LAYER_GFX = 6,
  ZOV_PLACE_FILE_DATA = 7,
  ZOV_PLACE_GFX_BLOBS = 8,
  ZOV_PLACE_GFX_BLOB_PARTS = 9,
  ZOV_PLACE_LAYER_GFX = 10,
  ZOV_PLACE_LAYER_CLUSTERS = 11,
  ZOV_PLACE_ANIM_DESCS = 12,
  ZOV_PLACE_SPRITE_DESCS = 13,
  ZOV_PLACE_COUNT = 13,
};

class zov_cGfxDevice {
 public:
  zov_cGfxDevice();
  // Destroys every manager (their resources are left to them), nulling the
  // places.
  virtual ~zov_cGfxDevice();
  zov_cGfxDevice(const zov_cGfxDevice&) = delete;
  zov_cGfxDevice& operator=(const zov_cGfxDevice&) = delete;

  // The base start: file data, graphics blobs, frame sets, animation and
  // sprite descriptions. A place already filled is kept.
  void MakeBaseManagers();
  // The 2D device's start: textures, MD2 models, the map, layer-cluster and
  // layer-graphics managers, then the base ones.
  void MakeManagers2D();

  // Get operations: the manager's get-or-create, one more holder.
  zov_cGLTexture* GetTexture(const char* name, const core_cParam* params);
  zov_cTextureMgrBase* GetTextureMgr();
  zov_cMD2Model* GetMD2Model(const char* name, const core_cParam* params);
  zov_cFrameSetRes* GetFrameSetRes(const char* name, const core_cParam* params);
  zov_cFileData* GetFileData(const char* name, const core_cParam* params);
  zov_cAnimDesc* GetAnimDesc(const char* name, const core_cParam* params);
  zov_cSpriteDesc* GetSpriteDesc(const char* name, const core_cParam* params);
  // Any place's get-or-create (null for an empty place).
  zov_cResource* Get(int place, const char* name, const core_cParam* params);

  // The manager at a place (1 to 13), null when empty or out of range.
  zov_cResourceMgr* GetManager(int place) const;
  // Puts a manager at a place (tests, and devices that fill places 4, 5 and
  // 9); the one there before is destroyed.
  void SetManager(int place, zov_cResourceMgr* manager);

 private:
  zov_cResourceMgr* m_Managers[ZOV_PLACE_COUNT];
};
