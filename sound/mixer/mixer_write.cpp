// Writing output: player ticks, passes over the tick buffer, conversion.
#include <cstring>

#include "sound/mikmod_internal.h"
#include "sound/mixer/mixer_internal.h"
#include "sound/sample_flags.h"

namespace {

constexpr int kShift16 = 9;   // tick entry to 16-bit output
constexpr int kShift8 = 17;   // tick entry to 8-bit output

int Clamp(int32_t v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Starts the kicked voices and adds every active one to the tick buffer
// (with tick null, moves them on without mixing).
void StartVoices(int32_t* tick, int frames) {
  const bool stereo = (g_Mixer.mode & DMODE_STEREO) != 0;
  for (int t = 0; t < g_Mixer.voiceCount; ++t) {
    VINFO* v = &g_Mixer.voices[t];
    if (v->kick) {
      v->current = static_cast<int64_t>(v->start) * kMixerOne;
      v->kick = 0;
      v->active = 1;
    }
    if (!v->frequency) v->active = 0;
    if (!v->active) continue;
    v->increment = (static_cast<int64_t>(v->frequency) * kMixerOne) / md_mixfreq;
    if (v->flags & SF_REVERSE) v->increment = -v->increment;
    v->oldLeft = v->left;
    v->oldRight = v->right;
    if (!stereo) {
      v->left = v->volume;
    } else if (v->panning == PAN_SURROUND) {
      v->left = v->right = v->volume / 2;
    } else {
      v->left = ((255 - v->panning) * v->volume) >> 8;
      v->right = (v->panning * v->volume) >> 8;
    }
    VC1_AddChannel(v, tick, frames);
  }
}

SBYTE* Convert(SBYTE* out, int entries) {
  const int32_t* in = g_Mixer.tick;
  if (g_Mixer.mode & DMODE_16BITS) {
    for (int i = 0; i < entries; ++i) {
      int16_t s = static_cast<int16_t>(Clamp(in[i] >> kShift16, -32768, 32767));
      std::memcpy(out, &s, sizeof(s));
      out += sizeof(s);
    }
  } else {
    for (int i = 0; i < entries; ++i) *out++ = static_cast<SBYTE>(Clamp(in[i] >> kShift8, -128, 127) + 128);
  }
  return out;
}

SBYTE* MixFrames(SBYTE* out, int frames) {
  // Quiet: no tick buffer, so no pass limit; the voices move on as the
  // passes would move them.
  if (g_Mixer.quiet) {
    StartVoices(nullptr, frames);
    return out;
  }
  const int channels = (g_Mixer.mode & DMODE_STEREO) ? 2 : 1;
  while (frames > 0) {
    int pass = frames < g_Mixer.framesPerPass ? frames : g_Mixer.framesPerPass;
    std::memset(g_Mixer.tick, 0, sizeof(int32_t) * pass * channels);
    StartVoices(g_Mixer.tick, pass);
    if (md_reverb) {
      if (md_reverb > kMixerMaxReverb) md_reverb = kMixerMaxReverb;
      Mixer_Reverb(g_Mixer.tick, pass, channels == 2, md_reverb);
    }
    out = Convert(out, pass * channels);
    frames -= pass;
  }
  return out;
}

}  // namespace

// Mixes frames of output, calling the module player at each tick.
void VC1_WriteSamples(SBYTE* out, ULONG frames) {
  while (frames) {
    if (g_Mixer.tickLeft == 0) {
      if ((g_Mixer.mode & DMODE_SOFT_MUSIC) && md_player) md_player();
      uint32_t bpm = md_bpm ? md_bpm : 125;
      g_Mixer.tickLeft = static_cast<uint32_t>((static_cast<uint64_t>(md_mixfreq) * 125) / (bpm * 50));
      if (g_Mixer.tickLeft == 0) g_Mixer.tickLeft = 1;
    }
    ULONG n = g_Mixer.tickLeft < frames ? g_Mixer.tickLeft : frames;
    g_Mixer.tickLeft -= n;
    frames -= n;
    out = MixFrames(out, static_cast<int>(n));
  }
}

extern "C" {

ULONG VC1_SilenceBytes(SBYTE* buffer, ULONG bytes) {
  std::memset(buffer, (g_Mixer.mode & DMODE_16BITS) ? 0 : 0x80, bytes);
  return bytes;
}

ULONG VC1_WriteBytes(SBYTE* buffer, ULONG bytes) {
  if (!g_Mixer.voiceCount || !g_Mixer.voices || !g_Mixer.tick || !md_mixfreq || !g_Mixer.framesPerPass)
    return VC1_SilenceBytes(buffer, bytes);
  ULONG frames = bytes / static_cast<ULONG>(Mixer_FrameBytes());
  VC1_WriteSamples(buffer, frames);
  if (vc_callback && !g_Mixer.quiet) vc_callback(reinterpret_cast<unsigned char*>(buffer), frames);
  return frames * static_cast<ULONG>(Mixer_FrameBytes());
}

}  // extern "C"
