// The sound table's default port, over the sound layer and the library.
#pragma once
#include "scene/sound/sound_samples.h"

extern const core_SoundPort g_SoundLayerPort;
