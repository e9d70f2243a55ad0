// File data: size by name, then one read of the whole file.
#include "scene/resources/file_data.h"

#include <new>

#include "core/files/framework_files.h"

zov_cFileData::zov_cFileData(zov_cResourceMgr* manager, const char* name, const core_cParam*)
    : zov_cResource(manager, name), m_Data(nullptr), m_Size(0) {
  core_cString path = GetPath();
  uint32_t size = core_FileSize(path.Text());
  if (size == 0) return;
  int file = core_FileOpen(path.Text(), 0);
  if (!file) return;
  m_Data = new (std::nothrow) uint8_t[size];
  // A short read keeps the bytes as read.
  if (m_Data) m_Size = core_FileRead(file, m_Data, size);
  core_FileClose(file);
}

zov_cFileData::~zov_cFileData() { Unload(); }

void zov_cFileData::Unload() {
  delete[] m_Data;
  m_Data = nullptr;
  m_Size = 0;
}
