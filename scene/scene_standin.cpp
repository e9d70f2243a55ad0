// Stand-in for the 2D scene framework: the drawing device's own calls and
// the 2D scene's render items.
#include "scene/scene_standin.h"

#include <new>

#include "scene/camera/camera.h"
#include "scene/items/draw_packet.h"

// Counts frames and scenes on the 2D device, and keeps a 2D scene whose render items hang in one
// linked list headed by m_Items. Items enter that list through Adopt when they are created and
// leave it through DestroyLayer or Clear. For a picture, Prepare updates the tree under the root
// layer, then Render gathers the same tree for one camera into the draw lists and runs them.
zov_c2DDrawDevice::zov_c2DDrawDevice() : m_Figures{0, 0, 0, 0, 0}, m_FrameCount(0), m_SceneCount(0) {}

// No display object exists yet: the window is the only display.
void* zov_c2DDrawDevice::Init(void*) { return nullptr; }

void zov_c2DDrawDevice::BeginFrame() { ++m_FrameCount; }

void* zov_c2DDrawDevice::CreateDisplay() { return nullptr; }

void zov_c2DDrawDevice::BeginScene(int) { ++m_SceneCount; }

// The packet starts zeroed for each item, so nothing carries over from the item before. It is
// dropped on return, and what Draw answers is not used.
void zov_cScene::DrawElement(zov_cIdObject* item) {
  zov_cDrawPacket packet{};
  static_cast<zov_cTreeNode*>(item)->Draw(&packet);
}

zov_c2DScene::zov_c2DScene() : m_Root(nullptr), m_Items(nullptr), m_Frame(0) {
  m_Root = CreateLayer(0, 0, 0, 1.0f, 1.0f);
}

zov_c2DScene::~zov_c2DScene() { zov_c2DScene::Clear(); }

void zov_c2DScene::Adopt(zov_cRenderItem* item) {
  item->m_Next = m_Items;
  m_Items = item;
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

void zov_c2DScene::DestroyLayer(zov_cTreeNode* node) {
  if (!node) return;
  if (zov_cTreeNode* parent = node->GetParent()) parent->RemoveChild(node);
  // The parent and the item list must both let go before the delete, or they would keep a pointer
  // to freed memory.
  node->Unlink(&m_Items);
  if (node == m_Root) m_Root = nullptr;
  delete node;
}

void zov_c2DScene::Clear() {
  if (m_Root) m_Root->Release();
  // Items still hanging elsewhere go with their scene.
  while (m_Items) {
    core_cLink* item = m_Items;
    // The next link is read while the item still exists.
    m_Items = item->m_Next;
    delete item;
  }
  core_cUpdater::Clear();
}

void zov_c2DScene::Prepare() {
  if (m_Root) m_Root->UpdateTree(0);
}

void zov_c2DScene::Render(void* view, void*) {
  zov_cCamera* camera = static_cast<zov_cCamera*>(view);
  if (!camera || !m_Root) return;
  ClearLists();
  m_Root->Collect(camera, &m_Lists, ++m_Frame);
  RunLists();
}
