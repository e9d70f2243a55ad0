// Drawing straight into pixel buffers in client memory, without GL: buffer
// fill, rectangles, lines, circles and discs over 32-bit pixels, a clipped
// 8-bit plot and an 8-bit 3D flood fill. The texture upload uses the fill
// and the disc to cut round alpha masks.
//
// 32-bit buffers are addressed as y x pitch + x (pitch in pixels). Only the
// plot and the flood fill clip: for the others the caller keeps every touched
// pixel inside the buffer. Raster operations: VR_ROP_SET, VR_ROP_AND,
// VR_ROP_OR, VR_ROP_XOR; any other value writes nothing.
#pragma once
#include <cstdint>

enum { VR_ROP_SET = 0, VR_ROP_AND = 1, VR_ROP_OR = 2, VR_ROP_XOR = 3 };

// Applies op with value to all width x height pixels.
void vrFillBuffer(uint32_t value, uint32_t* buffer, int width, int height, int op);
// Applies op to every pixel with x0 <= x <= x1 and y0 <= y <= y1 (corners in
// any order, both ends included).
void vrFillRect(int x0, int y0, int x1, int y1, uint32_t value, uint32_t* buffer, int pitch, int spare, int op);
// Bresenham line: the first pixel is set to value whatever op, then op is
// applied to the dx or dy pixels that follow, the end point included.
void vrDrawLine(int x0, int y0, int x1, int y1, uint32_t value, uint32_t* buffer, int pitch, int spare, int op);
// Circle outline of radius r around (cx, cy); horizontal offsets use pitchX,
// vertical ones pitchY (the filled form passes one pitch twice).
void vrDrawCircle(int cx, int cy, int r, uint32_t value, uint32_t* buffer, int pitchX, int pitchY, int op);
// Filled disc of radius r around (cx, cy). Points on the axes and diagonals
// are written more than once (with XOR they may toggle back).
void vrDrawCircleFilled(int cx, int cy, int r, uint32_t value, uint32_t* buffer, int pitch, int spare, int op);
// bits 8 and (x, y) inside width x height: stores the byte value at
// y x width + x. Otherwise nothing.
void vrPlotClipped(uint32_t value, int x, int y, int spare, uint8_t* buffer, int width, int height, int bits);
// bits 8: fills the 8-bit volume (z x width x height + y x width + x) from
// the seed (x, y, z) in the eight octant directions, stopping at non-zero
// voxels other than the seed and those this fill wrote. A fill value of 0 is
// refused. Uses a work list, not recursion. Returns the voxels written.
long vrFloodFill3D(uint32_t value, int x, int y, int z, uint8_t* volume, int width, int height, int depth, int bits);
