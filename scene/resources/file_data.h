// File data: a file read whole into memory under its name (the animators'
// ".ani" and ".tex" files). A missing or empty file leaves it without bytes.
#pragma once
#include <cstdint>

#include "scene/resources/resource.h"

class core_cParam;

class zov_cFileData : public zov_cResource {
 public:
  // Reads the file named by the resource (GetPath); the parameters are not
  // read.
  zov_cFileData(zov_cResourceMgr* manager, const char* name, const core_cParam* params);
  ~zov_cFileData() override;
  // Frees the bytes.
  void Unload() override;

  // The bytes (null when none) and how many of them were read.
  const uint8_t* GetData() const { return m_Data; }
  uint32_t GetSize() const { return m_Size; }

 private:
  uint8_t* m_Data;
  uint32_t m_Size;
};
