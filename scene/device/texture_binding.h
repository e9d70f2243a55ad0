// The renderer's texture binding, wherever the renderer keeps it: the
// texture manager's header once it is there, its stand-in until then.
#pragma once
#if __has_include("render/texture/texture.h")
#include "render/texture/texture.h"
#else
#include "render/mesh/texture_binding_standin.h"
#endif
