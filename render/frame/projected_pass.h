// The projected-texture pass: the scene rendered from a light into a
// depth-copy texture, then projected back through eye-linear coordinate
// generation and compared in depth. One slot per projector of the parameter
// record; with no projectors every call returns at once.
#pragma once

void vadurov_ShadowBeginCapture();
void vadurov_ShadowEndCapture();
// Phase 0 captures the light's matrices into the slot; another phase projects
// the slot's texture on unit current + slot.
void vadurov_ShadowBind(int slot, int texture, int phase, float offsetFactor, float offsetUnits);
void vadurov_ShadowSetPlanes(int slot);
void vadurov_ShadowResetPlanes();
void vadurov_ShadowCompareOff();
// The slot's bound texture (65535 for none), or -1 out of range.
int vadurov_ShadowSlotTexture(int slot);
