// The 2D scene: the updater that owns the render items of the 2D tree, its
// cameras and scene objects, and draws through the drawing device. It makes
// a root layer when it is built; the layer-root list holds the layers whose
// trees it updates each frame (Prepare). A camera draws the view it belongs
// to through Render: the scene opens the device's scene, collects the
// camera's layer into the draw lists and runs them. One virtual operation
// per kind of 2D object makes that object through the registry's creators.
// Main thread only.
#pragma once
#include <cstdint>

#include "scene/objects/draw_packet.h"
#include "scene/items/render_item.h"
#include "scene/nodes/updater.h"

class core_cParam;
class zov_cCamera;
class zov_cSceneObject;

// The camera whose scene is being drawn (null outside Render): render items
// read it while they draw.
zov_cCamera* zov_GetRenderCamera();

class zov_c2DScene : public core_cUpdater {
 public:
  // The root layer at (0, 0), angle 0, scale 1, heading the layer-root list.
  zov_c2DScene();
  ~zov_c2DScene() override;

  // 4: the root layer destroyed, the scene objects deleted, then the
  // updater's clear.
  void Clear() override;
  // 7: detaches the node from its tree, unlinks it from the render-item and
  // layer-root lists and deletes it.
  void DestroyLayer(zov_cTreeNode* node) override;
  // 8: every layer of the layer-root list updates its tree.
  void Prepare() override;
  // 9: node is the camera, argument the view it draws (or null). Opens the
  // device's scene, collects the camera's layer, runs the lists (with render
  // flag 8 while the view's current flag byte is set) and closes the scene.
  void Render(void* node, void* argument) override;
  // 10: the item fills the shared packet; when it answers true, the
  // device gets the camera's matrix when it changed, the item's transform
  // and the packet.
  void DrawElement(zov_cIdObject* item) override;

  // 12: the camera's matrix brought up to date and its layer's tree sorted
  // into the draw lists.
  virtual void SetupCamera(zov_cCamera* camera);
  // 13: a new render item on this scene, in the render-item list.
  virtual zov_cRenderItem* CreateLayer(float x, float y, int32_t angle, float scaleX, float scaleY);
  // 14: a new coefficient render item.
  virtual zov_c3DRenderItem* Create3DRenderItem(float x, float y, int32_t angle, float scaleX, float scaleY,
                                                float coefX, float coefY);
  // 15: with share, an object the "FrameSet" creator already made under the
  // name (no reference taken); else a new one, loaded with frame -1.
  virtual zov_cSceneObject* CreateFrameSet(const char* name, const core_cParam* params, int share);
  virtual zov_cSceneObject* Create2DWorld(const char* name, const core_cParam* params);             // 16
  virtual zov_cSceneObject* Create2DMovable(const char* name, const core_cParam* params);           // 17
  virtual zov_cSceneObject* CreateFrameSetEx(const char* name, const core_cParam* params, int share);  // 18
  virtual zov_cSceneObject* CreateFrameSetDisplayList(const char* name, const core_cParam* params);  // 19
  virtual zov_cSceneObject* CreateLine(const char* name, const core_cParam* params);                // 20
  virtual zov_cSceneObject* CreateTriangle(const char* name, const core_cParam* params);            // 21
  virtual zov_cSceneObject* Create2DOnde(const char* name, const core_cParam* params);              // 22
  virtual zov_cSceneObject* CreateGrid(const char* name, const core_cParam* params);                // 23
  virtual zov_cSceneObject* Create2DCircle(const char* name, const core_cParam* params);            // 24

  // A camera on this scene, at the front of the scene-object list, drawing
  // a new layer (at the end of the layer-root list) when newLayer is set,
  // else the root layer. Null when memory is short.
  zov_cCamera* CreateCamera(int newLayer);

  zov_cRenderItem* GetRootNode() { return m_Root; }
  uint32_t GetFrame() const { return m_Frame; }
  core_cListNode* GetLayerRoots() const { return m_LayerRoots; }
  zov_cSceneObject* GetObjects() const { return m_Objects; }
  // Three words the scene keeps for its users, zero at construction.
  uint32_t* GetWords() { return m_Words; }

 private:
  void Adopt(zov_cRenderItem* item);
  void AddLayerRoot(zov_cRenderItem* layer);
  zov_cRenderItem* m_Root;
  core_cLink* m_Items;            // render items made by this scene, newest first
  core_cListNode* m_LayerRoots;   // registry nodes carrying layers
  zov_cSceneObject* m_Objects;    // cameras and objects the scene deletes
  const float* m_LastGroup;       // the view matrix last handed to the device
  uint32_t m_Frame;
  uint32_t m_Words[3];
};
