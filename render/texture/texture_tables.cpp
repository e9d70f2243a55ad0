// The texture index tables, and the texture-table calls that stay empty until
// the texture manager and the texture upload land.
#include "platform/gl/gl_values.h"
#include "render/texture/texture_record.h"

uint32_t g_vadurovWrapTable[2] = {VR_GL_REPEAT, VR_GL_CLAMP};
uint32_t g_vadurovFilterTable[2] = {VR_GL_NEAREST, VR_GL_LINEAR};

void vadurov_ClearTextures() {}
void vadurov_ProbeTextureFormats(uint32_t*) {}
void vadurov_ReuploadKeptTextures() {}
void vadurov_ReleaseAllTextures() {}
