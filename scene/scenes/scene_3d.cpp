// The 3D scene.
#include "scene/scenes/scene_3d.h"

#include <cstring>
#include <new>

#include "scene/device/draw_device_2d.h"
#include "scene/models/light.h"
#include "scene/objects/draw_packet.h"
#include "scene/nodes/context_3d.h"
#include "scene/nodes/node_3d.h"
#include "scene/nodes/updater_element.h"
#include "scene/resources/res_registry.h"

namespace {
// A new light's place, range and colour.
const float kLightRange = 10.0f;
const float kLightWhite = 1.0f;
}  // namespace

zov_cScene::zov_cScene()
    : m_Camera(nullptr), m_Items(nullptr), m_Frame(0), m_Words{0, 0, 0}, m_Lights(nullptr), m_LightLinks(nullptr) {
  // CreateCameraNode links the node into m_Items, so the scene owns its camera through that list
  // and m_Camera is only a second pointer to it.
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
  // The camera node was deleted with the items above, so only the pointer is reset here.
  m_Camera = nullptr;
  // The lights are the scene's own: no creator made them.
  zov_cResRegistry::FreeListNodes(m_LightLinks);
  m_LightLinks = nullptr;
  while (m_Lights) {
    zov_cLight* light = m_Lights;
    m_Lights = static_cast<zov_cLight*>(light->m_Next);
    delete light;
  }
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

zov_cLight* zov_cScene::CreateLight() {
  zov_cLight* light =
      new (std::nothrow) zov_cLight(this, 0, 0, 0, kLightRange, kLightWhite, kLightWhite, kLightWhite);
  if (!light) return nullptr;
  // Each light sits in two lists: its own m_Next chain, which owns it, and the link nodes, which
  // UpdateLights walks. The node is obtained before either head changes, so on failure the light
  // can be deleted with both lists intact.
  core_cListNode* link = zov_cResRegistry::NewListNode(light, m_LightLinks);
  if (!link) {
    delete light;
    return nullptr;
  }
  m_LightLinks = link;
  light->m_Next = m_Lights;
  m_Lights = light;
  return light;
}

void zov_cScene::UpdateLights() {
  ++m_Frame;
  for (core_cLink* l = m_LightLinks; l; l = l->m_Next) {
    zov_cLight* light = static_cast<zov_cLight*>(static_cast<core_cListNode*>(l)->m_Payload);
    if (!light->Update()) continue;
    // The event goes out before the dirty mark is cleared. Without a camera node there is no one
    // to tell, but the mark is cleared all the same.
    if (m_Camera) m_Camera->HandleEventTree(ZOV_EVENT_LIGHT, reinterpret_cast<uintptr_t>(light), 0, 0);
    light->SetDirty(0);
  }
}

void zov_cScene::Prepare() {
  // The tree is updated before the lights, so nodes receive light events after their own update of
  // this frame.
  if (m_Camera) m_Camera->UpdateTree(0);
  UpdateLights();
}

void zov_cScene::Render(void* node, void* argument) {
  if (!m_Camera) return;
  ClearLists();
  SetupCamera(argument);
  // Collecting and queuing come before the device's scene is opened, so that only the running of
  // the lists falls between BeginScene and EndScene.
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
  // The packet is local and zeroed, so an element whose Fill sets only some fields leaves the rest
  // at zero. Fill runs even without a device.
  std::memset(&packet, 0, sizeof packet);
  // The 3D lists hold the queued updater elements.
  if (static_cast<zov_cUpdatable*>(element)->Fill(&packet) && m_Device) m_Device->DrawItem(&packet);
}

zov_cSceneObject* zov_cScene::CreateModel(const char* name, const core_cParam* params) {
  return CreateObject(name, "Model", params);
}
