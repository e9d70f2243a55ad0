// Speaker samples from memory: the WAV reader behind Wiimote::LoadSpeakerWav,
// open to tests and fuzzing.
#pragma once
#include <cstddef>
#include <cstdint>

#include "wiimote/wiimote.h"

// A RIFF WAVE image: mono 16-bit PCM (format 1, or extensible with PCM
// inside), block align 2, at a speaker rate within 100 Hz. Encodes the
// samples into `sample`; false (and `sample` untouched) for anything else.
bool wiimote_ParseSpeakerWav(const uint8_t* data, size_t size, WiimoteSample& sample);
