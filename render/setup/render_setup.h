// The renderer's life cycle: the size of its tables, their layout in the one
// block start-up gives it, its defaults, the capability record with the path
// level and the description line, and shutdown. All renderer state is
// module-level; its calls are plain functions.
#pragma once
#include <cstdint>

// The renderer parameter record, filled by start-up from the profile's
// "Rasteriser" settings. The renderer copies what it needs and keeps no
// pointer to it.
struct vadurovParams {
  uint32_t textureHandles;    // texture-record count ("MaxTextureHandles")
  uint32_t uvChannels;        // texture units the per-unit tables hold ("MaxUvChannels")
  uint32_t projectors;        // projected-texture slots (0)
  uint32_t cachedVertexSize;  // recorded only ("MaxCacheVerticeSize")
  uint32_t displayLists;      // vertex-buffer descriptors ("MaxDisplayList")
  uint32_t displayLists2D;    // mesh descriptors ("MaxDisplayList2D")
  uint32_t depthCopyWidth;    // initial depth-copy size (0)
  uint32_t depthCopyHeight;
  uint32_t memorySize;        // table total, plus the extra texture memory start-up adds
  void* memory;               // the block
};

enum {
  VADUROV_DESCRIPTION_SIZE = 256,
  VADUROV_DRAW_COUNTERS = 8,     // draw counters by primitive kind
  VADUROV_CAPS_UNFILLED = 8,     // the stretch nothing fills
};

// Capability word A bits.
enum : uint32_t {
  VADUROV_CAPS_A_ACCUM_FAST = 1u << 2,
  VADUROV_CAPS_A_WINDOWED_OK = 1u << 3,
  VADUROV_CAPS_A_LIGHTS_SHIFT = 4,  // bits 4-6
  VADUROV_CAPS_A_UNITS_SHIFT = 11,  // bits 11-13
  VADUROV_CAPS_A_PROJECTOR_DEPTH = 1u << 19,
  VADUROV_CAPS_A_SET = (1u << 0) | (1u << 1) | (1u << 3) | (1u << 7) | (1u << 17) | (0xFFu << 20) | (1u << 30),
  VADUROV_CAPS_A_CLEARED = (1u << 18) | (1u << 28) | (1u << 29),
};
// Capability word B bits.
enum : uint32_t {
  VADUROV_CAPS_B_SET = 0x7F,                  // bits 0-6
  VADUROV_CAPS_B_PALETTED = 3u << 10,         // texture-format probe
  VADUROV_CAPS_B_COMPRESSED_PALETTED = 3u << 12,
  VADUROV_CAPS_B_BIT15 = 1u << 15,
  VADUROV_CAPS_B_BIT16 = 1u << 16,
  VADUROV_CAPS_B_DXT = 1u << 17,
  VADUROV_CAPS_B_PATH_SHIFT = 19,             // bits 19-21: vertex path
  VADUROV_CAPS_B_ORIENTATION_SHIFT = 22,      // bits 22-23: screen orientation
  VADUROV_CAPS_B_CLEARED = 3u << 24,
};

// The capability record. An in-memory record (copied out whole), so the
// block address is kept pointer-wide.
struct vadurov_Caps {
  char description[VADUROV_DESCRIPTION_SIZE];
  uint32_t textureCount;
  uint32_t cachedVertexSize;
  uint32_t bufferCount;
  uint32_t meshCount;
  uint32_t memorySize;  // the table total without the projector table after start-up
  void* memory;
  uint32_t unitCount;   // units of the per-unit tables
  uint32_t minTextureWidth, minTextureHeight;
  uint32_t maxTextureWidth, maxTextureHeight;
  uint32_t spare64a, spare0, spare64b;  // 64, 0, 64: read by nothing
  uint32_t max3DWidth, max3DHeight, max3DDepth;
  uint32_t stencilBits;
  uint32_t unfilled[VADUROV_CAPS_UNFILLED];
  uint32_t vertexPoolBytes;
  uint32_t wordA;
  uint32_t wordB;
  // Per-frame statistics (cleared at frame begin).
  uint32_t drawCounters[VADUROV_DRAW_COUNTERS];
  uint32_t bindsThisFrame;
  uint32_t highestUnitPlus1;
  // Texture counters.
  uint32_t texturesInUse;
  uint32_t textureBytes;
  uint32_t compactionCounter;
};

// Writes the table total 1180n + 20b + 20m + 80u + 4p + 16 into
// params->memorySize and returns 1; 0 for null.
int vadurov_GetMemorySize(vadurovParams* params);
// Loads the GL library, lays the tables out in params->memory, sets the
// defaults and queries the capabilities (which finds no context before a
// screen is set). 0 for null, else 1. May run again over a new block.
int vadurov_Init(vadurovParams* params);
// Releases textures and buffers, forgets the block, unloads the library and
// puts the display's gamma back.
void vrRenderShutdown();
// Copies the capability record to out (nothing for null).
void vrRenderGetCaps(vadurov_Caps* out);
// The capability query: needs a current GL context to go past the defaults.
void vadurov_QueryCaps();
// Times an accumulation pass against a frame-buffer copy: 1 when the pass
// takes at most twice the copy's time.
int vadurov_TestAccumSpeed();
// Putting the accumulation test off. On a software renderer the test's first
// frame-buffer copy costs about as much as opening the window, and nothing
// on the way to the first frame reads its bit. While put off (defer 1), a
// query that finds a context leaves VADUROV_CAPS_A_ACCUM_FAST as it was and
// marks the test pending; the rest of the query is unchanged. Off by default.
void vadurov_DeferAccumTest(int defer);
// 1 while a query has left the test pending.
int vadurov_AccumTestPending();
// Runs a pending test on the current window as the query would have, on
// unit 0 and without scissor, and sets or clears VADUROV_CAPS_A_ACCUM_FAST.
// What the test changes (enables, texture binding and unit, read buffer,
// accumulation clear value, unpack alignment) is put back and the GL errors
// it raised are read off; the test clears the back buffer's colour, so call
// it between a present and the next frame's drawing. Ends the putting off:
// later queries test at once.
// 1 when a test ran; 0 when none was pending or the context has gone.
int vadurov_RunPendingAccumTest();
// glReadBuffer(GL_BACK), then glAccum with op 0..4 = GL_ACCUM, GL_LOAD,
// GL_ADD, GL_MULT, GL_RETURN (other ops are ignored).
void vadurov_Accum(int op, float value);
// Closes an open primitive of the immediate interface.
void vadurov_EndOpenPrimitive();

// Module words of the life cycle, for the rest of the renderer and tests.
int vadurov_GetPathLevel();           // 0..4
int vadurov_IsSoftwareRenderer();     // 1 when the renderer string names one
int vadurov_CapsQueried();            // 1 once a query found a context
const vadurov_Caps* vadurov_CapsRecord();
