// Stand-in for the parts of the 2D scene framework not built yet: the
// drawing device, scene layers, views, render nodes, and the registry's
// scene-object creators whose classes do not exist yet. Each goes as its
// real class lands.
#pragma once
#include "core/text/engine_string.h"
#include "core/framework/frame_figures.h"
#include "core/util/link.h"
#include "scene/objects/scene_object.h"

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

// A task's render node: only its place in the node tree so far.
class zov_c2DItem {
 public:
  virtual ~zov_c2DItem() {}
  // Links child behind after when after is a child of this node, else in
  // front; a child hung elsewhere is taken off first.
  void InsertChild(zov_c2DItem* child, zov_c2DItem* after);
  // Takes this node out of its parent's children (nothing when it has none).
  void RemoveFromParent();
  zov_c2DItem* m_Parent = nullptr;
  zov_c2DItem* m_FirstChild = nullptr;
  zov_c2DItem* m_NextSibling = nullptr;
};

// The 2D drawing device. Its virtual operations in order: destructor,
// initialisation, per-frame reset, display factory.
class zov_c2DDrawDevice {
 public:
  zov_c2DDrawDevice();
  virtual ~zov_c2DDrawDevice() {}
  virtual void* Init(void* argument);
  virtual void BeginFrame();
  virtual void* CreateDisplay();

  vrFrameFigureWords m_Figures;
  uint32_t m_FrameCount;  // per-frame resets so far
};

// A scene layer: released and drawn through its own operations.
class zov_cScene : public core_cLink {
 public:
  virtual void Release() {}
  virtual void Draw() {}
};

// A 2D scene: its root node receives the render nodes of tasks whose parent
// draws nothing.
class zov_c2DScene : public zov_cScene {
 public:
  zov_c2DItem* GetRootNode() { return &m_Root; }

 private:
  zov_c2DItem m_Root;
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
