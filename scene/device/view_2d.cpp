// The view's rectangle, entries and refresh.
#include "scene/device/view_2d.h"

#include <cstring>

#include "scene/camera/camera.h"
#include "scene/device/draw_device_2d.h"
#include "scene/device/display_device.h"
#include "scene/resources/res_registry.h"

// Turns a requested rectangle, in fractions or pixels, into whole pixels and hands the size to the
// cameras present. A refresh makes the view current on the device before the entries run, and the
// current entry number then selects the pass block and flag that apply while a camera draws. The
// entries must be null before the first Compute, which walks them. Cameras are only pointed to:
// nothing here deletes them.
zov_c2DView::zov_c2DView(void* owner, zov_cLinkNode* display, int value, float topX, float topY, float width,
                         float height, int ratio)
    : m_Owner(owner), m_Word(0), m_Display(display), m_Value(value), m_Flags{0, 0}, m_Requested{topX, topY, width,
                                                                                               height},
      m_X(0), m_Y(0), m_W(0), m_H(0), m_FirstW(0), m_FirstH(0), m_Valid(0), m_Changed(1), m_Clear(1),
      m_ClearValue(0), m_ClearColor{0, 0, 0}, m_Current(0), m_Entries{nullptr, nullptr} {
  std::memset(m_Pass, 0, sizeof m_Pass);
  Compute(ratio);
  // A later Compute leaves this first size alone.
  m_FirstW = m_W;
  m_FirstH = m_H;
}

void zov_c2DView::Compute(int ratio) {
  if (ratio) {
    // The display's size cut down to even numbers (a 1023 x 769 display
    // gives 1022 x 768).
    const int32_t w = m_Display ? m_Display->GetWidth() & ~1 : 0;
    const int32_t h = m_Display ? m_Display->GetHeight() & ~1 : 0;
    // Truncation is toward zero: an even width of 1022 with a fraction of 0.25 gives 255.5, so
    // 255.
    m_X = static_cast<int32_t>(static_cast<float>(w) * m_Requested[0]);
    m_Y = static_cast<int32_t>(static_cast<float>(h) * m_Requested[1]);
    m_W = static_cast<int32_t>(static_cast<float>(w) * m_Requested[2]);
    m_H = static_cast<int32_t>(static_cast<float>(h) * m_Requested[3]);
  } else {
    m_X = static_cast<int32_t>(m_Requested[0]);
    m_Y = static_cast<int32_t>(m_Requested[1]);
    m_W = static_cast<int32_t>(m_Requested[2]);
    m_H = static_cast<int32_t>(m_Requested[3]);
  }
  for (zov_cCamera* camera : m_Entries) {
    if (!camera) continue;
    camera->SetSize(static_cast<float>(m_W), static_cast<float>(m_H));
    // A zero height would divide by zero, so the camera then keeps its aspect.
    if (m_H != 0) camera->SetAspect(static_cast<float>(m_W) / static_cast<float>(m_H));
  }
  m_Valid = 1;
  m_Changed = 1;
}

void zov_c2DView::SetEntry(zov_cCamera* camera, int n) {
  if (n < 0 || n >= ZOV_VIEW_ENTRIES) return;
  // A null camera empties the entry.
  m_Entries[n] = camera;
  if (camera) camera->FitView(this);
}

int zov_c2DView::GetLastEntry() const {
  for (int n = ZOV_VIEW_ENTRIES - 1; n >= 0; --n)
    if (m_Entries[n]) return n;
  return -1;
}

void zov_c2DView::SetOverlay(int n, uint8_t on, float a, float r, float g, float b) {
  zov_cViewPass* pass = GetPass(n);
  if (!pass) return;
  pass->m_Overlay = on;
  pass->m_Colour[0] = a;
  pass->m_Colour[1] = r;
  pass->m_Colour[2] = g;
  pass->m_Colour[3] = b;
}

void zov_c2DView::Refresh() {
  // Without a device the entries still run.
  if (zov_c2DDrawDevice* device = zov_cResRegistry::GetDevice()) device->SetView(this);
  RunEntries();
}

void zov_c2DView::RunEntries() {
  for (int n = 0; n < ZOV_VIEW_ENTRIES; ++n) {
    // Set before the camera is notified, because GetCurrentPass and GetCurrentFlag index by it.
    m_Current = n;
    if (m_Entries[n]) m_Entries[n]->Notify(this);
  }
  m_Current = 0;
}

// The camera fits the view it draws through; written here, beside the view
// it reads.
void zov_cCamera::FitView(const zov_c2DView* view) {
  if (!view) return;
  // The scale is view pixels per rectangle unit: a 1022 pixel view over a rectangle 511 wide gives
  // 2.
  const float w = m_Rect.m_X1 - m_Rect.m_X0, h = m_Rect.m_Y1 - m_Rect.m_Y0;
  // A rectangle without width or height keeps the scale it had.
  if (w != 0) m_ScaleX = static_cast<float>(view->GetWidth()) / w;
  if (h != 0) m_ScaleY = static_cast<float>(view->GetHeight()) / h;
  m_MatrixStale = 1;
}
