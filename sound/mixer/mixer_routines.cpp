// The twelve mixing routines, {mono, stereo, surround} x {plain,
// interpolating} x {32-bit, 64-bit positions}, and the channel walk that
// picks them.
#include "sound/mikmod_internal.h"
#include "sound/mixer/mixer_internal.h"
#include "sound/sample_flags.h"

namespace {

// Moves one voice through its sample and adds it to the tick buffer. The walk cuts the requested
// frames into runs that stop at a loop point, the sample's end or the capacity of the decode
// scratch. Each run goes to one routine, picked by output kind, interpolation and whether its
// positions fit 32 bits. Position, direction, step and ramp count live in the voice, so the next
// call resumes where this one stopped.
enum MixKind { kMono = 0, kStereo = 1, kSurround = 2 };

// Where a routine reads sample n: data[n - first] (first is 0 for PCM; for a
// compressed sample, the first sample of the span decoded into the scratch).
struct Source {
  const int16_t* data;
  int64_t first;
  // Interpolation also asks for n + 1, so the data must hold one sample past the last position
  // played.
  int32_t at(int64_t n) const { return data[n - first]; }
};

// A ramp moves the factors from their old values to the new ones over
// kMixerRampFrames frames.
inline int Ramped(int factor, int old, int ramp) {
  // With factor 100 and old 20, ramp 64 gives 20, ramp 32 gives 60 and ramp 0 gives 100.
  return (factor * kMixerRampFrames + (old - factor) * ramp) / kMixerRampFrames;
}

template <int Kind, bool Interp, typename Pos>
int64_t Mix(const Source& src, int32_t* dest, int64_t start, int64_t step, int frames, VINFO* v) {
  Pos index = static_cast<Pos>(start);
  const Pos inc = static_cast<Pos>(step);
  for (int f = 0; f < frames; ++f) {
    // The low 11 bits are the fraction: position 5120 is sample 2 plus 1024/2048.
    int64_t n = static_cast<int64_t>(index) >> kMixerPositionBits;
    int32_t s = src.at(n);
    // Halfway between 100 and 200 this gives 150. The product stays below 2^27, so 32 bits are
    // enough.
    if (Interp) s += (src.at(n + 1) - s) * static_cast<int32_t>(index & (kMixerOne - 1)) / static_cast<int32_t>(kMixerOne);
    index += inc;
    int left = v->left;
    int right = v->right;
    // Only the interpolating routines ramp; the plain ones use the new factors at once. The count
    // is kept in the voice, so a ramp can span several runs.
    if (Interp && v->ramp > 0) {
      left = Ramped(v->left, v->oldLeft, v->ramp);
      right = Ramped(v->right, v->oldRight, v->ramp);
      --v->ramp;
    }
    // Surround sends the same signal to both sides with opposite signs, scaled by the larger
    // factor.
    if (Kind == kMono) {
      *dest++ += left * s;
    } else if (Kind == kStereo) {
      *dest++ += left * s;
      *dest++ += right * s;
    } else if (left >= right) {
      *dest++ += left * s;
      *dest++ -= left * s;
    } else {
      *dest++ -= right * s;
      *dest++ += right * s;
    }
  }
  return static_cast<int64_t>(index);
}

using Routine = int64_t (*)(const Source&, int32_t*, int64_t, int64_t, int, VINFO*);

// [kind][interpolating][64-bit positions]
constexpr Routine kRoutines[3][2][2] = {
    {{Mix<kMono, false, int32_t>, Mix<kMono, false, int64_t>}, {Mix<kMono, true, int32_t>, Mix<kMono, true, int64_t>}},
    {{Mix<kStereo, false, int32_t>, Mix<kStereo, false, int64_t>},
     {Mix<kStereo, true, int32_t>, Mix<kStereo, true, int64_t>}},
    {{Mix<kSurround, false, int32_t>, Mix<kSurround, false, int64_t>},
     {Mix<kSurround, true, int32_t>, Mix<kSurround, true, int64_t>}}};

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

}  // namespace

void VC1_AddChannel(VINFO* v, int32_t* out, int frames) {
  const void* data = Mixer_SampleData(v->handle);
  // The handle may have been unloaded while the voice was playing; the voice then ends.
  if (!data) {
    v->active = 0;
    v->current = 0;
    return;
  }
  // The channel count follows the mode copied at Init, while interpolation and surround follow the
  // current md_mode.
  const bool stereo = (g_Mixer.mode & DMODE_STEREO) != 0;
  // The last position inside the final sample: size 3 gives 6143, which still shifts down to
  // sample 2.
  const int64_t endIndex = v->size ? static_cast<int64_t>(v->size) * kMixerOne - 1 : 0;
  const int64_t loopEndIndex = v->loopEnd ? static_cast<int64_t>(v->loopEnd) * kMixerOne - 1 : 0;
  const int64_t loopStartIndex = static_cast<int64_t>(v->loopStart) * kMixerOne;
  const bool interp = (md_mode & DMODE_INTERP) != 0;
  const bool compressed = (v->flags & SF_ADPCM) != 0;
  int16_t scratch[kMixerDecodeScratch];

  while (frames > 0) {
    const bool looping = (v->flags & SF_LOOP) != 0;
    if (v->flags & SF_REVERSE) {
      if (looping && v->current < loopStartIndex) {
        if (v->flags & SF_BIDI) {
          // Reflects the overshoot: with the loop start at 20480, position 20000 becomes 20960.
          // Flag and step sign change together, as the run length below needs both to agree.
          v->current = 2 * loopStartIndex - v->current;
          v->flags &= ~SF_REVERSE;
          v->increment = -v->increment;
        } else {
          v->current = loopEndIndex - (loopStartIndex - v->current);
        }
      } else if (!looping && v->current < 0) {
        v->active = 0;
        v->current = 0;
        break;
      }
    } else if (looping && v->current >= loopEndIndex) {
      if (v->flags & SF_BIDI) {
        v->flags |= SF_REVERSE;
        v->increment = -v->increment;
        v->current = 2 * loopEndIndex - v->current;
      } else {
        // Carries the overshoot into the next round instead of restarting exactly at the loop
        // start, which keeps the loop's timing even.
        v->current = loopStartIndex + (v->current - loopEndIndex);
      }
    } else if (!looping && v->current >= endIndex) {
      v->active = 0;
      v->current = 0;
      break;
    }
    // A loop shorter than one step can bounce the position out of the
    // sample: the voice stops rather than read outside its data.
    if (v->current < 0 || v->current > endIndex) {
      v->active = 0;
      v->current = 0;
      break;
    }

    const bool reverse = (v->flags & SF_REVERSE) != 0;
    // The boundary ahead in the direction of play; a loop's own bounds replace the sample's.
    int64_t limit = reverse ? (looping ? loopStartIndex : 0) : (looping ? loopEndIndex : endIndex);
    int64_t done = 0;
    if (limit != v->current && v->increment != 0) {
      // Counts the frames up to the first position past the limit: from 0 to 6143 in steps of 2048
      // gives 3, for samples 0, 1 and 2. The next turn of the loop then handles the crossing.
      done = (limit - v->current) / v->increment + 1;
      if (done > frames) done = frames;
      if (done < 0) done = 0;
    }
    // A zero step would never use up the frames, so the voice ends here instead of looping
    // forever.
    if (done == 0) {
      v->active = 0;
      break;
    }
    if (compressed) {
      // Decode in pieces that fit the scratch: the span read (one more when
      // the fractions straddle) plus one sample for interpolation.
      int64_t fit = (static_cast<int64_t>(kMixerDecodeScratch - 3) * kMixerOne) / Abs64(v->increment) + 1;
      // At a step of 2048 the fit is 1022 frames, which read at most 1023 samples of the 1024 in
      // the scratch.
      if (done > fit) done = fit;
    }
    const int64_t endPos = v->current + done * v->increment;

    // A silent voice skips decoding and mixing but still moves on, so it is in the right place
    // when its volume returns.
    if (v->volume && out) {
      Source src{static_cast<const int16_t*>(data), 0};
      if (compressed) {
        int64_t a = v->current >> kMixerPositionBits;
        int64_t b = (v->current + (done - 1) * v->increment) >> kMixerPositionBits;
        // In reverse the run starts at its highest sample, so the span is taken from the lower
        // end; the 2 covers the last sample and its neighbour.
        int64_t first = a < b ? a : b;
        int64_t count = (a < b ? b : a) - first + 2;
        Mixer_DecodeSpan(static_cast<const uint8_t*>(data), v->size, first, static_cast<int>(count), scratch);
        src = Source{scratch, first};
      }
      int kind = !stereo ? kMono : ((v->panning == PAN_SURROUND && (md_mode & DMODE_SURROUND)) ? kSurround : kStereo);
      constexpr int64_t kNarrow = 0x7FFFFFFF;
      // 32-bit positions reach about 1,048,575 samples. The end position is tested too, because
      // the index steps once past the last frame mixed.
      bool wide = !(v->current < kNarrow && endPos < kNarrow && endPos > -kNarrow && Abs64(v->increment) < kNarrow);
      v->current = kRoutines[kind][interp ? 1 : 0][wide ? 1 : 0](src, out, v->current, v->increment,
                                                                   static_cast<int>(done), v);
    } else {
      v->current = endPos;
    }
    frames -= static_cast<int>(done);
    if (out) out += stereo ? 2 * done : done;
  }
}
