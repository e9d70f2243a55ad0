// Updater elements: one block holds the element and its two arrays.
#include "scene/nodes/updater_element.h"

#include <cstring>
#include <new>

#include "scene/objects/draw_packet.h"
#include "scene/resources/resource.h"

namespace {
// The arrays start at this offset of the block, kept 16-byte aligned.
constexpr size_t kHead = (sizeof(zov_cUpdaterElement) + 15) & ~size_t(15);
}

// Splits memory that Make has already sized and zeroed: with a count of 3, the second array starts
// 3 * 32 = 96 bytes after the first.
zov_cUpdaterElement::zov_cUpdaterElement(zov_cResource* resource, uint32_t count, int pending, uint8_t* arrays)
    : m_Resource(resource), m_First(arrays), m_Second(arrays + size_t(count) * ZOV_ELEMENT_RECORD_SIZE),
      m_Count(count), m_Pending(pending ? 1 : 0) {
  if (m_Resource) m_Resource->AddRef();
}

zov_cUpdaterElement* zov_cUpdaterElement::Make(zov_cResource* resource, uint32_t count, int pending) {
  // Keeps kHead plus 64 bytes per record at or below 0x7FFFFFFF, so the size computed below cannot
  // wrap even with a 32-bit size_t.
  if (count > (0x7FFFFFFFu - kHead) / (2 * ZOV_ELEMENT_RECORD_SIZE)) return nullptr;
  const size_t arrays = size_t(count) * 2 * ZOV_ELEMENT_RECORD_SIZE;
  void* block = ::operator new(kHead + arrays, std::nothrow);
  if (!block) return nullptr;
  uint8_t* data = static_cast<uint8_t*>(block) + kHead;
  std::memset(data, 0, arrays);
  return new (block) zov_cUpdaterElement(resource, count, pending, data);
}

zov_cUpdaterElement::~zov_cUpdaterElement() {
  if (m_Resource) m_Resource->Release();
}

// Make took one raw block for the element and its arrays, so one plain global delete frees them
// together.
void zov_cUpdaterElement::operator delete(void* p) { ::operator delete(p); }

bool zov_cUpdaterElement::Fill(zov_cDrawPacket* packet) {
  packet->m_Kind = ZOV_PACKET_ELEMENTS;
  // The packet receives pointers into this element's own block, so it must not be used after the
  // element is deleted.
  packet->m_First = m_First;
  packet->m_Second = m_Second;
  packet->m_Count = m_Count;
  const bool handed = m_Resource && m_Resource->Draw(packet);
  // Cleared even when there is no resource or its Draw answered false.
  m_Pending = 0;
  return handed;
}
