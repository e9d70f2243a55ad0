// The 3D scene: an updater with a 3D scene node as its camera, drawn with
// the 3D context's projection and view records, and a list of point lights
// whose changes it passes down the camera node's tree each frame. The card
// game draws in 2D; the registry makes this scene for layer kind 0. Main
// thread only.
#pragma once
#include <cstdint>

#include "scene/nodes/updater.h"

class core_cListNode;
class core_cParam;
class zov_c3DSceneNode;
class zov_cLight;
class zov_cSceneObject;

class zov_cScene : public core_cUpdater {
 public:
  // The camera node from (0, 0, 0), orientation (1, 0, 0, 0), scale 1.
  zov_cScene();
  ~zov_cScene() override;

  void Clear() override;
  // 8: the camera node's tree updated, then the lights.
  void Prepare() override;
  // 9: with a camera node: lists collected, elements queued, the device's
  // scene opened with the context's projection and view, lists run, scene
  // closed.
  void Render(void* node, void* argument) override;
  // 10: the item fills the packet; when it answers true the device draws it.
  void DrawElement(zov_cIdObject* item) override;

  // 12: one frame more; every light whose Update reports a change is sent
  // down the camera node's tree as ZOV_EVENT_LIGHT (the light as the second
  // value) and is no longer dirty.
  virtual void UpdateLights();
  virtual void SetupCamera(void* view) {}      // 13
  // 14: a new 3D scene node in the render-item list (position, orientation
  // w, x, y, z, scale).
  virtual zov_c3DSceneNode* CreateCameraNode(float px, float py, float pz, float qw, float qx, float qy, float qz,
                                             float sx, float sy, float sz);
  // 15: a new light at (0, 0, 0), range 10, white, heading the light list
  // (and the list of link nodes the update walks); the scene owns it. Null
  // when memory is short.
  virtual zov_cLight* CreateLight();
  virtual zov_cSceneObject* CreateModel(const char* name, const core_cParam* params);  // 16

  zov_c3DSceneNode* GetCamera() const { return m_Camera; }
  uint32_t GetFrame() const { return m_Frame; }
  uint32_t* GetWords() { return m_Words; }
  // Newest first; each link node's payload is a light.
  zov_cLight* GetLights() const { return m_Lights; }
  core_cListNode* GetLightLinks() const { return m_LightLinks; }

 private:
  zov_c3DSceneNode* m_Camera;
  core_cLink* m_Items;
  uint32_t m_Frame;
  uint32_t m_Words[3];
  zov_cLight* m_Lights;
  core_cListNode* m_LightLinks;
};
