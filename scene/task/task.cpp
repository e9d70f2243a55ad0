// The task base: construction, the base message dispatcher and message
// delivery through the tree.
#include "scene/task/task.h"

#include "core/framework/frame_figures.h"
#include "core/text/engine_string.h"
#include "core/util/link.h"
#include "scene/items/item_2d.h"
#include "scene/task/creator.h"
#include "scene/task/task_messages.h"

// Delivers numbered messages through the task tree and turns the common ones into calls of virtual
// handlers. A handler's answer steers the delivery: zero lets a message go on to the children,
// non-zero ends it at that task. Messages sent down or up skip tasks that are not both enabled and
// deliverable, together with everything below them. A new task begins enabled but not started;
// MarkStarted and Stop are the common steps that derived classes run from their own Create and
// Stop.
zov_cTask::zov_cTask(zov_cCreator* creator, const char* name, const core_cParam* params)
    : m_Creator(creator),
      m_Started(0),
      m_Enabled(1),
      m_Deliverable(1),
      m_Parent(nullptr),
      m_NextSibling(nullptr),
      m_FirstChild(nullptr),
      m_Id(-1),
      m_RenderNode(nullptr),
      m_Name(name),
      m_Params(params),
      m_UserValue(0),
      m_State(0),
      m_TimeFactor(1.0f) {}

zov_cTask::~zov_cTask() {}

int zov_cTask::OnKeyReleased(zov_MsgWord) { return 1; }
int zov_cTask::OnKeyPressed(zov_MsgWord) { return 1; }
int zov_cTask::OnKeyHeld(zov_MsgWord) { return 1; }
int zov_cTask::OnPointerPressed(int32_t, int32_t) { return 0; }
int zov_cTask::OnPointerReleased(int32_t, int32_t) { return 0; }
int zov_cTask::OnPointerHeld(int32_t, int32_t) { return 0; }

int zov_cTask::OnButton(zov_cTask* button) {
  // The parent's base dispatcher calls its own OnButton, so the notice climbs level by level until
  // a class overrides the handler or no parent can take it.
  SendToParent(ZOV_MSG_BUTTON, zov_WordOf(button), 0, 0);
  return 1;
}

int zov_cTask::OnButtonHover(zov_cTask* button) {
  SendToParent(ZOV_MSG_BUTTON_HOVER, zov_WordOf(button), 0, 0);
  return 1;
}

void zov_cTask::SetUserValue(uintptr_t value) { m_UserValue = value; }
uintptr_t zov_cTask::GetUserValue() { return m_UserValue; }

int zov_cTask::OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord) {
  switch (code) {
    case ZOV_MSG_POINTER_PRESSED:
      return OnPointerPressed(zov_IntOf(a), zov_IntOf(b));
    case ZOV_MSG_POINTER_RELEASED:
      return OnPointerReleased(zov_IntOf(a), zov_IntOf(b));
    case ZOV_MSG_POINTER_HELD:
      return OnPointerHeld(zov_IntOf(a), zov_IntOf(b));
    case ZOV_MSG_KEYS_PRESSED:
      return OnKeyPressed(a);
    case ZOV_MSG_KEYS_RELEASED:
      return OnKeyReleased(a);
    case ZOV_MSG_KEYS_HELD:
      return OnKeyHeld(a);
    case ZOV_MSG_BUTTON_HOVER:
      return OnButtonHover(zov_ObjectOf<zov_cTask>(a));
    case ZOV_MSG_BUTTON:
      return OnButton(zov_ObjectOf<zov_cTask>(a));
    case ZOV_MSG_CLIMB:
      SendToParent(ZOV_MSG_CLIMB, a, 0, 0);
      return 1;
    // The word is a fixed-point number with 4096 as one: 4096 gives 1.0, 2048 gives 0.5.
    case ZOV_MSG_TIME_FACTOR:
      // Not handled, so that a factor sent with pass-on reaches the subtree.
      m_TimeFactor = static_cast<float>(static_cast<uint32_t>(a)) / 4096.0f;
      return 0;
    case ZOV_MSG_MOVE:
      // A move needs a parent to go to.
      if (zov_cTask* to = zov_ObjectOf<zov_cTask>(a)) MoveTo(to, zov_ObjectOf<zov_cTask>(b));
      return 1;
    // These codes need no work here, but answering 1 keeps them from going down to the children,
    // as an unhandled code would.
    case ZOV_MSG_CHILD_STOPPED:
    case 36:
    case 37:
    case 39:
    case 41:
    case 42:
    case 43:
    case 44:
    case 48:
    case ZOV_MSG_LAST:
      return 1;
    default:
      return 0;
  }
}

bool zov_cTask::MarkStarted(int) {
  m_State = 0;
  m_Enabled = 1;
  m_Started = 1;
  return true;
}

void zov_cTask::Stop() {
  // The parent is told first, while this task is still linked and has its render node and id.
  // m_Started is left set, so UpdateTree does not create a stopped task again.
  SendToParent(ZOV_MSG_CHILD_STOPPED, zov_WordOf(this), 0, 0);
  // The render node leaves the tree and goes back to its scene.
  if (m_RenderNode) m_RenderNode->Release();
  m_RenderNode = nullptr;
  m_Id = -1;
  m_Deliverable = 1;
}

int zov_cTask::SendMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c, int passOn) {
  if (!m_Enabled || !m_Deliverable) return 0;
  int answer = OnMessage(code, a, b, c);
  // Without passOn an unhandled message ends here and the caller gets 0. With it the children's
  // answers are not collected, so 0 does not mean that no descendant handled it.
  if (answer == 0 && passOn) SendToChildren(code, a, b, c);
  return answer;
}

int zov_cTask::SendToParent(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) {
  zov_cTask* parent = GetParent();
  if (!parent || !parent->m_Enabled || !parent->m_Deliverable) return 0;
  int answer = parent->OnMessage(code, a, b, c);
  // The parent's children include the sender, so a message the parent leaves unanswered can come
  // back to the task that sent it.
  if (answer == 0) parent->SendToChildren(code, a, b, c);
  return answer;
}

void zov_cTask::SendToChildren(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) {
  zov_cTask* child = GetFirstChild();
  while (child) {
    // Read first: the handler may take the child out of the list.
    zov_cTask* next = child->GetNextSibling();
    if (child->m_Enabled && child->m_Deliverable && child->OnMessage(code, a, b, c) == 0)
      child->SendToChildren(code, a, b, c);
    child = next;
  }
}

// Asks the dispatcher directly, so the enabled and deliverable flags play no part. The base
// dispatcher answers 0 to this code, so a class has to handle it to be ready.
bool zov_cTask::IsReady() { return OnMessage(ZOV_MSG_READY, 0, 0, 0) != 0; }

const char* zov_cTask::GetTypeName() const { return m_Creator ? m_Creator->TypeName() : ""; }

zov_cTask* zov_cTask::FindByType(const char* type) {
  // Depth first from here, going on through the later siblings.
  for (zov_cTask* t = this; t; t = t->GetNextSibling()) {
    if (core_StrEqual(t->GetTypeName(), type)) return t;
    if (zov_cTask* child = t->GetFirstChild())
      if (zov_cTask* found = child->FindByType(type)) return found;
  }
  return nullptr;
}

zov_cTask* zov_cTask::FindByName(const char* name) {
  // The task itself is tested before its children, so the nearest ancestor wins when names repeat
  // along one branch.
  if (m_Name == name) return this;
  for (zov_cTask* child = GetFirstChild(); child; child = child->GetNextSibling())
    if (zov_cTask* found = child->FindByName(name)) return found;
  return nullptr;
}
