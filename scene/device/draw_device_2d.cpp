// The 2D drawing device: start, displays, per-frame reset, matrices, views.
#include "scene/device/draw_device_2d.h"

#include <cstring>
#include <new>

#include "core/params/profile.h"
#include "render/vadurov.h"
#include "scene/device/display_device.h"
#include "scene/resources/res_registry.h"
#include "scene/device/view_2d.h"

namespace {
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Makes no renderer calls: the default render states wait for the first CreateDisplay, when a
// window has been opened.
zov_c2DDrawDevice::zov_c2DDrawDevice()
    : m_Figures{0, 0, 0, 0, 0}, m_TextureBinds(0), m_SpriteCount(0), m_Displays(nullptr), m_Pass(0),
      m_DisplayCount(0), m_SceneOpen(0), m_MainDisplay(nullptr), m_DisplayRefresh(0), m_RenderDefaults(0),
      m_CurrentView(nullptr), m_Depth(0.0f) {
  std::memcpy(m_ViewMatrix, kIdentity, sizeof m_ViewMatrix);
  std::memcpy(m_ModelMatrix, kIdentity, sizeof m_ModelMatrix);
}

zov_c2DDrawDevice::~zov_c2DDrawDevice() {
  // The displays are the device's: the window outlives none of them.
  for (core_cLink* n = m_Displays; n; n = n->m_Next)
    delete static_cast<zov_cDisplayDevice*>(static_cast<core_cListNode*>(n)->m_Payload);
  zov_cResRegistry::FreeListNodes(m_Displays);
  m_Displays = nullptr;
  m_MainDisplay = nullptr;
}

zov_cDisplayDevice* zov_c2DDrawDevice::Init(void* argument) {
  zov_cDisplayDevice* display = CreateDisplay(argument, 0, 0, g_Profile.m_Width, g_Profile.m_Height, 0);
  // Runs even when no display could be made, in which case Init returns null.
  MakeManagers2D();
  return display;
}

void zov_c2DDrawDevice::BeginFrame() {
  // Cleared before the displays refresh, so sprites drawn during the refresh count toward the new
  // frame.
  m_TextureBinds = 0;
  m_SpriteCount = 0;
  m_DisplayCount = 0;
  for (core_cLink* n = m_Displays; n; n = n->m_Next) {
    if (auto* display = static_cast<zov_cDisplayDevice*>(static_cast<core_cListNode*>(n)->m_Payload))
      display->Refresh();
    ++m_DisplayCount;
  }
}

zov_cDisplayDevice* zov_c2DDrawDevice::CreateDisplay(void* argument, int32_t left, int32_t top, int32_t right,
                                                     int32_t bottom, int fullscreen) {
  zov_c2DDisplay* display = new (std::nothrow) zov_c2DDisplay();
  if (!display) return nullptr;
  display->Open(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(argument)), left, top, right, bottom,
                fullscreen);
  m_DisplayRefresh = 0;
  RegisterDisplay(display, 1);
  // The flag limits these defaults to the first display; a later one leaves the current render
  // states alone.
  if (!m_RenderDefaults) {
    m_RenderDefaults = 1;
    vadurov_SetShadeModel(1);
    vadurov_SetClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    vadurov_DisableState(ZOV_STATE_SCISSOR);
    vadurov_DisableState(ZOV_STATE_LIGHTING);
    vadurov_EnableState(ZOV_STATE_CULL);
    vadurov_DisableState(ZOV_STATE_DEPTH_TEST);
    vadurov_DisableState(ZOV_STATE_DEPTH_WRITE);
    vadurov_DisableState(ZOV_STATE_FOG);
    vadurov_DisableState(ZOV_STATE_BLEND);
    vadurov_SetClearDepth(1.0);
    vadurov_SetDepthFunc(ZOV_DEPTH_ALWAYS);
  }
  return display;
}

void zov_c2DDrawDevice::RegisterDisplay(zov_cDisplayDevice* display, int atEnd) {
  // The newest display becomes the main one, even when no list node can be had for it.
  m_MainDisplay = display;
  core_cListNode* node = zov_cResRegistry::NewListNode(display, nullptr);
  if (!node) return;
  core_cLink* head = m_Displays;
  node->Link(&head, atEnd);
  m_Displays = static_cast<core_cListNode*>(head);
}

bool zov_c2DDrawDevice::DestroyDisplay(zov_cDisplayDevice*) {
  core_cListNode* previous = nullptr;
  for (core_cListNode* n = m_Displays; n; n = static_cast<core_cListNode*>(n->m_Next)) {
    if (n->m_Payload != m_MainDisplay) {
      previous = n;
      continue;
    }
    // Without a previous node the match is the head of the list, so the head itself must move on.
    if (previous)
      previous->m_Next = n->m_Next;
    else
      m_Displays = static_cast<core_cListNode*>(n->m_Next);
    // FreeListNodes frees a whole chain, so the node is cut off first; otherwise the displays
    // after it would lose their nodes.
    n->m_Next = nullptr;
    zov_cResRegistry::FreeListNodes(n);
    return true;
  }
  return false;
}

void zov_c2DDrawDevice::SetViewMatrix(const float* matrix) {
  if (!matrix) return;
  // The copy is kept because Reframe loads it again after a new renderer frame has reset the
  // model-view to identity.
  std::memcpy(m_ViewMatrix, matrix, sizeof m_ViewMatrix);
  m_ViewMatrix[15] = 1.0f;
  vadurov_LoadModelView(m_ViewMatrix);
}

// Spreads six floats, a 2 x 2 part and then a translation, over a column-major 4 x 4. For example
// {2, 0, 0, 2, 10, 5} takes the point (1, 1) to (12, 7). Nothing is sent to the renderer here:
// DrawSprite and DrawLayer pass the matrix along with their vertices.
void zov_c2DDrawDevice::SetModelTransform(const float* affine) {
  if (!affine) return;
  std::memset(m_ModelMatrix, 0, sizeof m_ModelMatrix);
  m_ModelMatrix[0] = affine[0];
  m_ModelMatrix[1] = affine[1];
  m_ModelMatrix[4] = affine[2];
  m_ModelMatrix[5] = affine[3];
  m_ModelMatrix[10] = 1.0f;
  m_ModelMatrix[12] = affine[4];
  m_ModelMatrix[13] = affine[5];
  m_ModelMatrix[15] = 1.0f;
}

void zov_c2DDrawDevice::GetProjection(float* out) {
  if (out) std::memcpy(out, vadurov_GetProjection(), 16 * sizeof(float));
}

void zov_c2DDrawDevice::SetProjection(const float* matrix) {
  if (!matrix) return;
  float m[16];
  // Works on a copy, since the caller's matrix is const and the last element is forced to 1.
  std::memcpy(m, matrix, sizeof m);
  m[15] = 1.0f;
  vadurov_LoadProjection(m);
}

void zov_c2DDrawDevice::SetView(zov_c2DView* view) {
  vadurov_DisplayMode mode;
  vadurov_GetDisplayMode(&mode);
  // A null view leaves the current one in place, and the same view counts again only after it has
  // changed.
  if (!view || (view == m_CurrentView && !view->IsChanged())) return;
  // Only the pointer is kept, and BeginScene and EndScene read through it, so the view must live
  // until another replaces it.
  m_CurrentView = view;
  // The viewport covers the whole display mode, not the view's own rectangle.
  vadurov_SetViewport(0, 0, mode.width, mode.height);
  view->ClearChanged();
}
