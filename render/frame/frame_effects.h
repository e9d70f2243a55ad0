// Frame begin and end with the full-screen effect pass, and the display's
// gamma ramp. Begin resets the per-frame counters, the texture units and the
// two main matrices; with effect mode 1 or 3 it first captures the image into
// the capture tile textures and clears the colour buffer to black. End runs
// the glow pass at mode 3. Mode 1 captures and clears whatever the tables
// hold; mode 3, asked for in the middle of a frame, runs (capture, clear and
// glow) only when the tile tables hold textures, so that without them the
// frame drawn so far is kept.
#pragma once
#include <cstdint>

enum {
  VADUROV_EFFECT_NONE = 0,
  VADUROV_EFFECT_CAPTURE = 1,
  VADUROV_EFFECT_SAVE_ONLY = 2,
  VADUROV_EFFECT_GLOW = 3,
  VADUROV_EFFECT_WORDS = 27,
  VADUROV_TILE_COLUMNS = 16,
  VADUROV_TILE_ROWS = 8,
  VADUROV_GAMMA_ENTRIES = 256,
};

// The tile tables of the pass, texture-record indexes (-1 empty).
enum {
  VADUROV_TILES_CAPTURE = 0,
  VADUROV_TILES_SOURCE = 1,
  VADUROV_TILES_RESULT = 2,
  VADUROV_TILES_HALF = 3,
  VADUROV_TILES_QUARTER = 4,
  VADUROV_TILES_EIGHTH = 5,
  VADUROV_TILES_SPARE = 6,
  VADUROV_TILE_TABLES = 7,
};

void vadurov_BeginFrame(int effectMode);
void vadurov_EndFrame();
int vadurov_GetEffectMode();
// The 27-word effect record (word 12 tint, 13 glow colour, 14-20 the tap
// weights, 21 the weight factor); null does nothing.
void vadurov_GetEffectParams(uint32_t* out);
void vadurov_SetEffectParams(const uint32_t* in);
// Slot (column, row) of a tile table; out of range reads -1 and writes nothing.
int vadurov_GetEffectTile(int table, int column, int row);
void vadurov_SetEffectTile(int table, int column, int row, int texture);
// 1 when any slot of the capture, source, result or eighth-size table holds a
// texture.
int vadurov_EffectTablesFilled();

// Builds the linear ramp times factor (entry i = i x factor x 255, held to
// 0..65535) and writes it to the display.
void vadurov_SetGamma(float factor);
void vadurov_GetGamma(float* out);
// The display's 3 x 256 ramp; null does nothing.
void vadurov_ReadGammaRamp(uint16_t* ramp);
void vadurov_WriteGammaRamp(const uint16_t* ramp);
// The working ramp last built (3 x 256 entries).
const uint16_t* vadurov_WorkingGammaRamp();
// Reads the display's ramp into the saved and working ramps (start-up); a
// ramp already saved and not yet restored is kept.
void vadurov_SaveGammaRamp();
// Writes the saved ramp back (shutdown and program end).
void vadurov_RestoreGammaRamp();
// The effect record's defaults.
void vadurov_SetDefaultEffectParams();
// Marks every tile slot empty (-1).
void vadurov_InitEffectTextureTables();
// Releases one reference of the texture in every filled tile slot and marks
// the slot empty, so that the pass never binds a released record. For the
// owner of the tile textures, before the renderer shuts down.
void vadurov_ReleaseEffectTextures();
