// Stand-in for the parts of the 2D scene framework not built yet: the
// drawable scene objects' base and the registry's scene-object creators
// whose classes do not exist yet. Each goes as its real class lands. The
// scenes, the drawing device, displays and views it held have their own
// headers, included here for the files that still reach them through it.
#pragma once
#include "core/framework/frame_figures.h"
#include "core/text/engine_string.h"
#include "core/util/link.h"
#include "scene/items/render_item.h"
#include "scene/nodes/updater.h"
#include "scene/objects/box2d.h"
#include "scene/objects/scene_object.h"
#include "scene/device/draw_device_2d.h"
#include "scene/display/display_device.h"
#include "scene/scenes/scene_2d.h"
#include "scene/scenes/scene_3d.h"
#include "scene/view/view_2d.h"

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
