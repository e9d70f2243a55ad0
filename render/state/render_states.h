// The render-state cache. Every GL state change of the engine goes through
// these numbered operations; they keep the state in two words (the enable
// word and the mode word) so that GL hears of a change only when there is
// one, and a set of states can be saved and given back in one word. Callers
// pass small indexes, never GL enums.
//
// States: 1 scissor test, 2 the culling flag (culling stays off), 3 depth
// test, 4 depth writes, 5 blending, 6 fog, 7 alpha test, 8-11 and 13 flags
// read by the draw code, 12 lighting with colour material (path level 1 and
// above); 14-16 screen orientation 0-2 (reopens the screen); 17-22 vertex
// paths 1, 2, 3 (resident buffers), 3 or buffer objects, 4, and 0 for 19;
// 0 resets every state.
#pragma once
#include <cstdint>

enum {
  VADUROV_STATE_RESET = 0,
  VADUROV_STATE_SCISSOR = 1,
  VADUROV_STATE_CULL = 2,
  VADUROV_STATE_DEPTH_TEST = 3,
  VADUROV_STATE_DEPTH_WRITE = 4,
  VADUROV_STATE_BLEND = 5,
  VADUROV_STATE_FOG = 6,
  VADUROV_STATE_ALPHA_TEST = 7,
  VADUROV_STATE_LIGHTING = 12,
  VADUROV_STATE_FLAG13 = 13,
  VADUROV_STATE_ORIENTATION0 = 14,
  VADUROV_STATE_ORIENTATION1 = 15,
  VADUROV_STATE_ORIENTATION2 = 16,
  VADUROV_STATE_PATH_LISTS = 17,
  VADUROV_STATE_PATH_ARRAYS = 18,
  VADUROV_STATE_PATH_IMMEDIATE = 19,
  VADUROV_STATE_PATH_RESIDENT = 20,
  VADUROV_STATE_PATH_BUFFERS = 21,
  VADUROV_STATE_PATH_OBJECTS = 22,
  VADUROV_STATE_LAST = 22,
};

int vadurov_EnableState(int n);   // always 1
int vadurov_DisableState(int n);  // 1..13; others ignored; 1
int vadurov_IsStateEnabled(int n);  // the state's bit for 1..12, else 1
uint32_t vadurov_GetStateMask();
// States 1, 2, 5, 4, 3, 7, 8, 9, 10, 11, 6, 12 in that order, on or off by
// their bit in mask (13 untouched).
void vadurov_ApplyStateMask(uint32_t mask);
// Every state sent on and then off, so GL and the cache agree.
void vadurov_ResetStates();

uint32_t vadurov_GetModeWord();
// Orientation bits (no reopening), vertex path, depth function, shade model
// and blend factors from a saved word.
void vadurov_ApplyModeWord(uint32_t word);
void vadurov_SetShadeModel(int smooth);         // 0 flat, 1 smooth
void vadurov_SetDepthFunc(int index);           // 0..7: never, less, equal, lequal, greater, notequal, gequal, always
void vadurov_SetBlendFunc(int src, int dst);    // 0..8: one, src colour, dst colour, 1-dst colour, src alpha, 1-src alpha, dst alpha, 1-dst alpha, saturate
void vadurov_SetFrontFaceFlag(int flag);        // mode-word bit only

// Texture environment of a unit, modes 0..7: replace, modulate, modulate x2
// and x4 (combiner), add, add x2 and x4 (combiner), blend. Units at or
// beyond the per-unit tables' count are ignored.
void vadurov_SetTexEnv(int unit, int mode);
// The environment mode last set for a unit; -1 out of range.
int vadurov_GetTexEnv(int unit);

// Clear colour, alpha first; glClearColor(r, g, b, 0).
void vadurov_SetClearColor(float a, float r, float g, float b);
void vadurov_SetClearColorPacked(uint32_t argb);
uint32_t vadurov_GetClearColorPacked();  // bytes red, green, blue, alpha in memory: 0xAABBGGRR
void vadurov_SetClearDepth(double value);
double vadurov_GetClearDepth();
void vadurov_SetAmbient(float a, float r, float g, float b);
void vadurov_SetAmbientPacked(uint32_t argb);
uint32_t vadurov_GetAmbientPacked();
void vadurov_SetFog(float start, float end, float a, float r, float g, float b);
void vadurov_SetFogBytes(float start, float end, int a, int r, int g, int b);
uint32_t vadurov_GetFogColorPacked();
float vadurov_GetFogStart();
float vadurov_GetFogEnd();
int vadurov_SetSpareValue(int v);
