// Resources and resource managers. A zov_cResource is a named, shared,
// counted thing loaded once (sprite descriptions, frame sets, file data,
// textures...); its zov_cResourceMgr holds it in a list by name, makes it on
// the first request (get-or-create) and deletes it when the last holder
// releases it. A resource named "NULL" is never shared: each request makes a
// new one. Main thread only.
#pragma once
#include <cstdint>
#include <new>

#include "core/text/engine_string.h"
#include "core/util/link.h"

class core_cParam;
class zov_cResourceMgr;
struct zov_cDrawPacket;

class zov_cResource : public core_cLink {
 public:
  zov_cResource(zov_cResourceMgr* manager, const char* name);
  zov_cResource(const zov_cResource&) = delete;
  zov_cResource& operator=(const zov_cResource&) = delete;

  // Virtual operations, in slot order.
  ~zov_cResource() override;                  // 0
  virtual void Unload() = 0;                  // 1: frees what it loaded
  virtual bool IsReady() { return true; }     // 2
  // 3: takes a packet an updater element filled; true when it drew it.
  virtual bool Draw(zov_cDrawPacket* packet) { return false; }

  void AddRef() { ++m_References; }
  int32_t DecRef() { return --m_References; }
  // Hands the resource to its manager's Release.
  void Release();
  // "manager//name" when the manager has a name, else the name alone.
  core_cString GetPath() const;

  const core_cString& GetName() const { return m_Name; }
  int32_t GetReferences() const { return m_References; }
  zov_cResourceMgr* GetManager() const { return m_Manager; }

 protected:
  core_cString m_Name;
  int32_t m_References;
  zov_cResourceMgr* m_Manager;
};

class zov_cResourceMgr {
 public:
  zov_cResourceMgr();
  explicit zov_cResourceMgr(const char* name);
  zov_cResourceMgr(const zov_cResourceMgr&) = delete;
  zov_cResourceMgr& operator=(const zov_cResourceMgr&) = delete;

  // Virtual operations, in slot order.
  virtual ~zov_cResourceMgr();  // 0: the resources in the list are not touched
  // 1: the named resource, made on the first request, with one more holder.
  virtual zov_cResource* GetOrCreate(const char* name, const core_cParam* params) = 0;
  // 2: one holder less; at 0 the resource is unloaded, unlinked and deleted.
  // Returns the holders left (0 once deleted).
  virtual int32_t Release(zov_cResource* resource);
  // 3: Release of the named resource; 0 and nothing done when none has it.
  virtual int32_t ReleaseByName(const char* name);

  // The first resource with that name; "NULL" is never found.
  zov_cResource* Lookup(const char* name) const;
  void Add(zov_cResource* resource);
  static void AddRef(zov_cResource* resource) { resource->AddRef(); }
  const core_cString& GetName() const { return m_Name; }
  // Forgets the list (and the link word) without touching the resources.
  void Reset();
  zov_cResource* GetList() const { return m_List; }

 protected:
  // The get-or-create every manager follows, with R built from
  // (manager, name, params).
  template <class R>
  zov_cResource* GetOrCreateOf(const char* name, const core_cParam* params) {
    zov_cResource* resource = Lookup(name);
    if (!resource) {
      resource = new (std::nothrow) R(this, name, params);
      if (!resource) return nullptr;
      Add(resource);
    }
    AddRef(resource);
    return resource;
  }

  void* m_Link;  // kept for derived managers; never read here
  zov_cResource* m_List;  // newest first
  core_cString m_Name;    // folder part of the resources' paths
};
