// The file-data manager's get-or-create. Each other concrete manager's
// get-or-create sits beside the resource class it builds (textures, models,
// frame sets).
#include "scene/resources/resource_managers.h"

#include "scene/resources/file_data.h"

zov_cResource* zov_cFileDataMgr::GetOrCreate(const char* name, const core_cParam* params) {
  return GetOrCreateOf<zov_cFileData>(name, params);
}
