// Stand-in for the 2D scene framework, until its own classes are built.
// The least of the 2D scene framework the resource registry needs until the
// scene classes exist: creators that carry their type name, a drawing device
// that holds the frame figures and opens no display of its own, layers that
// draw nothing, and views that keep their arguments.
#pragma once
#include "core/text/engine_string.h"
#include "core/framework/frame_figures.h"
#include "core/util/link.h"

// A scene-object creator: found by its type name; makes nothing yet.
class zov_cSceneObjCreator : public core_cLink {
 public:
  explicit zov_cSceneObjCreator(const char* typeName) : m_TypeName(typeName) {}
  core_cString m_TypeName;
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

class zov_c2DScene : public zov_cScene {};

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
