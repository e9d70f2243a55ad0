// The 3D scene.
#include "scene/scenes/scene_3d.h"

#include <cstring>
#include <new>

#include "scene/device/draw_device_2d.h"
#include "scene/objects/draw_packet.h"
#include "scene/nodes/context_3d.h"
#include "scene/nodes/node_3d.h"
#include "scene/nodes/updater_element.h"

zov_cScene::zov_cScene() : m_Camera(nullptr), m_Items(nullptr), m_Frame(0), m_Words{0, 0, 0} {
  m_Camera = CreateCameraNode(0, 0, 0, 1.0f, 0, 0, 0, 1.0f, 1.0f, 1.0f);
}

zov_cScene::~zov_cScene() { zov_cScene::Clear(); }

void zov_cScene::Clear() {
  core_cUpdater::Clear();
  while (m_Items) {
    core_cLink* item = m_Items;
    m_Items = item->m_Next;
    delete item;
  }
  m_Camera = nullptr;
}

zov_c3DSceneNode* zov_cScene::CreateCameraNode(float px, float py, float pz, float qw, float qx, float qy, float qz,
                                               float sx, float sy, float sz) {
  zov_c3DSceneNode* node =
      new (std::nothrow) zov_c3DSceneNode(this, px, py, pz, qw, qx, qy, qz, sx, sy, sz, nullptr, nullptr);
  if (!node) return nullptr;
  node->m_Next = m_Items;
  m_Items = node;
  return node;
}

void zov_cScene::UpdateLights() { ++m_Frame; }

void zov_cScene::Prepare() {
  if (m_Camera) m_Camera->UpdateTree(0);
  UpdateLights();
}

void zov_cScene::Render(void* node, void* argument) {
  if (!m_Camera) return;
  ClearLists();
  SetupCamera(argument);
  QueueElements();
  if (m_Device) {
    m_Device->BeginScene(0);
    if (zov_c3DContext* context = zov_Get3DContext()) {
      m_Device->SetProjection(context->m_Projection);
      m_Device->SetViewMatrix(context->m_View);
    }
  }
  RunLists();
  if (m_Device) m_Device->EndScene();
}

void zov_cScene::DrawElement(zov_cIdObject* element) {
  zov_cDrawPacket packet;
  std::memset(&packet, 0, sizeof packet);
  // The 3D lists hold the queued updater elements.
  if (static_cast<zov_cUpdatable*>(element)->Fill(&packet) && m_Device) m_Device->DrawItem(&packet);
}

zov_cSceneObject* zov_cScene::CreateModel(const char* name, const core_cParam* params) {
  return CreateObject(name, "Model", params);
}
