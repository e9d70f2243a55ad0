// Display devices and their view lists.
#include "scene/device/display_device.h"

#include "render/vadurov.h"
#include "scene/device/draw_device_2d.h"
#include "scene/resources/res_registry.h"
#include "scene/device/view_2d.h"

// Keeps the list of views on a display and drives their refresh, then presents the result. Views
// and list nodes both come from the registry and go back to it, while the list itself belongs to
// the display. A window display must be opened before its size and origin mean anything, since
// Open reads them from the renderer.
zov_cLinkNode::zov_cLinkNode()
    : m_Views(nullptr), m_Width(0), m_Height(0), m_ColourBits(0), m_Active(1), m_Pointer(nullptr) {}

// The views go with their display.
zov_cLinkNode::~zov_cLinkNode() { zov_cLinkNode::DestroyViews(); }

void zov_cLinkNode::RefreshViews() {
  for (core_cLink* node = m_Views; node; node = node->m_Next)
    if (zov_c2DView* view = static_cast<zov_c2DView*>(static_cast<core_cListNode*>(node)->m_Payload)) view->Refresh();
}

void zov_cLinkNode::DestroyViews() {
  // The views go first, because the walk still needs the nodes; the nodes are then freed as one
  // chain.
  for (core_cLink* node = m_Views; node; node = node->m_Next)
    zov_cResRegistry::DestroyView(static_cast<zov_c2DView*>(static_cast<core_cListNode*>(node)->m_Payload));
  zov_cResRegistry::FreeListNodes(m_Views);
  // The destructor may run this again after an earlier call, and then finds an empty list.
  m_Views = nullptr;
}

zov_c2DView* zov_cLinkNode::AddView(void* owner, int value, float topX, float topY, float width, float height,
                                    int ratio) {
  zov_c2DView* view = zov_cResRegistry::CreateView(owner, this, value, topX, topY, width, height, ratio);
  if (!view) return nullptr;
  core_cListNode* node = zov_cResRegistry::NewListNode(view, nullptr);
  if (!node) {
    // Without a node DestroyViews could never reach this view, so it is given back at once.
    zov_cResRegistry::DestroyView(view);
    return nullptr;
  }
  // Link may change the head, so it works on a local of the base type that is stored back.
  core_cLink* head = m_Views;
  node->Link(&head, 1);
  m_Views = static_cast<core_cListNode*>(head);
  return view;
}

zov_cDisplayDevice::zov_cDisplayDevice()
    : m_OriginX(0), m_OriginY(0), m_UserWord(0), m_UserByte(0), m_FlagWord(0), m_Bytes{0, 0}, m_Fullscreen(0) {}

void zov_cDisplayDevice::Update(int flag) {
  RefreshViews();
  if (flag) {
    zov_c2DDrawDevice* device = zov_cResRegistry::GetDevice();
    Present(device ? device->GetDisplayRefreshFlag() : 0);
  }
}

bool zov_cWindowDisplay::Open(uint32_t word, int32_t left, int32_t top, int32_t right, int32_t bottom,
                              int fullscreen) {
  OpenMainWindow(word, right - left, bottom - top, fullscreen);
  int viewport[4] = {0, 0, 0, 0};
  vadurov_GetViewport(viewport);
  m_OriginX = viewport[0];
  m_OriginY = viewport[1];
  m_Width = viewport[2];
  m_Height = viewport[3];
  m_Fullscreen = fullscreen ? 1 : 0;
  m_ColourBits = 32;
  return true;
}
