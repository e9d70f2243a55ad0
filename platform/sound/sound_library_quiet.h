// The sound libraries' own messages. On a machine without a sound device
// the OpenAL library and the ALSA library under it print a dozen lines of
// their own while the game goes on silently as designed; the sound layer
// says it in one line instead. Main thread, before the OpenAL library is
// first used.
#pragma once

// OpenAL's log level to none (unless the user set ALSOFT_LOGLEVEL) and an
// ALSA error handler that prints nothing, set through the ALSA library
// loaded by name (nothing happens when it is absent). Once; later calls do
// nothing.
void vrSoundQuietLibraries();
