// The updater: the base of the scenes. It owns the draw-list set into which
// the scene sorts its render items each frame, runs the lists in order
// through its DrawElement operation, keeps a list of updater elements and
// makes scene objects by type name through the registry's creators. Main
// thread only.
#pragma once
#include <cstdint>

#include "core/util/link.h"
#include "scene/nodes/draw_lists.h"

class core_cParam;
class zov_c2DDrawDevice;
class zov_cIdObject;
class zov_cResource;
class zov_cSceneObject;
class zov_cTreeNode;
class zov_cUpdaterElement;

// The list number RunLists is drawing: 0 while lists 0 to 2 run, 3 while the
// bright list runs. Render items read it while they draw.
int32_t zov_GetCurrentList();

class core_cUpdater : public core_cLink {
 public:
  core_cUpdater();
  core_cUpdater(const core_cUpdater&) = delete;
  core_cUpdater& operator=(const core_cUpdater&) = delete;

  // Virtual operations, in slot order.
  ~core_cUpdater() override;                 // 0: Clear
  virtual void ClearLists();                 // 1: empties the four draw lists
  // 2: lists 0, 1, 2 with the current-list number 0, then, after the
  // device's BeginScene (0), list 3 with the number 3; every item through
  // DrawElement.
  virtual void RunLists();
  virtual void QueueElements();              // 3: every element into list 1
  virtual void Clear();                      // 4: lists emptied, elements deleted
  // 5: a new element at the front of the element list (null when memory is
  // short).
  virtual zov_cUpdaterElement* AddElement(zov_cResource* resource, uint32_t count, int pending);
  // 6: an object made by the registry's creator of the type name with this
  // updater as its scene; null when no creator has the type.
  virtual zov_cSceneObject* CreateObject(const char* name, const char* typeName, const core_cParam* params);
  // 7: takes back a node this updater made (a scene detaches and deletes
  // it); the plain updater makes none and does nothing.
  virtual void DestroyLayer(zov_cTreeNode* node) {}
  virtual void Prepare() = 0;                        // 8: the per-frame tree update
  virtual void Render(void* view, void* argument) = 0;  // 9
  virtual void DrawElement(zov_cIdObject* item) = 0;     // 10: draws one list element
  virtual int32_t Spare() { return 0; }              // 11

  zov_c3DArray& GetLists() { return m_Lists; }
  zov_c2DDrawDevice* GetDevice() const { return m_Device; }
  zov_cUpdaterElement* GetElements() const { return m_Elements; }
  // Elements drawn by the last RunLists.
  uint32_t GetDrawCount() const { return m_DrawCount; }
  bool IsRunning() const { return m_Running != 0; }

 protected:
  zov_c3DArray m_Lists;
  uint32_t m_DrawCount;
  uint32_t m_Word;
  zov_c2DDrawDevice* m_Device;  // the registry's, taken at construction
  zov_cUpdaterElement* m_Elements;
  uint32_t m_Words[4];
  uint32_t m_Running;
};
