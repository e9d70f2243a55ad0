// The registry's view calls: the views it builds for the displays and
// lists, and their removal. They sit beside the view class they build.
#include <new>

#include "scene/resources/res_registry.h"
#include "scene/device/view_2d.h"

zov_c2DView* zov_cResRegistry::CreateView(void* owner, zov_cLinkNode* display, int value, float topX, float topY,
                                          float width, float height, int ratio) {
  zov_c2DView* view = new (std::nothrow) zov_c2DView(owner, display, value, topX, topY, width, height, ratio);
  if (!view) return nullptr;
  view->m_Next = s_Views;
  s_Views = view;
  return view;
}

void zov_cResRegistry::DestroyView(zov_c2DView* view) {
  if (!view) return;
  core_cLink* head = s_Views;
  view->Unlink(&head);
  s_Views = static_cast<zov_c2DView*>(head);
  delete view;
}
