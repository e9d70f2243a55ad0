// Scene nodes: scene objects that a view draws through (the camera is one).
// A scene node has a user word (a camera's: the draw list its items go
// into), an active byte, an aspect ratio and two scale floats. Main thread
// only.
#pragma once
#include <cstdint>

#include "scene/objects/scene_object.h"

class zov_cSceneNode : public zov_cSceneObject {
 public:
  zov_cSceneNode() { Init(nullptr, 0); }
  // SetOwner (owner), the user word stored, flag 0, active 1, aspect 4/3,
  // scales 1.0.
  void Init(void* owner, uint32_t userWord);

  // Virtual operations after those of zov_cSceneObject.
  virtual void Activate() { m_Active = 1; }              // 9
  // 10: the owner's Render (this, argument); written beside the scene's
  // base class it calls (scene/nodes/updater.cpp).
  virtual void Notify(void* argument);
  virtual void SetAspect(float aspect) { m_Aspect = aspect; }  // 11
  virtual bool IsActive() { return m_Active != 0; }      // 12
  virtual void Spare13() {}                               // 13
  virtual void Spare14() {}                               // 14

  uint32_t GetUserWord() const { return m_UserWord; }
  float GetAspect() const { return m_Aspect; }

 protected:
  uint32_t m_UserWord;
  uint8_t m_Flag;
  uint8_t m_Active;
  float m_Aspect;
  uint32_t m_Word;
  float m_Scale[2];
};
