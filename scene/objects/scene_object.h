// Scene objects and their creators. A zov_cSceneObject is anything a scene
// owns and draws (primitives, frame sets, worlds, layer items, lights,
// models): it has a name, the scene that owns it, the creator that made it,
// a count of holders and a "Resident" flag that keeps it alive, held by
// nobody, after its last release. A zov_cSceneObjectCreator (one static
// object per class, found by type name in the resource registry) makes the
// objects of its class and keeps the list of those alive, so that one can be
// found again by name and given back to it. Main thread only.
#pragma once
#include <cstdint>
#include <new>

#include "core/text/engine_string.h"
#include "core/util/link.h"

class core_cParam;
class zov_cSceneObjectCreator;

class zov_cSceneObject : public core_cLink {
 public:
  zov_cSceneObject();
  zov_cSceneObject(const char* name, void* scene);
  zov_cSceneObject(const zov_cSceneObject&) = delete;
  zov_cSceneObject& operator=(const zov_cSceneObject&) = delete;

  // Virtual operations, in slot order.
  ~zov_cSceneObject() override;                                     // 0
  virtual void Unload() {}                                          // 1: gives up what it loaded
  virtual void SetOwner(void* scene);                               // 2: scene; parent, flags and count cleared
  virtual void Hook() {}                                            // 3
  virtual void Reference(void* holder);                             // 4: +1 with a holder, -1 without
  virtual void SetCreator(zov_cSceneObjectCreator* creator);        // 5
  virtual zov_cSceneObjectCreator* GetCreator();                    // 6
  virtual void SetScene(void* scene);                               // 7: the scene alone
  virtual void* GetScene();                                         // 8

  // "Resident" (integer, default 0) of the list: the flag becomes 1 when it
  // is non-zero, else 0; returns it.
  uint8_t LoadResident(const core_cParam& params);
  bool IsDirty() const { return m_Dirty != 0; }
  void SetDirty(uint8_t dirty) { m_Dirty = dirty; }
  bool IsResident() const { return m_Resident != 0; }
  // One holder less; at 0 an object that is not resident is given back to
  // its creator (unlinked, unloaded, destroyed). One without a creator is
  // only unloaded: whoever made it deletes it.
  void Release();

  const core_cString& GetName() const { return m_Name; }
  zov_cSceneObject* GetParent() const { return m_Parent; }
  void SetParent(zov_cSceneObject* parent) { m_Parent = parent; }
  int32_t GetReferences() const { return m_References; }

 protected:
  core_cString m_Name;
  void* m_Scene;  // the scene or updater that owns the object
  zov_cSceneObject* m_Parent;
  uint8_t m_Dirty;
  uint8_t m_Resident;
  zov_cSceneObjectCreator* m_Creator;
  int32_t m_References;
};

class zov_cSceneObjectCreator : public core_cLink {
 public:
  zov_cSceneObjectCreator() : m_Made(nullptr) {}
  zov_cSceneObjectCreator(const zov_cSceneObjectCreator&) = delete;
  zov_cSceneObjectCreator& operator=(const zov_cSceneObjectCreator&) = delete;

  // Virtual operations, in slot order.
  ~zov_cSceneObjectCreator() override {}                                                     // 0
  virtual zov_cSceneObject* Create(const char* name, void* scene, const core_cParam* params) = 0;  // 1
  virtual void Destroy(zov_cSceneObject* object);                                            // 2: deletes it
  virtual const char* TypeName() const = 0;                                                  // 3

  // Create, then the object's creator is this one and it heads the made
  // list. Null when Create gave nothing.
  zov_cSceneObject* Instantiate(const char* name, void* scene, const core_cParam* params);
  // Unlinks the object from the made list, unloads it and destroys it.
  void DestroyObject(zov_cSceneObject* object);
  // The first live object of this creator with exactly that name; null.
  zov_cSceneObject* FindObject(const core_cString& name) const;
  zov_cSceneObject* GetMadeList() const { return m_Made; }

 private:
  zov_cSceneObject* m_Made;  // newest first
};

// The creator of scene-object class T, constructed as T (name, scene, params).
template <class T>
class zov_cSceneObjectCreatorOf : public zov_cSceneObjectCreator {
 public:
  explicit zov_cSceneObjectCreatorOf(const char* typeName) : m_TypeName(typeName) {}
  zov_cSceneObject* Create(const char* name, void* scene, const core_cParam* params) override {
    return new (std::nothrow) T(name, scene, params);
  }
  const char* TypeName() const override { return m_TypeName; }

 private:
  const char* m_TypeName;
};
