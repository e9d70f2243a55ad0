// The frame code's own state: the effect mode, the effect record and the
// tile tables of the full-screen pass. Not for callers outside render/.
#pragma once
#include <cstdint>

#include "render/frame/frame_effects.h"

struct vadurovFrame {
  int mode;
  uint32_t params[VADUROV_EFFECT_WORDS];  // word k at index k - 1
  int tiles[VADUROV_TILE_TABLES][VADUROV_TILE_COLUMNS][VADUROV_TILE_ROWS];
};
extern vadurovFrame g_vadurovFrame;

// Copies each tile of the viewport at size slot (0 full, 2 half, 3 quarter,
// 4 eighth) into the table's textures; empty slots copy nothing.
void vadurov_CopyTiles(int table, int sizeSlot);
// The clear colour kept across a pass and put back unchanged.
struct vadurovKeptClear {
  float colour[4];
  uint32_t packed;
};
vadurovKeptClear vadurov_KeepClearColour();
void vadurov_RestoreClearColour(const vadurovKeptClear& kept);
void vadurov_GlowPass();
void vadurov_GlowTapsFull();
void vadurov_GlowTapsHalf();
void vadurov_GlowTapsQuarter();
void vadurov_GlowTapsWhite();
