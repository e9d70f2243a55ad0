// The creator list, the factory call, the root task and the current scene.
#include "scene/task/factory.h"

#include "core/text/engine_string.h"
#include "scene/task/creator.h"

namespace {
// Keeps the task world's shared pointers: the creator chain, the root task and the current scene.
// Building a task searches the chain by type name and lets the found creator construct it. The
// root and scene setters only store a pointer, so replacing either destroys nothing.
zov_cCreator* g_creators = nullptr;
zov_cTask* g_rootTask = nullptr;
zov_c2DScene* g_currentScene = nullptr;
}  // namespace

void core_RegisterCreator(zov_cCreator* creator) {
  if (!creator) return;
  core_cLink* head = g_creators;
  // Unlinking first lets a repeated registration reorder the chain instead of tying a creator to
  // itself: registering B again in A, B gives B, A.
  creator->Unlink(&head);
  creator->m_Next = head;
  g_creators = creator;
}

zov_cCreator* core_CreatorFind(const char* typeName) {
  for (core_cLink* c = g_creators; c; c = c->m_Next) {
    zov_cCreator* creator = static_cast<zov_cCreator*>(c);
    if (core_StrEqual(creator->TypeName(), typeName)) return creator;
  }
  return nullptr;
}

zov_cCreator* core_GetCreatorList() { return g_creators; }

void core_ClearCreatorList() { g_creators = nullptr; }

zov_cTask* core_CreateItem(const char* name, const char* typeName, const core_cParam* params) {
  zov_cCreator* creator = core_CreatorFind(typeName);
  return creator ? creator->Create(name, params) : nullptr;
}

zov_cTask* core_GetRootTask() { return g_rootTask; }
void core_SetRootTask(zov_cTask* task) { g_rootTask = task; }
zov_c2DScene* core_GetCurrentScene() { return g_currentScene; }
void core_SetCurrentScene(zov_c2DScene* scene) { g_currentScene = scene; }
