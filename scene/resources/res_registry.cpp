// The resource registry's state and calls.
#include "scene/resources/res_registry.h"

#include <cstring>
#include <new>

#include "core/params/profile.h"
#include "scene/layers/layer_item.h"
#include "scene/world/world_items.h"
#include "scene/primitives/primitives_2d.h"

namespace {
zov_cResRegistry* g_registry = nullptr;
zov_c2DView* g_views = nullptr;
zov_c2DDrawDevice* g_device = nullptr;
core_cUpdater* g_layers = nullptr;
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
zov_cDisplayDevice* g_mainDisplay = nullptr;
zov_cSceneObjectCreator* g_creators = nullptr;

const char* const kCreators[] = {"Model",     "Light",      "2DMovable",           "Line",
                                 "Triangle",  "2DOnde",     "FrameSetEx",          "FrameSetDisplayList",
                                 "2DDoll",    "2DCurve",    "2DCircle",            "Grid"};

template <class T>
void Unlink(T** head, core_cLink* element) {
  core_cLink* h = *head;
  element->Unlink(&h);
  *head = static_cast<T*>(h);
}
}  // namespace

zov_cResRegistry::zov_cResRegistry() {
  Init();
  g_registry = this;
}

zov_cResRegistry::~zov_cResRegistry() { zov_cResRegistry::Clear(); }

namespace {
// A new block chained in front of the free list; false when memory is short
// or the block limit is reached.
bool GrowNodePool() {
  if (g_blockLimit != 0 && g_blockCount >= g_blockLimit) return false;
  NodeBlock* block = new (std::nothrow) NodeBlock;
  if (!block) return false;
  for (int i = 0; i < ZOV_LIST_NODE_COUNT; ++i)
    block->nodes[i].m_Next = i + 1 < ZOV_LIST_NODE_COUNT ? &block->nodes[i + 1] : g_freeNodes;
  g_freeNodes = block->nodes;
  block->next = g_nodeBlocks;
  g_nodeBlocks = block;
  ++g_blockCount;
  return true;
}
}  // namespace

void zov_cResRegistry::Init() {
  GrowNodePool();
  g_layers = nullptr;
  // Each listed type's own creator.
  for (const char* name : kCreators)
    if (zov_cSceneObjectCreator* creator = zov_NewPrimitiveCreator(name)) AddCreator(creator);
}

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

zov_cDisplayDevice* zov_cResRegistry::InitDevice(void* argument) {
  g_mainDisplay = g_device ? g_device->Init(argument) : nullptr;
  return g_mainDisplay;
}

zov_cDisplayDevice* zov_cResRegistry::GetMainDisplay() { return g_mainDisplay; }
zov_c2DDrawDevice* zov_cResRegistry::GetDevice() { return g_device; }
core_cUpdater* zov_cResRegistry::GetLayerList() { return g_layers; }
zov_c2DView* zov_cResRegistry::GetViewList() { return g_views; }
zov_cResRegistry* zov_cResRegistry::Get() { return g_registry; }

zov_cDisplayDevice* zov_cResRegistry::CreateDisplay() {
  return g_device ? g_device->CreateDisplay(nullptr, 0, 0, g_Profile.m_Width, g_Profile.m_Height, 0) : nullptr;
}

core_cUpdater* zov_cResRegistry::CreateLayer(int kind) {
  core_cUpdater* layer;
  if (kind == 0)
    layer = new zov_cScene();
  else if (kind == 1)
    layer = new zov_c2DScene();
  else
    return nullptr;
  layer->m_Next = g_layers;
  g_layers = layer;
  return layer;
}

void zov_cResRegistry::DestroyLayer(core_cUpdater* layer) {
  if (!layer) return;
  Unlink(&g_layers, layer);
  layer->Clear();
  delete layer;
}

void zov_cResRegistry::DrawLayers() {
  for (core_cLink* l = g_layers; l; l = l->m_Next) static_cast<core_cUpdater*>(l)->Prepare();
}

void zov_cResRegistry::BeginFrame() {
  if (g_device) g_device->BeginFrame();
}

zov_c2DView* zov_cResRegistry::CreateView(void* owner, zov_cLinkNode* display, int value, float topX, float topY,
                                          float width, float height, int ratio) {
  zov_c2DView* view = new (std::nothrow) zov_c2DView(owner, display, value, topX, topY, width, height, ratio);
  if (!view) return nullptr;
  view->m_Next = g_views;
  g_views = view;
  return view;
}

void zov_cResRegistry::DestroyView(zov_c2DView* view) {
  if (!view) return;
  Unlink(&g_views, view);
  delete view;
}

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

void zov_cResRegistry::FreeListNodes(core_cListNode* chain) {
  if (!chain) return;
  core_cLink* last = chain->Last();
  last->m_Next = g_freeNodes;
  g_freeNodes = chain;
}

zov_cResRegistry2D::zov_cResRegistry2D() { AddDeviceAndCreators(); }

void zov_cResRegistry2D::AddDeviceAndCreators() {
  g_device = new zov_c2DDrawDevice();
  AddCreator(new zov_cSceneObjectCreatorOf<zov_cFrameSet>("FrameSet"));
  AddCreator(new zov_cSceneObjectCreatorOf<zov_c2DWorld>("2DWorld"));
  AddCreator(new zov_cSceneObjectCreatorOf<zov_c2DLayerItem>("2DLayerEx"));
}
