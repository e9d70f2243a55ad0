// Stand-in for the parts of the 2D scene framework not built yet: the
// drawing device, the scenes' drawing, views, the drawable scene objects'
// base, and the registry's scene-object creators whose classes do not exist
// yet. Each goes as its real class lands.
#pragma once
#include "core/framework/frame_figures.h"
#include "core/text/engine_string.h"
#include "core/util/link.h"
#include "scene/items/render_item.h"
#include "scene/nodes/updater.h"
#include "scene/objects/box2d.h"
#include "scene/objects/scene_object.h"

class zov_cCamera;

// A scene-object creator for a type whose class is not built yet: found by
// its type name, it makes nothing.
class zov_cPendingSceneObjectCreator : public zov_cSceneObjectCreator {
 public:
  explicit zov_cPendingSceneObjectCreator(const char* typeName) : m_TypeName(typeName) {}
  zov_cSceneObject* Create(const char*, void*, const core_cParam*) override { return nullptr; }
  const char* TypeName() const override { return m_TypeName; }

 private:
  const char* m_TypeName;
};

// The drawable scene objects' base (sprites, frame sets, primitives): a box
// in local units and the draw operation a render item hands its packet to.
class zov_c2DMovable : public zov_cSceneObject {
 public:
  zov_c2DMovable() : m_Bounds(0, 0, 0, 0), m_Alpha(1.0f) {}
  zov_c2DMovable(const char* name, void* scene) : zov_cSceneObject(name, scene), m_Bounds(0, 0, 0, 0), m_Alpha(1.0f) {}
  // 9: writes the kind and itself into the packet; true when it is to be
  // drawn.
  virtual bool Draw(zov_cDrawPacket* packet) { return false; }
  const zov_cBox2D& GetBounds() const { return m_Bounds; }
  void SetBounds(float x0, float y0, float x1, float y1) { m_Bounds = zov_cBox2D(x0, y0, x1, y1); }

 protected:
  zov_cBox2D m_Bounds;
  float m_Alpha;
};

// The 2D drawing device. Its virtual operations in order: destructor,
// initialisation, per-frame reset, display factory, scene opening.
class zov_c2DDrawDevice {
 public:
  zov_c2DDrawDevice();
  virtual ~zov_c2DDrawDevice() {}
  virtual void* Init(void* argument);
  virtual void BeginFrame();
  virtual void* CreateDisplay();
  virtual void BeginScene(int pass);

  vrFrameFigureWords m_Figures;
  uint32_t m_FrameCount;  // per-frame resets so far
  uint32_t m_SceneCount;  // scene openings so far
};

// A scene layer: an updater, released and drawn through its own operations.
class zov_cScene : public core_cUpdater {
 public:
  // The per-frame step: the tree update (Prepare).
  virtual void Draw() { Prepare(); }
  void Prepare() override {}
  void Render(void* view, void* argument) override {}
  void DrawElement(zov_cIdObject* item) override;
};

// A 2D scene: it makes the render items of its tree (CreateLayer) and takes
// them back (DestroyLayer); its root layer receives the render nodes of
// tasks whose parent draws nothing.
class zov_c2DScene : public zov_cScene {
 public:
  zov_c2DScene();
  ~zov_c2DScene() override;
  void Clear() override;
  void DestroyLayer(zov_cTreeNode* node) override;
  // Updates the root layer's tree.
  void Prepare() override;
  // view is a camera: collects the tree into the draw lists and runs them.
  void Render(void* view, void* argument) override;
  // A new render item on this scene, in the render-item list.
  virtual zov_cRenderItem* CreateLayer(float x, float y, int32_t angle, float scaleX, float scaleY);
  // A new coefficient render item (coefficients (coefX, coefY)).
  virtual zov_c3DRenderItem* Create3DRenderItem(float x, float y, int32_t angle, float scaleX, float scaleY,
                                                float coefX, float coefY);
  zov_cRenderItem* GetRootNode() { return m_Root; }
  uint32_t GetFrame() const { return m_Frame; }

 private:
  void Adopt(zov_cRenderItem* item);
  zov_cRenderItem* m_Root;
  core_cLink* m_Items;  // render items made by this scene, newest first
  uint32_t m_Frame;
};

class zov_c2DView : public core_cLink {
 public:
  zov_c2DView(void* owner, void* display, int value, float topX, float topY, float width, float height,
              float ratio)
      : m_Owner(owner), m_Display(display), m_Value(value), m_TopX(topX), m_TopY(topY), m_Width(width),
        m_Height(height), m_Ratio(ratio) {}
  void* m_Owner;
  void* m_Display;
  int m_Value;
  float m_TopX, m_TopY, m_Width, m_Height, m_Ratio;
};
