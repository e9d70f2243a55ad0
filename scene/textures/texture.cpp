// Texture keywords into codes.
#include "scene/textures/texture.h"

#include "core/params/param.h"
#include "scene/resources/keyword_table.h"

// Stores a code for each parameter whose key the table places among the four fields; a repeated
// key keeps its last value, and null parameters leave zeros.
zov_cTexture::zov_cTexture(zov_cResourceMgr* manager, const char* name, const core_cParam* params)
    : zov_cResource(manager, name), m_Codes{0, 0, 0, 0} {
  if (!params) return;
  for (const core_cParamEntry* e = params->First(); e; e = e->Next()) {
    int32_t field = g_TextureKeywords.Lookup(e->Name());
    if (field >= ZOV_TEX_TYPE && field <= ZOV_TEX_INTENSITY) m_Codes[field] = g_TextureKeywords.Lookup(e->Value());
  }
}
