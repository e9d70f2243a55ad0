// Fixed-function light setters, the four-word setter, and the locks through
// which code outside the renderer reads a texture record's or the screen's
// picture description.
#pragma once
#include <cstdint>

#include "render/screen/screen_description.h"

// What vadurov_LockTexture hands out: the record's 1060-byte description,
// then a reference to the record's name and its GL name. The name pointer
// itself is kept in a side array (vadurov_LockedTextureName), so this record
// keeps its size with 64-bit pointers.
struct vadurov_TextureLock {
  vadurov_PictureDesc desc;
  uint32_t nameRef;  // record index for vadurov_LockedTextureName
  uint32_t glName;
};
static_assert(sizeof(vadurov_TextureLock) == 1068, "lock record is 1068 bytes");

// glLightfv(GL_LIGHT0 + light, colour[parameter 0..3], (r, g, b, a)):
// diffuse, ambient, emission, specular. Parameter 0 also keeps (r, g, b, 1)
// as the diffuse copy.
void vadurov_SetLightColor(int light, int parameter, float a, float r, float g, float b);
// glLightf with spot exponent, spot cut-off, constant, linear, quadratic
// attenuation (parameter 0..4).
void vadurov_SetLightf(int light, int parameter, float value);
// Position (0, kept per light) or spot direction (1), in the modelview space.
void vadurov_SetLightVector(int light, int parameter, float x, float y, float z, float w);
void vadurov_EnableLight(int light, int on);
// Stores four words in order (nothing for null).
void vadurov_SetVec4(float* out, float a, float b, float c, float d);
// The kept position of a light (null outside 0..7 or before one was set)
// and the diffuse copy.
const float* vadurov_LightPosition(int light);
const float* vadurov_DiffuseCopy();

// Copies record n's description, its name reference and GL name to out and
// sets its locked flag. 1, or 0 for an index outside the table (or null out).
int vadurov_LockTexture(int n, vadurov_TextureLock* out);
// The name pointer the lock of record ref handed out (null if none).
const char* vadurov_LockedTextureName(uint32_t ref);
// Clears record n's locked flag.
void vadurov_UnlockTexture(int n);
// which 1: the screen description (its width the window width unless the
// orientation is 2); else the back-buffer description. Sets its locked flag.
int vadurov_LockScreen(int which, vadurov_PictureDesc* out);
// Clears the locked flag; with pixels, draws them back: which 1 the caller's
// w x h colour rectangle at (x, y) (4 bytes a pixel) through a display-sized
// image, else depth values of the whole display.
void vadurov_UnlockScreen(int which, const void* pixels, int x, int y, int w, int h);
