// The registry's creators: Init's scene-object creators (one per built type
// of primitive, model, light, frame set and doll) and the 2D registry with
// its drawing device and world creators. They sit above every class they
// build.
#include <cstring>

#include "scene/device/draw_device_2d.h"
#include "scene/dolls/doll.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/layers/layer_item.h"
#include "scene/models/light.h"
#include "scene/models/model.h"
#include "scene/objects/scene_object.h"
#include "scene/primitives/primitives_2d.h"
#include "scene/resources/res_registry.h"
#include "scene/world/world_items.h"

namespace {
// Init's creators, in registration order.
const char* const kCreators[] = {"Model",     "Light",      "2DMovable",           "Line",
                                 "Triangle",  "2DOnde",     "FrameSetEx",          "FrameSetDisplayList",
                                 "2DDoll",    "2DCurve",    "2DCircle",            "Grid"};
}  // namespace

// Finds the type by exact, case-sensitive name and builds a new creator on each successful call:
// "Grid" gives one for zov_cGrid, "grid" gives null. The creator receives the table's own literal
// instead of the caller's pointer, so its name does not depend on how long the caller's string
// lives.
zov_cSceneObjectCreator* zov_NewPrimitiveCreator(const char* typeName) {
  struct Entry {
    const char* name;
    // Lambdas without captures convert to this plain function pointer, so every row can name a
    // different class and still share one signature. Nothing is allocated until a row is matched.
    zov_cSceneObjectCreator* (*make)(const char*);
  };
  static const Entry kEntries[] = {
      {"2DMovable", [](const char* n) -> zov_cSceneObjectCreator* { return new zov_cSceneObjectCreatorOf<zov_c2DMovable>(n); }},
      {"Grid", [](const char* n) -> zov_cSceneObjectCreator* { return new zov_cSceneObjectCreatorOf<zov_cGrid>(n); }},
      {"2DCircle", [](const char* n) -> zov_cSceneObjectCreator* { return new zov_cSceneObjectCreatorOf<zov_c2DCircle>(n); }},
      {"2DCurve", [](const char* n) -> zov_cSceneObjectCreator* { return new zov_cSceneObjectCreatorOf<zov_c2DCurve>(n); }},
      {"FrameSetDisplayList",
       [](const char* n) -> zov_cSceneObjectCreator* { return new zov_cSceneObjectCreatorOf<zov_cFrameSetDisplayList>(n); }},
      {"2DOnde", [](const char* n) -> zov_cSceneObjectCreator* { return new zov_cSceneObjectCreatorOf<zov_c2DOnde>(n); }},
      {"Triangle", [](const char* n) -> zov_cSceneObjectCreator* { return new zov_cSceneObjectCreatorOf<zov_cTriangle>(n); }},
      {"Line", [](const char* n) -> zov_cSceneObjectCreator* { return new zov_cSceneObjectCreatorOf<zov_cLine>(n); }},
      {"FrameSetEx", [](const char* n) -> zov_cSceneObjectCreator* { return new zov_cSceneObjectCreatorOf<zov_cFrameSetEx>(n); }},
      {"Light", [](const char* n) -> zov_cSceneObjectCreator* { return new zov_cSceneObjectCreatorOf<zov_cLight>(n); }},
      {"Model", [](const char* n) -> zov_cSceneObjectCreator* { return new zov_cSceneObjectCreatorOf<zov_cModel>(n); }},
      {"2DDoll", [](const char* n) -> zov_cSceneObjectCreator* { return new zov_cSceneObjectCreatorOf<zov_c2DDoll>(n); }},
  };
  // The null test sits inside the loop condition, so a null name matches no row and falls through
  // to the null return.
  for (const Entry& e : kEntries)
    if (typeName && std::strcmp(typeName, e.name) == 0) return e.make(e.name);
  // Init skips a null result without a message, so a type name listed in kCreators but absent from
  // this table is simply not registered.
  return nullptr;
}

// Registers in the order of kCreators, not in the order of the table above. A new type therefore
// needs an entry in both: the list decides when it is registered, the table which class is built.
void zov_cResRegistry::Init() {
  MakeNodePool();
  s_Layers = nullptr;
  // Each listed type's own creator.
  for (const char* name : kCreators)
    if (zov_cSceneObjectCreator* creator = zov_NewPrimitiveCreator(name)) AddCreator(creator);
}

// Constructing the object is enough to set the shared device and add its creators; no separate
// call is needed.
zov_cResRegistry2D::zov_cResRegistry2D() { AddDeviceAndCreators(); }

void zov_cResRegistry2D::AddDeviceAndCreators() {
  s_Device = new zov_c2DDrawDevice();
  // These three types are not in the table of zov_NewPrimitiveCreator, so asking that function for
  // "FrameSet" gives null.
  AddCreator(new zov_cSceneObjectCreatorOf<zov_cFrameSet>("FrameSet"));
  AddCreator(new zov_cSceneObjectCreatorOf<zov_c2DWorld>("2DWorld"));
  // The task creators also use the name "2DLayerEx", but for the task class zov_c2DLayerEx; this
  // one makes the scene object zov_c2DLayerItem.
  AddCreator(new zov_cSceneObjectCreatorOf<zov_c2DLayerItem>("2DLayerEx"));
}
