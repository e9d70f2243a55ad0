// Scene objects: ownership, holders and the resident flag; their creators'
// lists of live objects.
#include "scene/objects/scene_object.h"

#include "core/params/param.h"

// Ties an object's life to its count of holders and to the creator that made it. Instantiate
// creates the object, records itself as its creator and links it into m_Made; Release hands it to
// DestroyObject when the count falls to exactly 0 and the object is not resident. A new object
// starts at count 0, so a holder must call Reference before it calls Release.
zov_cSceneObject::zov_cSceneObject() : zov_cSceneObject("", nullptr) {}

zov_cSceneObject::zov_cSceneObject(const char* name, void* scene)
    : m_Name(name),
      m_Scene(scene),
      m_Parent(nullptr),
      m_Dirty(0),
      m_Resident(0),
      m_Creator(nullptr),
      m_References(0) {}

zov_cSceneObject::~zov_cSceneObject() {}

// Restarts the count whatever holders there were, but keeps m_Creator, so the object still goes
// back to the creator that made it.
void zov_cSceneObject::SetOwner(void* scene) {
  m_Scene = scene;
  m_Parent = nullptr;
  m_Dirty = 0;
  m_Resident = 0;
  m_References = 0;
}

// Lowering the count here does not destroy the object at 0; that happens in Release.
void zov_cSceneObject::Reference(void* holder) { m_References += holder ? 1 : -1; }
void zov_cSceneObject::SetCreator(zov_cSceneObjectCreator* creator) { m_Creator = creator; }
zov_cSceneObjectCreator* zov_cSceneObject::GetCreator() { return m_Creator; }
void zov_cSceneObject::SetScene(void* scene) { m_Scene = scene; }
void* zov_cSceneObject::GetScene() { return m_Scene; }

uint8_t zov_cSceneObject::LoadResident(const core_cParam& params) {
  m_Resident = params.GetInt("Resident", 0) != 0 ? 1 : 0;
  return m_Resident;
}

void zov_cSceneObject::Release() {
  if (--m_References != 0 || m_Resident) return;
  if (m_Creator)
    m_Creator->DestroyObject(this);
  else
    Unload();
}

void zov_cSceneObjectCreator::Destroy(zov_cSceneObject* object) { delete object; }

zov_cSceneObject* zov_cSceneObjectCreator::Instantiate(const char* name, void* scene, const core_cParam* params) {
  zov_cSceneObject* object = Create(name, scene, params);
  if (!object) return nullptr;
  object->SetCreator(this);
  // Link changes the head through a core_cLink pointer, while m_Made has the object type, so a
  // local head is passed and stored back.
  core_cLink* head = m_Made;
  object->Link(&head, 0);
  m_Made = static_cast<zov_cSceneObject*>(head);
  return object;
}

void zov_cSceneObjectCreator::DestroyObject(zov_cSceneObject* object) {
  if (!object) return;
  core_cLink* head = m_Made;
  // Unlinked first, so FindObject cannot return the object while it is being unloaded. Unload has
  // to run before Destroy, because the base destructor does not call it.
  object->Unlink(&head);
  m_Made = static_cast<zov_cSceneObject*>(head);
  object->Unload();
  Destroy(object);
}

zov_cSceneObject* zov_cSceneObjectCreator::FindObject(const core_cString& name) const {
  for (core_cLink* o = m_Made; o; o = o->m_Next) {
    zov_cSceneObject* object = static_cast<zov_cSceneObject*>(o);
    if (object->GetName() == name) return object;
  }
  return nullptr;
}
