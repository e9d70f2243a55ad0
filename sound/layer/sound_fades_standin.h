// Stand-in for the framework's sound-effect fades, until the scene
// framework's sound table and fades are built: the per-frame step runs the
// library's four updates, and a fade-out of all samples stops them at the
// next step.
#pragma once

// Once per frame: four library updates when the sound layer is started.
void core_SoundFadeUpdate();
// Stops every sample at the next step (the fade length is not kept yet).
void core_SoundFadeOutAll(int frames);

constexpr int kSoundUpdatesPerFrame = 4;
