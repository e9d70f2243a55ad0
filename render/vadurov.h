// The OpenGL renderer: start-up and capabilities, the render-state cache,
// cameras and maths, the screen set-up with the display state, the drawing
// front with recorded buffers and meshes, the draw routines, the buffer
// pools, and frame begin and end with the gamma ramp. One header for its
// callers; each part has its own below.
#pragma once
#include "render/camera/camera.h"
#include "render/draw/draw_routines.h"
#include "render/draw/tex_gen.h"
#include "render/draw/vector_ops.h"
#include "render/frame/frame_effects.h"
#include "render/frame/projected_pass.h"
#include "render/maths/render_maths.h"
#include "render/mesh/mesh.h"
#include "render/pools/pools.h"
#include "render/screen/screen.h"
#include "render/setup/render_setup.h"
#include "render/state/render_states.h"
#include "render/lights/lights.h"
#include "render/software/software_draw.h"
#include "render/texture/texture.h"
