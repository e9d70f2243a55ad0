// Stand-in for the 2D scene framework: the drawing device's own calls and the
// render nodes' place in the node tree.
#include "scene/scene_standin.h"

zov_c2DDrawDevice::zov_c2DDrawDevice() : m_Figures{0, 0, 0, 0, 0}, m_FrameCount(0) {}

// No display object exists yet: the window is the only display.
void* zov_c2DDrawDevice::Init(void* argument) { return nullptr; }

void zov_c2DDrawDevice::BeginFrame() { ++m_FrameCount; }

void* zov_c2DDrawDevice::CreateDisplay() { return nullptr; }

void zov_c2DItem::InsertChild(zov_c2DItem* child, zov_c2DItem* after) {
  if (!child || child == this) return;
  child->RemoveFromParent();
  child->m_Parent = this;
  zov_c2DItem* at = m_FirstChild;
  while (at && at != after) at = at->m_NextSibling;
  if (after && at == after) {
    child->m_NextSibling = after->m_NextSibling;
    after->m_NextSibling = child;
  } else {
    child->m_NextSibling = m_FirstChild;
    m_FirstChild = child;
  }
}

void zov_c2DItem::RemoveFromParent() {
  if (!m_Parent) return;
  for (zov_c2DItem** link = &m_Parent->m_FirstChild; *link; link = &(*link)->m_NextSibling) {
    if (*link == this) {
      *link = m_NextSibling;
      break;
    }
  }
  m_Parent = nullptr;
  m_NextSibling = nullptr;
}
