// The sound libraries' own messages. On a machine without a sound device
// the OpenAL library and the ALSA library under it print a dozen lines of
// their own while the game goes on silently as designed; the sound layer
// says it in one line instead.
#pragma once

// OpenAL's log level to none (unless the user set ALSOFT_LOGLEVEL). It
// changes the environment, which other threads may be reading: the program
// calls it before it starts any thread. Once; later calls do nothing.
void vrSoundQuietEnvironment();
// The environment as above (when not done yet), then an ALSA error handler
// that prints nothing, set through the ALSA library loaded by name (nothing
// happens when it is absent). On the thread that first uses the OpenAL
// library, before it does (the device may be opened on a worker), with no
// other thread using ALSA meanwhile. Once; later calls do nothing.
void vrSoundQuietLibraries();
