// 3D scene objects: the base of the point light and the key-framed model
// that a 3D scene makes by type name. Main thread only.
#pragma once
#include <cstdint>

#include "scene/objects/scene_object.h"

class zov_c3DObject : public zov_cSceneObject {
 public:
  zov_c3DObject() : m_Word(0) {}
  zov_c3DObject(const char* name, void* scene) : zov_cSceneObject(name, scene), m_Word(0) {}

 protected:
  uint32_t m_Word;
};
