// The texture index tables.
#include "platform/gl/gl_values.h"
#include "render/texture/texture_record.h"

// Lists GL wrap and filter values by index: wrap 1 clamps.
uint32_t g_vadurovWrapTable[2] = {VR_GL_REPEAT, VR_GL_CLAMP};
uint32_t g_vadurovFilterTable[2] = {VR_GL_NEAREST, VR_GL_LINEAR};
