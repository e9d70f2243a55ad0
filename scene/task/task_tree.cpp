// The task tree: children made by type name, linking and unlinking, moves,
// destruction in its fixed order, and the per-frame update walk.
#include "core/framework/framework_window.h"
#include "platform/window/glfw.h"
#include "core/framework/frame_figures.h"
#include "core/text/engine_string.h"
#include "core/util/link.h"
#include "scene/items/item_2d.h"
#include "scene/scenes/scene_2d.h"
#include "scene/task/factory.h"
#include "scene/task/input_dispatch.h"
#include "scene/task/task.h"
#include "scene/task/task_messages.h"

namespace {
// Builds, links, moves, destroys and updates the tasks of the tree. Children form a singly linked
// list from m_FirstChild through m_NextSibling, and a parent owns them: destruction stops a task,
// detaches it and then deletes it. Linking through InsertChild and Detach also sends notices to
// the broadcast listeners, whose handlers may change the tree during the call.
zov_ShutdownCall g_shutdown = nullptr;
}  // namespace

void zov_SetShutdownCall(zov_ShutdownCall call) { g_shutdown = call; }

zov_cTask* zov_cTask::CreateChild(const char* name, const char* type, int start, const core_cParam* params,
                                  int atEnd, uintptr_t userValue) {
  if (doDivivivizGetWindowParam(GLFW_OPENED) == 0) {
    if (g_shutdown) g_shutdown();
    return nullptr;
  }
  zov_cTask* child = core_CreateItem(name, type, params);
  if (!child) return nullptr;
  // Attached before Create runs, so that the child can already reach its parent from there.
  Attach(child, atEnd);
  child->SetUserValue(userValue);
  // Disabling only keeps messages out until the child starts: UpdateTree tests m_Started first, so
  // its next walk still calls Create, where MarkStarted enables the task.
  if (!start)
    child->m_Enabled = 0;
  else if (!child->m_Started)
    child->Create(0);
  core_BroadcastMessage(child, ZOV_MSG_TASK_CREATED);
  return child;
}

void zov_cTask::Attach(zov_cTask* child, int atEnd) {
  child->m_Parent = this;
  zov_cTask* last = GetFirstChild();
  if (atEnd && last) {
    while (zov_cTask* next = last->GetNextSibling()) last = next;
    last->m_NextSibling = child;
    child->m_NextSibling = nullptr;
  } else {
    child->m_NextSibling = last;
    m_FirstChild = child;
  }
}

void zov_cTask::InsertChild(zov_cTask* child, zov_cTask* after) {
  child->m_Parent = this;
  zov_cTask* at = GetFirstChild();
  while (at && at != after) at = at->GetNextSibling();
  // With children A, B, inserting C after A gives A, C, B; a null or unknown sibling gives C, A,
  // B.
  if (after && at == after) {
    child->m_NextSibling = after->GetNextSibling();
    after->m_NextSibling = child;
  } else {
    child->m_NextSibling = GetFirstChild();
    m_FirstChild = child;
  }
  core_BroadcastMessage(child, ZOV_MSG_TASK_CREATED);
  if (!child->m_RenderNode) return;
  zov_c2DItem* under = m_RenderNode;
  // A parent that draws nothing has no render node, so the child's node hangs from the scene's
  // root instead.
  if (!under) {
    zov_c2DScene* scene = core_GetCurrentScene();
    if (!scene) return;
    under = scene->GetRootNode();
  }
  under->InsertChild(child->m_RenderNode, after ? after->m_RenderNode : nullptr);
}

bool zov_cTask::Detach(zov_cTask* child) {
  zov_cTask* previous = nullptr;
  zov_cTask* at = GetFirstChild();
  while (at && at != child) {
    previous = at;
    at = at->GetNextSibling();
  }
  if (!at) return false;
  core_BroadcastMessage(child, ZOV_MSG_TASK_DETACHED);
  // The broadcast may have changed the list: find the child again.
  previous = nullptr;
  at = GetFirstChild();
  while (at && at != child) {
    previous = at;
    at = at->GetNextSibling();
  }
  // If a listener has already unlinked the child, only its own links remain to be cleared, and the
  // result is still true.
  if (at) {
    if (previous)
      previous->m_NextSibling = child->GetNextSibling();
    else
      m_FirstChild = child->GetNextSibling();
  }
  child->m_Parent = nullptr;
  child->m_NextSibling = nullptr;
  return true;
}

void zov_cTask::MoveTo(zov_cTask* newParent, zov_cTask* after) {
  // Detaching comes first because InsertChild overwrites the parent and sibling links without
  // mending the old list.
  if (zov_cTask* parent = GetParent()) parent->Detach(this);
  if (m_RenderNode && m_RenderNode->GetParent()) m_RenderNode->GetParent()->RemoveChild(m_RenderNode);
  newParent->InsertChild(this, after);
}

void zov_cTask::DestroyChain(zov_cTask* task) {
  if (!task) return;
  DestroyChain(task->GetFirstChild());
  // Later siblings go before the task itself: for A with child A1 and sibling B the order is A1,
  // B, A.
  DestroyChain(task->GetNextSibling());
  if (zov_cTask* parent = task->GetParent()) {
    // Stop runs while the parent link is intact, since it sends the parent a message.
    task->Stop();
    parent->Detach(task);
    delete task;
  }
}

void zov_cTask::Destroy() {
  DestroyChain(GetFirstChild());
  // A task without a parent, such as a root, loses its descendants but is neither stopped nor
  // deleted. With one, the object is gone on return and the caller must not use it.
  if (zov_cTask* parent = GetParent()) {
    Stop();
    parent->Detach(this);
    delete this;
  }
}

void zov_cTask::UpdateTree() {
  if (m_Started) {
    if (!m_Enabled) return;
  } else if (!Create(0)) {
    return;
  }
  Update();
  for (zov_cTask* child = GetFirstChild(); child; child = child->GetNextSibling()) child->UpdateTree();
}

void zov_cTask::CreateTree() {
  // Parents are created before their children, and the result is not looked at, so the walk goes
  // on below a task that answered false.
  Create(1);
  for (zov_cTask* child = GetFirstChild(); child; child = child->GetNextSibling()) child->CreateTree();
}
