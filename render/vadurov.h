// The OpenGL renderer: start-up and capabilities, the render-state cache,
// cameras and maths, and the screen set-up with the display state. One
// header for its callers; each part has its own below.
#pragma once
#include "render/camera/camera.h"
#include "render/maths/render_maths.h"
#include "render/screen/screen.h"
#include "render/setup/render_setup.h"
#include "render/state/render_states.h"
