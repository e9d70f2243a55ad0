// The picture a window shows before GL first draws into it
// (glfwOpenWindowBackdrop): its part stretched over the window's pixels.
#pragma once
#include <cstdint>

#include "platform/window/glfw.h"

// Fills out (width * height words 0xAARRGGBB, top row first) with the part
// of the backdrop its s0..s1 and t0..t1 give, stretched over the whole of
// out: each pixel is the texel under the pixel's centre, as a texture with
// nearest filtering drawn over the window gives it, and coordinates past
// the picture's edges take its edge texels. Nothing for a null out, a size
// below 1, or a backdrop without pixels.
void win_ScaleBackdrop(const GLFWbackdrop& backdrop, uint32_t* out, int width, int height);
// The same for rows first..first + rows - 1 of the width x height stretch
// alone, into out (rows * width words): a large window's backdrop is made a
// strip at a time.
void win_ScaleBackdropRows(const GLFWbackdrop& backdrop, uint32_t* out, int width, int height, int first, int rows);
