// The registry's layer calls: the scenes it builds as layers, their removal
// and their per-frame update. They sit beside the scene classes they build.
#include "scene/resources/res_registry.h"
#include "scene/scenes/scene_2d.h"
#include "scene/scenes/scene_3d.h"

core_cUpdater* zov_cResRegistry::CreateLayer(int kind) {
  core_cUpdater* layer;
  if (kind == 0)
    layer = new zov_cScene();
  else if (kind == 1)
    layer = new zov_c2DScene();
  else
    return nullptr;
  layer->m_Next = s_Layers;
  s_Layers = layer;
  return layer;
}

void zov_cResRegistry::DestroyLayer(core_cUpdater* layer) {
  if (!layer) return;
  core_cLink* head = s_Layers;
  layer->Unlink(&head);
  s_Layers = static_cast<core_cUpdater*>(head);
  layer->Clear();
  delete layer;
}

void zov_cResRegistry::DrawLayers() {
  for (core_cLink* l = s_Layers; l; l = l->m_Next) static_cast<core_cUpdater*>(l)->Prepare();
}
