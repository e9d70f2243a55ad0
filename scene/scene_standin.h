// Stand-in for the parts of the 2D scene framework not built yet: the
// registry's scene-object creators whose classes do not exist yet. Each
// goes as its real class lands. The scenes, the drawing device, displays,
// views and the drawable base it held have their own headers, included here
// for the files that still reach them through it.
#pragma once
#include "core/framework/frame_figures.h"
#include "core/text/engine_string.h"
#include "core/util/link.h"
#include "scene/items/render_item.h"
#include "scene/nodes/updater.h"
#include "scene/objects/box2d.h"
#include "scene/objects/scene_object.h"
#include "scene/primitives/movable_2d.h"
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
