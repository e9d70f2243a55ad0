// The renderer's module state: one record the renderer's files share. Not
// for callers outside render/.
#pragma once
#include <cstdint>

#include "render/maths/render_maths.h"
#include "render/screen/screen_description.h"
#include "render/setup/render_setup.h"

// Where the tables lie in the block (laid out by vadurov_Init). Sizes in
// bytes as the table total counts them; the per-unit tables hold unitCount
// entries, and every per-unit access is bounded by that count.
struct vadurovTables {
  uint8_t* textures;         // n x 1180
  uint32_t* bufferLists;     // b x 4
  uint8_t* bufferDescs;      // b x 16
  uint32_t* meshLists;       // m x 4
  uint8_t* meshDescs;        // m x 16
  int32_t* boundRecord;      // u x 4: index of the bound record (not a pointer)
  int32_t* boundIndex;       // u x 4
  uint32_t* projectors;      // p x 4
  int32_t* texGenMode;       // u x 4
  int32_t* texEnvMode;       // u x 4
  float* texMatrices;        // u x 64, 16-byte aligned
  uint8_t* spare;            // the spare area, or null
  uint32_t spareSize;
};

// Enable-word bits of the switchable states.
enum : uint32_t {
  VADUROV_BIT_BLEND = 0x2,
  VADUROV_BIT_CULL = 0x4,
  VADUROV_BIT_FOG = 0x8,
  VADUROV_BIT_SCISSOR = 0x10,
  VADUROV_BIT_DEPTH_TEST = 0x20,
  VADUROV_BIT_DEPTH_WRITE = 0x40,
  VADUROV_BIT_ALPHA_TEST = 0x80,
  VADUROV_BIT_STATE8 = 0x100,
  VADUROV_BIT_STATE9 = 0x200,
  VADUROV_BIT_LIGHTING = 0x400,
  VADUROV_BIT_STATE13 = 0x800,
  VADUROV_BIT_STATE10 = 0x2000,
  VADUROV_BIT_STATE11 = 0x4000,
};

// Mode-word fields.
enum : uint32_t {
  VADUROV_MODE_ORIENTATION_MASK = 0x3,
  VADUROV_MODE_PATH_SHIFT = 2,  // bits 2-4
  VADUROV_MODE_PATH_MASK = 0x7u << 2,
  VADUROV_MODE_FRONT_FACE = 1u << 5,
  VADUROV_MODE_DEPTH_SHIFT = 6,  // bits 6-8
  VADUROV_MODE_DEPTH_MASK = 0x7u << 6,
  VADUROV_MODE_SRC_SHIFT = 9,  // bits 9-12
  VADUROV_MODE_SRC_MASK = 0xFu << 9,
  VADUROV_MODE_DST_SHIFT = 13,  // bits 13-16
  VADUROV_MODE_DST_MASK = 0xFu << 13,
  VADUROV_MODE_SMOOTH = 1u << 17,
};

struct vadurovModule {
  // Copies of the parameter record.
  uint32_t textureCount, unitCount, projectorCount, cachedVertexSize;
  uint32_t bufferCount, meshCount, depthCopyWidth, depthCopyHeight, memorySize;
  uint8_t* block;
  vadurovTables tables;

  // Life cycle.
  vadurov_Caps caps;
  int pathLevel;
  int softwareRenderer;
  int capsQueried;
  int buffersInUse, meshesInUse;
  int bufferCursor, meshCursor;  // next-fit cursors, -1 after start-up
  int primitiveOpen;
  int currentUnit;  // the texture unit last selected by binding
  uint32_t projectedFilter;

  // State cache.
  uint32_t enableWord;
  uint32_t modeWord;
  float clearColour[4];  // alpha, red, green, blue
  uint32_t clearPacked;  // 0xAARRGGBB
  double clearDepth;
  float ambient[4];  // alpha, red, green, blue
  uint32_t ambientPacked;
  float fogStart, fogEnd;
  float fogColour[4];  // alpha, red, green, blue
  int spareValue;

  // Screen.
  vadurov_PictureDesc screen, backBuffer, desktop;
  int windowWidth;
  float storedAspect;
  float aspect;
  int viewport[4];
  int tiles[5][2];  // across and down: full size, full size again, 1/2, 1/4, 1/8

  // Cameras.
  float modelView[16];
  float projection[16];
  float texGenMatrix[16];
  uint32_t frustumPlanes[4];
};

extern vadurovModule g_vadurov;

int vadurov_Orientation();
int vadurov_IsWindowed();
// Orientation 2 in full screen: the projection is turned a quarter turn.
int vadurov_QuarterTurned();
// Records the vertex path in the mode word and capability word B.
void vadurov_SetVertexPath(int path);
int vadurov_VertexPath();
// Sets the orientation in the mode word and capability word B.
void vadurov_SetOrientationBits(int orientation);
// Render states 14-16: a new orientation reopens the screen rotated.
void vadurov_SwitchOrientation(int orientation);
// Render states 17-22: the vertex path and what goes with it.
void vadurov_SwitchVertexPath(int state);
