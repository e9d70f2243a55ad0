// The updater's draw lists, elements and object creation.
#include "scene/nodes/updater.h"

#include "scene/camera/scene_node.h"
#include "scene/device/draw_device_2d.h"
#include "scene/nodes/updater_element.h"
#include "scene/objects/scene_object.h"
#include "scene/resources/res_registry.h"

namespace {
// Runs a scene's drawing from four lists: lists 0 to 2 go first under number 0, then the bright
// list under number 3, and g_currentList carries that number to items that ask for it while they
// draw. Elements form a chain from m_Elements, and QueueElements must put them into list 1 before
// RunLists if they are to be drawn in that run. The lists refer to elements that the chain owns,
// so Clear empties the lists before it deletes the elements.
int32_t g_currentList = 0;
}

int32_t zov_GetCurrentList() { return g_currentList; }

core_cUpdater::core_cUpdater()
    : m_DrawCount(0), m_Word(0), m_Device(zov_cResRegistry::GetDevice()), m_Elements(nullptr), m_Words{0, 0, 0, 0},
      m_Running(1) {}

// A destructor cannot reach a subclass's override of Clear, so a subclass has to free its own
// things in its own destructor.
core_cUpdater::~core_cUpdater() { core_cUpdater::Clear(); }

void core_cUpdater::ClearLists() { m_Lists.Clear(); }

void core_cUpdater::RunLists() {
  m_DrawCount = 0;
  for (int n = 0; n < ZOV_DRAW_LIST_BRIGHT; ++n) {
    g_currentList = 0;
    // m_Next is read after DrawElement returns, so drawing an item must not free the node that
    // carries it.
    for (core_cLink* node = m_Lists.Head(n); node; node = node->m_Next) {
      DrawElement(static_cast<zov_cIdObject*>(static_cast<core_cListNode*>(node)->m_Payload));
      ++m_DrawCount;
    }
  }
  // The number stays at 3 after this run ends, until the next RunLists sets it back to 0.
  g_currentList = ZOV_DRAW_LIST_BRIGHT;
  if (m_Device) m_Device->BeginScene(0);
  for (core_cLink* node = m_Lists.Head(ZOV_DRAW_LIST_BRIGHT); node; node = node->m_Next) {
    DrawElement(static_cast<zov_cIdObject*>(static_cast<core_cListNode*>(node)->m_Payload));
    ++m_DrawCount;
  }
}

void core_cUpdater::QueueElements() {
  for (zov_cUpdaterElement* e = m_Elements; e; e = static_cast<zov_cUpdaterElement*>(e->m_Next)) m_Lists.Add(e, 1);
}

void core_cUpdater::Clear() {
  m_Lists.Clear();
  while (m_Elements) {
    // The link lies inside the element, so it is read before the delete.
    zov_cUpdaterElement* next = static_cast<zov_cUpdaterElement*>(m_Elements->m_Next);
    delete m_Elements;
    m_Elements = next;
  }
}

zov_cUpdaterElement* core_cUpdater::AddElement(zov_cResource* resource, uint32_t count, int pending) {
  zov_cUpdaterElement* element = zov_cUpdaterElement::Make(resource, count, pending);
  if (!element) return nullptr;
  element->m_Next = m_Elements;
  m_Elements = element;
  return element;
}

zov_cSceneObject* core_cUpdater::CreateObject(const char* name, const char* typeName, const core_cParam* params) {
  zov_cSceneObjectCreator* creator = zov_cResRegistry::FindCreator(core_cString(typeName ? typeName : ""));
  return creator ? creator->Instantiate(name, this, params) : nullptr;
}

// A scene node's owner is a scene: its Notify hands the render over to it,
// so it is written here, beside the scene's base class it calls.
void zov_cSceneNode::Notify(void* argument) {
  if (m_Scene) static_cast<core_cUpdater*>(m_Scene)->Render(this, argument);
}
