// The resource registry's state and calls.
#include "scene/resources/res_registry.h"

#include <cstring>
#include <new>

#include "scene/objects/scene_object.h"

// Holds the registry's global state: four pointers this file only hands out, a pool of list nodes
// and a chain of scene-object creators. NewListNode takes nodes off the free list and
// FreeListNodes splices them back, while their memory goes only when Clear deletes the blocks. The
// constructor runs Init before g_registry is set, so Get does not yet return the new registry
// during Init.
zov_c2DDrawDevice* zov_cResRegistry::s_Device = nullptr;
zov_cDisplayDevice* zov_cResRegistry::s_MainDisplay = nullptr;
core_cUpdater* zov_cResRegistry::s_Layers = nullptr;
zov_c2DView* zov_cResRegistry::s_Views = nullptr;

namespace {
zov_cResRegistry* g_registry = nullptr;
// The node pool: blocks of ZOV_LIST_NODE_COUNT nodes, the first made by
// Init, each further one when the free list runs dry.
struct NodeBlock {
  NodeBlock* next;
  core_cListNode nodes[ZOV_LIST_NODE_COUNT];
};
NodeBlock* g_nodeBlocks = nullptr;
uint32_t g_blockCount = 0;
uint32_t g_blockLimit = 0;  // 0: no limit
core_cListNode* g_freeNodes = nullptr;
zov_cSceneObjectCreator* g_creators = nullptr;
}  // namespace

zov_cResRegistry::zov_cResRegistry() {
  Init();
  g_registry = this;
}

// zov_cResRegistry2D overrides Clear with an empty body, so for that class the pool and the
// creators are freed here, at destruction.
zov_cResRegistry::~zov_cResRegistry() { zov_cResRegistry::Clear(); }

namespace {
// A new block chained in front of the free list; false when memory is short
// or the block limit is reached.
bool GrowNodePool() {
  if (g_blockLimit != 0 && g_blockCount >= g_blockLimit) return false;
  NodeBlock* block = new (std::nothrow) NodeBlock;
  if (!block) return false;
  // Node 511, the block's last, links to the old free list, so nodes already free stay reachable.
  for (int i = 0; i < ZOV_LIST_NODE_COUNT; ++i)
    block->nodes[i].m_Next = i + 1 < ZOV_LIST_NODE_COUNT ? &block->nodes[i + 1] : g_freeNodes;
  g_freeNodes = block->nodes;
  block->next = g_nodeBlocks;
  g_nodeBlocks = block;
  ++g_blockCount;
  return true;
}
}  // namespace

void zov_cResRegistry::MakeNodePool() { GrowNodePool(); }

// Nodes live inside the blocks, so a list still holding any points at freed memory after this. The
// block limit is kept.
void zov_cResRegistry::Clear() {
  while (g_nodeBlocks) {
    NodeBlock* next = g_nodeBlocks->next;
    delete g_nodeBlocks;
    g_nodeBlocks = next;
  }
  g_blockCount = 0;
  g_freeNodes = nullptr;
  while (g_creators) {
    zov_cSceneObjectCreator* next = static_cast<zov_cSceneObjectCreator*>(g_creators->m_Next);
    delete g_creators;
    g_creators = next;
  }
  g_registry = nullptr;
}

// The registry owns the creator from here on, and Clear deletes it. New ones go in front, so of
// two with the same type name FindCreator returns the later.
void zov_cResRegistry::AddCreator(zov_cSceneObjectCreator* creator) {
  if (!creator) return;
  creator->m_Next = g_creators;
  g_creators = creator;
}

zov_cSceneObjectCreator* zov_cResRegistry::FindCreator(const core_cString& typeName) {
  for (core_cLink* c = g_creators; c; c = c->m_Next) {
    zov_cSceneObjectCreator* creator = static_cast<zov_cSceneObjectCreator*>(c);
    if (core_StrEqual(creator->TypeName(), typeName.Text())) return creator;
  }
  return nullptr;
}

zov_cSceneObjectCreator* zov_cResRegistry::GetCreatorList() { return g_creators; }

zov_cDisplayDevice* zov_cResRegistry::GetMainDisplay() { return s_MainDisplay; }
zov_c2DDrawDevice* zov_cResRegistry::GetDevice() { return s_Device; }
core_cUpdater* zov_cResRegistry::GetLayerList() { return s_Layers; }
zov_c2DView* zov_cResRegistry::GetViewList() { return s_Views; }
zov_cResRegistry* zov_cResRegistry::Get() { return g_registry; }

core_cListNode* zov_cResRegistry::NewListNode(void* payload, core_cLink* next) {
  // Only a live registry grows its pool (none is left after Clear).
  if (!g_freeNodes && (!g_nodeBlocks || !GrowNodePool())) return nullptr;
  core_cListNode* node = g_freeNodes;
  g_freeNodes = static_cast<core_cListNode*>(node->m_Next);
  node->m_Payload = payload;
  node->m_Next = next;
  return node;
}

uint32_t zov_cResRegistry::GetListNodeBlockCount() { return g_blockCount; }

void zov_cResRegistry::SetListNodeBlockLimit(uint32_t blocks) { g_blockLimit = blocks; }

// Takes everything from this node to the chain's end, so a single node must be cut from its list
// first. A chain A, B goes in front whole: A, B, then the old free nodes.
void zov_cResRegistry::FreeListNodes(core_cListNode* chain) {
  if (!chain) return;
  core_cLink* last = chain->Last();
  last->m_Next = g_freeNodes;
  g_freeNodes = chain;
}
