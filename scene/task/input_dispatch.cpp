// The listener lists and the per-frame input dispatch.
#include "scene/task/input_dispatch.h"

#include "core/framework/framework_input.h"
#include "scene/resources/res_registry.h"
#include "scene/task/factory.h"
#include "scene/task/task.h"
#include "scene/task/task_messages.h"

namespace {
// Sends each frame's pointer and key state to the registered listeners and then updates the task
// tree, so updates already see what the input handlers changed. Two node lists share the same
// helpers: one for input, one for notices about tasks. A node holds a bare task pointer, so a task
// must be removed from its lists before it is deleted.
core_cListNode* g_inputListeners = nullptr;
core_cListNode* g_broadcastListeners = nullptr;

bool Append(core_cListNode** head, zov_cTask* task) {
  // Duplicates are not looked for: a task added twice holds two nodes, gets each message twice and
  // needs two removals.
  core_cListNode* node = zov_cResRegistry::NewListNode(task, nullptr);
  if (!node) return false;
  core_cLink* h = *head;
  node->Link(&h, 1);
  *head = static_cast<core_cListNode*>(h);
  return true;
}

bool Remove(core_cListNode** head, zov_cTask* task) {
  for (core_cLink* n = *head; n; n = n->m_Next) {
    core_cListNode* node = static_cast<core_cListNode*>(n);
    if (node->m_Payload != task) continue;
    core_cLink* h = *head;
    node->Unlink(&h);
    *head = static_cast<core_cListNode*>(h);
    // FreeListNodes takes a whole chain, as Clear relies on, so the link is cut to give back this
    // one node and not the rest after it.
    node->m_Next = nullptr;
    zov_cResRegistry::FreeListNodes(node);
    return true;
  }
  return false;
}

void Clear(core_cListNode** head) {
  zov_cResRegistry::FreeListNodes(*head);
  *head = nullptr;
}

void Send(zov_cTask* task, int code, zov_MsgWord a, zov_MsgWord b) { task->SendMessage(code, a, b, 0, 1); }
}  // namespace

bool core_AddInputListener(zov_cTask* task) { return Append(&g_inputListeners, task); }
bool core_RemoveInputListener(zov_cTask* task) { return Remove(&g_inputListeners, task); }
bool core_AddBroadcastListener(zov_cTask* task) { return Append(&g_broadcastListeners, task); }
bool core_RemoveBroadcastListener(zov_cTask* task) { return Remove(&g_broadcastListeners, task); }

void core_ClearListeners() {
  Clear(&g_inputListeners);
  Clear(&g_broadcastListeners);
}

void core_BroadcastMessage(zov_cTask* task, int code) {
  for (core_cLink* n = g_broadcastListeners; n;) {
    // The next node is read before the call, because a handler that removes its own listener gives
    // the current node back to the pool.
    core_cLink* next = n->m_Next;
    static_cast<zov_cTask*>(static_cast<core_cListNode*>(n)->m_Payload)
        ->SendMessage(code, zov_WordOf(task), 0, 0, 1);
    n = next;
  }
}

void core_DispatchInput() {
  zov_cTask* root = core_GetRootTask();
  if (!root) return;
  const InputDeviceState& in = g_InputDevices[0];
  for (core_cLink* n = g_inputListeners; n;) {
    core_cLink* next = n->m_Next;
    zov_cTask* task = static_cast<zov_cTask*>(static_cast<core_cListNode*>(n)->m_Payload);
    zov_MsgWord x = zov_WordOfInt(in.x), y = zov_WordOfInt(in.y);
    // At most one pointer message goes out per listener and frame; a press and a release in the
    // same record arrive as the press alone.
    if (in.pressed & ZOV_INPUT_POINTER_BIT)
      Send(task, ZOV_MSG_POINTER_PRESSED, x, y);
    else if (in.released & ZOV_INPUT_POINTER_BIT)
      Send(task, ZOV_MSG_POINTER_RELEASED, x, y);
    else if (in.sampled & ZOV_INPUT_POINTER_BIT)
      Send(task, ZOV_MSG_POINTER_HELD, x, y);
    // The key groups are independent: released 0x1 with pressed 0x2 sends message 8 with 1, then
    // message 7 with 2.
    if (uint32_t keys = in.released & ZOV_INPUT_KEY_MASK) Send(task, ZOV_MSG_KEYS_RELEASED, keys, 0);
    if (uint32_t keys = in.pressed & ZOV_INPUT_KEY_MASK) Send(task, ZOV_MSG_KEYS_PRESSED, keys, 0);
    if (uint32_t keys = in.current & ZOV_INPUT_KEY_MASK) Send(task, ZOV_MSG_KEYS_HELD, keys, 0);
    n = next;
  }
  root->UpdateTree();
}
