// Feeds arbitrary files to the speaker's WAV reader and encoder.
#include <cstddef>
#include <cstdint>

#include "wiimote/wiimote_speaker_sample.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WiimoteSample sample;
  if (wiimote_ParseSpeakerWav(data, size, sample) && sample.data.size() != (sample.samples + 1) / 2)
    __builtin_trap();  // the codes must match the count the speaker thread trusts
  return 0;
}
