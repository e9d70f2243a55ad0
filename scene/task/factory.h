// The task world's registry: the creator list searched by type name, the
// factory call that builds a task by type name, the root task that the
// input dispatch updates each frame and the current 2D scene. Module-level
// state, main thread only.
#pragma once

class core_cParam;
class zov_cCreator;
class zov_cTask;
class zov_c2DScene;

// Links the creator at the front of the list, so the newest registration
// of a type name is found first. A creator already in the list moves to the
// front (it is never linked twice). Null is ignored.
void core_RegisterCreator(zov_cCreator* creator);
// The first creator whose type name equals the text exactly; null when none
// (a null text counts as empty).
zov_cCreator* core_CreatorFind(const char* typeName);
zov_cCreator* core_GetCreatorList();
// Forgets every registered creator (they are static objects: nothing is
// freed).
void core_ClearCreatorList();
// The engine's own task creators, linked in a fixed order (they are built
// above every task class: scene/assembly/engine_creators.cpp).
void core_RegisterCreators();

// A task of that type built by its creator; null when no creator has it.
zov_cTask* core_CreateItem(const char* name, const char* typeName, const core_cParam* params);

zov_cTask* core_GetRootTask();
void core_SetRootTask(zov_cTask* task);
zov_c2DScene* core_GetCurrentScene();
void core_SetCurrentScene(zov_c2DScene* scene);
