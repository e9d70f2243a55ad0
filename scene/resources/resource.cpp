// Resources: holders, paths, and the manager's list by name.
#include "scene/resources/resource.h"

// Counts the holders of named resources and deletes a resource with its last one. A new resource
// starts at 0 references; the manager's get-or-create looks the name up, lists the resource if it
// is new and then counts a holder, which Release takes away again.
zov_cResource::zov_cResource(zov_cResourceMgr* manager, const char* name)
    : m_Name(name), m_References(0), m_Manager(manager) {}

zov_cResource::~zov_cResource() {}

void zov_cResource::Release() {
  if (m_Manager)
    m_Manager->Release(this);
  else
    DecRef();
}

core_cString zov_cResource::GetPath() const {
  if (!m_Manager || m_Manager->GetName().Length() == 0) return m_Name;
  core_cString path;
  path.Format("%s//%s", m_Manager->GetName().Text(), m_Name.Text());
  return path;
}

zov_cResourceMgr::zov_cResourceMgr() : zov_cResourceMgr("") {}

zov_cResourceMgr::zov_cResourceMgr(const char* name) : m_Link(nullptr), m_List(nullptr), m_Name(name) {}

zov_cResourceMgr::~zov_cResourceMgr() {}

// A count of 2 returns 1 and keeps the resource; the next release reaches 0 and deletes it,
// leaving the caller's pointer dead. Unload is virtual, so it must run before the delete.
int32_t zov_cResourceMgr::Release(zov_cResource* resource) {
  if (!resource) return 0;
  int32_t left = resource->DecRef();
  if (left != 0) return left;
  resource->Unload();
  core_cLink* head = m_List;
  resource->Unlink(&head);
  // Unlink may have moved the head, so it is written back.
  m_List = static_cast<zov_cResource*>(head);
  delete resource;
  return 0;
}

int32_t zov_cResourceMgr::ReleaseByName(const char* name) {
  zov_cResource* resource = Lookup(name);
  return resource ? Release(resource) : 0;
}

zov_cResource* zov_cResourceMgr::Lookup(const char* name) const {
  for (core_cLink* r = m_List; r; r = r->m_Next) {
    zov_cResource* resource = static_cast<zov_cResource*>(r);
    // As "NULL" is skipped, such a resource can be released by pointer but not by name.
    if (resource->GetName() == name && resource->GetName() != "NULL") return resource;
  }
  return nullptr;
}

void zov_cResourceMgr::Add(zov_cResource* resource) {
  core_cLink* head = m_List;
  resource->Link(&head, 0);
  m_List = static_cast<zov_cResource*>(head);
}

void zov_cResourceMgr::Reset() {
  m_List = nullptr;
  m_Link = nullptr;
}
