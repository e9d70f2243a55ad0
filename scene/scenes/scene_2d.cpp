// The 2D scene: layers, cameras, drawing and typed object creation.
#include "scene/scenes/scene_2d.h"

#include <cstring>
#include <new>

#include "core/params/param.h"
#include "render/vadurov.h"
#include "scene/camera/camera.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/objects/scene_object.h"
#include "scene/primitives/primitives_2d.h"
#include "scene/resources/res_registry.h"
#include "scene/device/view_2d.h"

namespace {
// Draws 2D layers through cameras and owns what it makes: render items in m_Items, cameras in
// m_Objects, and registry nodes in m_LayerRoots that point at layers without owning them. Prepare
// updates the trees of the layer roots. Render then publishes the camera here, collects its layer
// into the draw lists and runs them, while DrawElement passes an item to the device through the
// one shared packet. Because the camera and the packet are shared by all scenes, one Render must
// finish before another begins.
zov_cCamera* g_renderCamera = nullptr;
// The packet every element of every scene is drawn through.
zov_cDrawPacket g_packet;
}  // namespace

zov_cCamera* zov_GetRenderCamera() { return g_renderCamera; }

zov_c2DScene::zov_c2DScene()
    : m_Root(nullptr), m_Items(nullptr), m_LayerRoots(nullptr), m_Objects(nullptr), m_LastGroup(nullptr), m_Frame(0),
      m_Words{0, 0, 0} {
  // CreateLayer pushes onto m_Items, so the list heads must already be null here. If memory is
  // short the scene stays without a root, which is why later uses of m_Root test it.
  m_Root = CreateLayer(0, 0, 0, 1.0f, 1.0f);
  if (m_Root) AddLayerRoot(m_Root);
}

// By the time this destructor runs, any derived part is gone, so the qualified call names the
// Clear that really runs.
zov_c2DScene::~zov_c2DScene() { zov_c2DScene::Clear(); }

// Pushes at the front by overwriting the item's m_Next, so the item must not be linked into
// another list through that field.
void zov_c2DScene::Adopt(zov_cRenderItem* item) {
  item->m_Next = m_Items;
  m_Items = item;
}

void zov_c2DScene::AddLayerRoot(zov_cRenderItem* layer) {
  core_cListNode* node = zov_cResRegistry::NewListNode(layer, nullptr);
  if (!node) return;
  // Link takes the address of a plain link pointer and may change the head, so the head goes
  // through a local and is written back. Without a node the layer still belongs to m_Items, but
  // Prepare does not reach it.
  core_cLink* head = m_LayerRoots;
  node->Link(&head, 1);
  m_LayerRoots = static_cast<core_cListNode*>(head);
}

zov_cRenderItem* zov_c2DScene::CreateLayer(float x, float y, int32_t angle, float scaleX, float scaleY) {
  zov_cRenderItem* item = new (std::nothrow) zov_cRenderItem(this, x, y, angle, scaleX, scaleY);
  if (item) Adopt(item);
  return item;
}

zov_c3DRenderItem* zov_c2DScene::Create3DRenderItem(float x, float y, int32_t angle, float scaleX, float scaleY,
                                                    float coefX, float coefY) {
  zov_c3DRenderItem* item = new (std::nothrow) zov_c3DRenderItem(this, x, y, angle, scaleX, scaleY, coefX, coefY);
  if (item) Adopt(item);
  return item;
}

// A layer can be referred to by its parent, the item list, the layer-root list, the cameras and
// m_Root. Each of these is cleared before the delete, so a new place that stores a layer pointer
// needs its own step here.
void zov_c2DScene::DestroyLayer(zov_cTreeNode* node) {
  if (!node) return;
  if (zov_cTreeNode* parent = node->GetParent()) parent->RemoveChild(node);
  node->Unlink(&m_Items);
  // A layer root goes from the root list too, so no update reaches it.
  core_cListNode* previous = nullptr;
  for (core_cListNode* n = m_LayerRoots; n; n = static_cast<core_cListNode*>(n->m_Next)) {
    if (n->m_Payload != node) {
      previous = n;
      continue;
    }
    if (previous)
      previous->m_Next = n->m_Next;
    else
      m_LayerRoots = static_cast<core_cListNode*>(n->m_Next);
    // FreeListNodes takes a whole chain, as Clear uses it, so the node is cut off first to keep
    // the layer roots behind it.
    n->m_Next = nullptr;
    zov_cResRegistry::FreeListNodes(n);
    break;
  }
  for (zov_cSceneObject* o = m_Objects; o; o = static_cast<zov_cSceneObject*>(o->m_Next)) {
    // The cast relies on m_Objects holding cameras, which is what CreateCamera puts there. A
    // camera that loses its layer here falls back to the root layer in SetupCamera.
    zov_cCamera* camera = static_cast<zov_cCamera*>(o);
    if (camera->GetLayer() == node) camera->SetLayer(nullptr);
  }
  if (node == m_Root) m_Root = nullptr;
  delete node;
}

void zov_c2DScene::Clear() {
  // The root goes first, while the cameras still exist, since DestroyLayer walks m_Objects to take
  // the layer away from them. The cameras go before the remaining items, so none outlives its
  // layer.
  if (m_Root) DestroyLayer(m_Root);
  core_cUpdater::Clear();
  while (m_Objects) {
    zov_cSceneObject* next = static_cast<zov_cSceneObject*>(m_Objects->m_Next);
    delete m_Objects;
    m_Objects = next;
  }
  // Items still hanging elsewhere go with their scene.
  while (m_Items) {
    core_cLink* item = m_Items;
    m_Items = item->m_Next;
    delete item;
  }
  zov_cResRegistry::FreeListNodes(m_LayerRoots);
  // Clear can run twice, once by an explicit call and again from the destructor. The second run
  // must find every head null.
  m_LayerRoots = nullptr;
}

void zov_c2DScene::Prepare() {
  for (core_cLink* n = m_LayerRoots; n; n = n->m_Next)
    if (auto* layer = static_cast<zov_cTreeNode*>(static_cast<core_cListNode*>(n)->m_Payload)) layer->UpdateTree(0);
}

void zov_c2DScene::Render(void* node, void* argument) {
  zov_cCamera* camera = static_cast<zov_cCamera*>(node);
  if (!camera) return;
  const zov_c2DView* view = static_cast<const zov_c2DView*>(argument);
  // Set before any item is drawn, since DrawElement takes its matrix from this camera, and set
  // back to null on the way out.
  g_renderCamera = camera;
  if (m_Device) m_Device->BeginScene(0);
  // The lists are emptied before SetupCamera fills them, or the items of the previous camera would
  // be drawn again.
  ClearLists();
  SetupCamera(camera);
  // A new scene starts from the renderer's identity: the first drawn item
  // hands the camera's matrix over again.
  m_LastGroup = nullptr;
  if (view && view->GetCurrentFlag()) vadurov_EnableState(8);
  RunLists();
  if (m_Device) m_Device->EndScene();
  // Switched off without testing the view, so the state does not carry over into the next camera's
  // drawing.
  vadurov_DisableState(8);
  g_renderCamera = nullptr;
}

void zov_c2DScene::SetupCamera(zov_cCamera* camera) {
  // The matrix is computed before the lists run, because DrawElement reads it through GetMatrix.
  camera->ComputeMatrix();
  zov_c2DItem* layer = camera->GetLayer() ? camera->GetLayer() : m_Root;
  // The number goes up once per collection and not once per picture: two cameras drawn in the
  // first picture collect with 1 and 2.
  if (layer) layer->Collect(camera, &m_Lists, ++m_Frame);
}

void zov_c2DScene::DrawElement(zov_cIdObject* element) {
  zov_cTreeNode* item = static_cast<zov_cTreeNode*>(element);
  // The packet is shared, so fields left by the previous item are wiped before this one fills it.
  std::memset(&g_packet, 0, sizeof g_packet);
  // Draw stands first in the test, so an item's Draw runs even when there is no device. An item
  // that answers false sends nothing.
  if (!item->Draw(&g_packet) || !m_Device) return;
  // The item group: the matrix of the camera that collected the item, which
  // brings scene units onto the view.
  const float* group = g_renderCamera ? g_renderCamera->GetMatrix() : nullptr;
  // The comparison is by address and not by content. Three items drawn through the same matrix
  // pointer cause one SetViewMatrix and three SetModelTransform calls. A matrix changed in place
  // would go unnoticed, which is why Render resets m_LastGroup.
  if (group && group != m_LastGroup) {
    m_Device->SetViewMatrix(group);
    m_LastGroup = group;
  }
  m_Device->SetModelTransform(item->GetTransform());
  m_Device->DrawItem(&g_packet);
}

zov_cCamera* zov_c2DScene::CreateCamera(int newLayer) {
  // Without newLayer the camera shares the root layer. Should the root be null, the camera simply
  // gets a null layer, which SetupCamera handles.
  zov_cRenderItem* layer = m_Root;
  if (newLayer) {
    layer = CreateLayer(0, 0, 0, 1.0f, 1.0f);
    if (!layer) return nullptr;
    AddLayerRoot(layer);
  }
  zov_cCamera* camera = new (std::nothrow) zov_cCamera(this, 0);
  if (!camera) return nullptr;
  camera->SetLayer(layer);
  camera->m_Next = m_Objects;
  m_Objects = camera;
  return camera;
}

// Typed creations: each through CreateObject (slot 6); the object's class
// gives itself its first set-up when it is built from the params.
zov_cSceneObject* zov_c2DScene::CreateFrameSet(const char* name, const core_cParam* params, int share) {
  if (share) {
    // A null name is looked up as an empty one. When the creator is missing or knows no such
    // object, control falls through to a fresh creation.
    if (zov_cSceneObjectCreator* creator = zov_cResRegistry::FindCreator(core_cString("FrameSet")))
      if (zov_cSceneObject* found = creator->FindObject(core_cString(name ? name : ""))) return found;
  }
  return CreateObject(name, "FrameSet", params);
}

zov_cSceneObject* zov_c2DScene::CreateFrameSetEx(const char* name, const core_cParam* params, int share) {
  if (share) {
    if (zov_cSceneObjectCreator* creator = zov_cResRegistry::FindCreator(core_cString("FrameSetEx")))
      if (zov_cSceneObject* found = creator->FindObject(core_cString(name ? name : ""))) return found;
  }
  zov_cSceneObject* object = CreateObject(name, "FrameSetEx", params);
  // Only a newly made object reaches Init; a shared one was returned above with its state
  // untouched. The cast gives null both for a failed creation and for an object of another class,
  // so either is returned as it is.
  if (auto* sprite = dynamic_cast<zov_cFrameSetEx*>(object)) {
    core_cParam none;
    sprite->Init(params ? *params : none);
  }
  return object;
}

zov_cSceneObject* zov_c2DScene::Create2DWorld(const char* name, const core_cParam* params) {
  return CreateObject(name, "2DWorld", params);
}
zov_cSceneObject* zov_c2DScene::Create2DMovable(const char* name, const core_cParam* params) {
  return CreateObject(name, "2DMovable", params);
}
zov_cSceneObject* zov_c2DScene::CreateFrameSetDisplayList(const char* name, const core_cParam* params) {
  zov_cSceneObject* object = CreateObject(name, "FrameSetDisplayList", params);
  if (auto* list = dynamic_cast<zov_cFrameSetDisplayList*>(object)) {
    // Load needs a list by reference, so an empty one stands in when params is null.
    core_cParam none;
    list->Load(params ? *params : none, -1);
  }
  return object;
}
zov_cSceneObject* zov_c2DScene::CreateLine(const char* name, const core_cParam* params) {
  zov_cSceneObject* object = CreateObject(name, "Line", params);
  // The bounds are reset after creation, and the cast skips this when nothing was made or the
  // object is of another class.
  if (auto* line = dynamic_cast<zov_cLine*>(object)) line->ResetBounds();
  return object;
}
zov_cSceneObject* zov_c2DScene::CreateTriangle(const char* name, const core_cParam* params) {
  zov_cSceneObject* object = CreateObject(name, "Triangle", params);
  if (auto* triangle = dynamic_cast<zov_cTriangle*>(object)) {
    core_cParam none;
    triangle->Load(params ? *params : none, -1);
  }
  return object;
}
zov_cSceneObject* zov_c2DScene::Create2DOnde(const char* name, const core_cParam* params) {
  zov_cSceneObject* object = CreateObject(name, "2DOnde", params);
  if (auto* waves = dynamic_cast<zov_c2DOnde*>(object)) waves->Reset();
  return object;
}
zov_cSceneObject* zov_c2DScene::CreateGrid(const char* name, const core_cParam* params) {
  zov_cSceneObject* object = CreateObject(name, "Grid", params);
  // As with the line, this second step runs on the finished object and only when it really is a
  // grid.
  if (auto* grid = dynamic_cast<zov_cGrid*>(object)) grid->SetGridBounds();
  return object;
}
zov_cSceneObject* zov_c2DScene::Create2DCircle(const char* name, const core_cParam* params) {
  zov_cSceneObject* object = CreateObject(name, "2DCircle", params);
  if (auto* circle = dynamic_cast<zov_c2DCircle*>(object)) circle->ResetBounds();
  return object;
}
