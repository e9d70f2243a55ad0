// Start-up, shutdown and the capability record's copy.
#include <cstring>

#include "platform/gl/gl_loader.h"
#include "platform/gl/gl_values.h"
#include "render/draw/draw_tables.h"
#include "render/frame/frame_effects.h"
#include "render/mesh/mesh_internal.h"
#include "render/render_internal.h"
#include "render/setup/accum_internal.h"
#include "render/setup/memory_layout.h"
#include "render/texture/texture_record.h"

// Holds the one state record that the whole renderer shares and takes it through start-up and
// shutdown. Start-up copies the parameter fields into it, lays the tables out in the caller's
// block, writes the defaults and ends with the capability query. Shutdown runs the other way: GL
// resources go first, then the block, then the library. The small accessors at the end read the
// same record.
vadurovModule g_vadurov;

namespace {
// Per-unit tables: nothing bound, generation mode 0, identity matrices.
void ClearUnitTables() {
  const vadurovTables& t = g_vadurov.tables;
  // The layout leaves this pointer null when there is no block, and the unit tables are all laid
  // out together, so one test covers the four of them.
  if (!t.boundRecord) return;
  for (uint32_t u = 0; u < g_vadurov.unitCount; ++u) {
    t.boundRecord[u] = -1;
    t.boundIndex[u] = VADUROV_UNIT_UNBOUND;
    t.texGenMode[u] = 0;
    // A matrix is 16 floats, so unit 2 starts at float 32, which is byte 128 of the 64 bytes per
    // unit that the layout reserves.
    vadurov_MatrixIdentity(t.texMatrices + 16 * u);
  }
}
}  // namespace

int vadurov_GetMemorySize(vadurovParams* params) {
  if (!params) return 0;
  // Overwrites the field, so any extra texture memory has to be added after this call.
  params->memorySize = vadurov_TableTotal(params);
  return 1;
}

int vadurov_Init(vadurovParams* params) {
  if (!params) return 0;
  vadurovModule& r = g_vadurov;
  vrLoadGLLibrary(VR_GL_SYSTEM_LIBRARY);
  vadurov_SaveGammaRamp();
  vadurov_SetGamma(1.0f);

  // Must come before the orientation and vertex path setters below, because both write their bits
  // into capability word B.
  std::memset(&r.caps, 0, sizeof r.caps);
  r.caps.textureCount = params->textureHandles;
  r.caps.cachedVertexSize = params->cachedVertexSize;
  r.caps.bufferCount = params->displayLists;
  r.caps.meshCount = params->displayLists2D;
  r.caps.memorySize = params->memorySize;
  r.caps.memory = params->memory;
  r.caps.unitCount = params->uvChannels;

  r.buffersInUse = r.meshesInUse = 0;
  r.bufferCursor = r.meshCursor = -1;
  r.textureCount = params->textureHandles;
  r.unitCount = params->uvChannels;
  r.projectorCount = params->projectors;
  r.cachedVertexSize = params->cachedVertexSize;
  r.bufferCount = params->displayLists;
  r.meshCount = params->displayLists2D;
  r.depthCopyWidth = params->depthCopyWidth;
  r.depthCopyHeight = params->depthCopyHeight;
  r.memorySize = params->memorySize;
  r.block = static_cast<uint8_t*>(params->memory);
  vadurov_ResetVertexPools();
  vadurov_ResetImmediateState();

  vadurov_LayOutTables(params, &r.tables);

  std::memset(&r.screen, 0, sizeof r.screen);
  r.screen.width = 4096;
  r.screen.height = 2048;
  std::memset(&r.backBuffer, 0, sizeof r.backBuffer);
  std::memset(&r.desktop, 0, sizeof r.desktop);
  std::memset(r.clearColour, 0, sizeof r.clearColour);
  r.clearPacked = 0;
  r.clearDepth = 0.0;

  r.enableWord = 0;
  r.modeWord = 0;
  r.primitiveOpen = 0;
  r.currentUnit = 0;

  r.caps.minTextureWidth = r.caps.minTextureHeight = 32;
  r.caps.maxTextureWidth = r.caps.maxTextureHeight = 1024;
  r.caps.spare64a = 64;
  r.caps.spare0 = 0;
  r.caps.spare64b = 64;
  r.caps.max3DWidth = r.caps.max3DHeight = r.caps.max3DDepth = 64;

  vadurov_SetOrientationBits(0);
  r.storedAspect = 0.75f;
  r.aspect = 0.75f;
  vadurov_SetVertexPath(3);
  r.projectedFilter = VR_GL_LINEAR;

  // Without a block the table pointers are null, so the steps that fill them are left out while
  // the rest of start-up still runs.
  if (r.block) {
    vadurov_FillVertexStrides();
    vadurov_ClearTextures();
    ClearUnitTables();
    vadurov_ClearDescriptors();
  }

  // Replaces the block size stored above. With 1 texture, 2 units, 3 projectors and no lists the
  // total is 1180 + 160 + 12 + 16 = 1368, and 1356 is recorded.
  r.caps.memorySize = vadurov_TableTotal(params) - 4 * params->projectors;
  r.capsQueried = 0;
  vadurov_DropPendingAccumTest();
  vadurov_QueryCaps();
  vadurov_SetDefaultEffectParams();
  vadurov_InitEffectTextureTables();
  return 1;
}

void vrRenderShutdown() {
  vadurov_DropPendingAccumTest();
  // Textures and buffers are released while the tables and the GL library are still there; the
  // lines below take both away.
  vadurov_ReleaseAllTextures();
  vadurov_FreeVertexBuffers();
  g_vadurov.block = nullptr;
  std::memset(&g_vadurov.tables, 0, sizeof g_vadurov.tables);
  g_vadurov.caps.memory = nullptr;
  vrUnloadGLLibrary();
  vadurov_RestoreGammaRamp();
}

void vrRenderGetCaps(vadurov_Caps* out) {
  if (out) *out = g_vadurov.caps;
}

void vadurov_EndOpenPrimitive() {
  if (!g_vadurov.primitiveOpen) return;
  g_vadurov.primitiveOpen = 0;
  vrGL.glEnd();
  vadurov_PopBeginMatrix();
}

int vadurov_GetPathLevel() { return g_vadurov.pathLevel; }
int vadurov_IsSoftwareRenderer() { return g_vadurov.softwareRenderer; }
int vadurov_CapsQueried() { return g_vadurov.capsQueried; }
// Hands out the live record, so its values change under the caller; vrRenderGetCaps gives a
// snapshot instead.
const vadurov_Caps* vadurov_CapsRecord() { return &g_vadurov.caps; }
