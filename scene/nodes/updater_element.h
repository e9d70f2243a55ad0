// Updater elements: records a scene queues into its draw list 1 each frame
// and hands to a resource as a kind-2 packet (two arrays of n records of 32
// bytes, allocated with the element, and the count). Main thread only.
#pragma once
#include <cstdint>

#include "scene/nodes/tree_node.h"

class zov_cResource;

enum { ZOV_PACKET_ELEMENTS = 2, ZOV_ELEMENT_RECORD_SIZE = 32 };

// Something a scene draws through its element list.
class zov_cUpdatable : public zov_cIdObject {
 public:
  // Writes the packet and hands it on; true when something was handed.
  virtual bool Fill(zov_cDrawPacket* packet) = 0;
};

class zov_cUpdaterElement : public zov_cUpdatable {
 public:
  // An element with two zeroed arrays of count records; null when memory is
  // short. The resource takes one holder more while the element lives.
  static zov_cUpdaterElement* Make(zov_cResource* resource, uint32_t count, int pending);
  ~zov_cUpdaterElement() override;
  static void operator delete(void* p);

  // Kind 2, the arrays and the count into the packet, the packet to the
  // resource's Draw; the pending flag is cleared.
  bool Fill(zov_cDrawPacket* packet) override;

  uint8_t* GetFirstArray() const { return m_First; }
  uint8_t* GetSecondArray() const { return m_Second; }
  uint32_t GetCount() const { return m_Count; }
  bool IsPending() const { return m_Pending != 0; }
  void SetPending(bool on) { m_Pending = on ? 1 : 0; }
  zov_cResource* GetResource() const { return m_Resource; }

 private:
  zov_cUpdaterElement(zov_cResource* resource, uint32_t count, int pending, uint8_t* arrays);
  zov_cResource* m_Resource;
  uint8_t* m_First;
  uint8_t* m_Second;
  uint32_t m_Count;
  uint8_t m_Pending;
};
