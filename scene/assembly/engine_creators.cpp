// The engine's own task creators: one static object per task class, linked
// by core_RegisterCreators (factory.h) in a fixed order. They sit above every
// task class they build.
#include "scene/animators/animator_doll.h"
#include "scene/animators/animator_std.h"
#include "scene/input/button.h"
#include "scene/input/input_zone.h"
#include "scene/task_items/item_2d_ex.h"
#include "scene/task_items/node_2d.h"
#include "scene/layers/layer_task.h"
#include "scene/modules/mod_clock.h"
#include "scene/modules/mod_fx.h"
#include "scene/modules/mod_move.h"
#include "scene/modules/mod_respawn.h"
#include "scene/script/script.h"
#include "scene/task/creator.h"
#include "scene/task/factory.h"
#include "scene/task/mode_mgr.h"
#include "scene/text/text_item.h"
#include "scene/view/viewport.h"

namespace {
// The engine's own creators, one static object per class.
zov_cCreatorOf<zov_cModeMgr> g_modeMgrCreator("ModeMgr");
zov_cCreatorOf<zov_c2DNode> g_2DNodeCreator("2DNode");
zov_cCreatorOf<zov_c2DViewport> g_viewportCreator("2DViewport");
zov_cCreatorOf<zov_c2DItemEx> g_2DItemExCreator("2DItemEx");
zov_cCreatorOf<zov_c2DAnimatorEx> g_animatorExCreator("2DAnimatorEx");
zov_cCreatorOf<zov_c2DAnimatorStd> g_animatorStdCreator("2DAnimatorStd");
zov_cCreatorOf<zov_c2DText> g_2DTextCreator("2DText");
zov_cCreatorOf<zov_c2DInput> g_2DInputCreator("2DInput");
zov_cCreatorOf<zov_cScript> g_scriptCreator("Script");
zov_cCreatorOf<zov_c2DLayerEx> g_2DLayerExCreator("2DLayerEx");
zov_cCreatorOf<zov_cModMove> g_modMoveCreator("ModMove");
zov_cCreatorOf<zov_cModFX> g_modFXCreator("ModFX");
zov_cCreatorOf<zov_cModRespawn> g_modRespawnCreator("ModRespawn");
zov_cCreatorOf<zov_cModClock> g_modClockCreator("ModClock");
zov_cCreatorOf<zov_cButton> g_buttonCreator("Button");

// In registration order; each class takes its place here as it is built:
// "ModeMgr", "2DViewport", "2DLayerEx", "2DNode", "2DItemEx", "2DAnimatorEx",
// "2DAnimatorStd", "2DText", "2DInput", "Script", "ModMove", "ModFX",
// "ModRespawn", "ModClock", "Button".
zov_cCreator* const kEngineCreators[] = {
    &g_modeMgrCreator,
    &g_viewportCreator,
    &g_2DLayerExCreator,
    &g_2DNodeCreator,
    &g_2DItemExCreator,
    &g_animatorExCreator,
    &g_animatorStdCreator,
    &g_2DTextCreator,
    &g_2DInputCreator,
    &g_scriptCreator,
    &g_modMoveCreator,
    &g_modFXCreator,
    &g_modRespawnCreator,
    &g_modClockCreator,
    &g_buttonCreator,
};
}  // namespace

void core_RegisterCreators() {
  for (zov_cCreator* creator : kEngineCreators) core_RegisterCreator(creator);
}
