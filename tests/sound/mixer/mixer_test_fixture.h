// A mixer set up over test pools, with samples loaded from literal values the
// way the library's driver layer loads them.
#pragma once
#include <deque>
#include <vector>

#include "sound/mikmod_internal.h"
#include "sound/mixer/mixer.h"
#include "sound/reader/sample_reader.h"
#include "sound/sample_flags.h"
#include "tests/sound/sound_test_support.h"

class MixerFixture : public SoundPoolsFixture {
 protected:
  void SetUp() override {
    SoundPoolsFixture::SetUp();
    md_reverb = 0;
    md_bpm = 125;
    Start(44100, DMODE_16BITS | DMODE_SOFT_SNDFX, 4);
  }

  void Start(UWORD mixRate, UWORD mode, int voices) {
    md_mixfreq = mixRate;
    md_mode = mode;
    md_softchn = static_cast<UBYTE>(voices);
    ASSERT_EQ(VC_Init(), 0);
    ASSERT_EQ(VC_SetNumVoices(), 0);
    ASSERT_EQ(VC_PlayStart(), 0);
  }

  // Loads 16-bit samples with the given flags and loop; returns the handle
  // (the SAMPLE keeps the flags the load leaves).
  SWORD Load(const std::vector<int16_t>& pcm, UWORD flags = SF_16BITS | SF_SIGNED, ULONG loopStart = 0,
             ULONG loopEnd = 0) {
    return LoadBytes(LittleEndianWords(pcm), flags, static_cast<ULONG>(pcm.size()), loopStart, loopEnd);
  }

  SWORD LoadBytes(std::vector<uint8_t> bytes, UWORD flags, ULONG length, ULONG loopStart = 0, ULONG loopEnd = 0,
                  ULONG storedSize = 0, bool withReader = true) {
    readers_.emplace_back(std::move(bytes));
    samples_list_.emplace_back();
    SAMPLE& s = samples_list_.back();
    s.flags = flags;
    s.inflags = flags;
    s.length = length;
    s.loopstart = loopStart;
    s.loopend = loopEnd;
    s.susend = storedSize;
    SAMPLOAD l{};
    l.infmt = l.outfmt = flags & kSampleFormatMask;
    l.length = length;
    l.loopstart = loopStart;
    l.loopend = loopEnd;
    l.sample = &s;
    l.reader = withReader ? readers_.back().reader() : nullptr;
    if (!SL_Init(&l)) return -1;
    s.handle = VC_SampleLoad(&l, MD_SOFTWARE);
    SL_Exit(&l);
    s.flags = static_cast<UWORD>((s.flags & ~kSampleFormatMask) | l.outfmt);
    return s.handle;
  }

  SAMPLE& Last() { return samples_list_.back(); }

  // Starts the last loaded sample (or `s`) on a voice at the mix rate with
  // volume 512 (output = sample value for one centred mono voice).
  void Play(int voice, const SAMPLE& s, ULONG start = 0, UWORD flagsOverride = 0xFFFF) {
    VC_VoicePlay(static_cast<UBYTE>(voice), s.handle, start, s.length, s.loopstart, s.loopend,
                 flagsOverride == 0xFFFF ? s.flags : flagsOverride);
    VC_VoiceSetFrequency(static_cast<UBYTE>(voice), md_mixfreq);
    VC_VoiceSetVolume(static_cast<UBYTE>(voice), 512);
  }

  std::vector<int16_t> Mix16(int frames) {
    int channels = (md_mode & DMODE_STEREO) ? 2 : 1;
    std::vector<int16_t> out(static_cast<size_t>(frames) * channels);
    ULONG bytes = static_cast<ULONG>(out.size() * 2);
    EXPECT_EQ(VC_WriteBytes(reinterpret_cast<SBYTE*>(out.data()), bytes), bytes);
    return out;
  }

  std::vector<uint8_t> Mix8(int frames) {
    int channels = (md_mode & DMODE_STEREO) ? 2 : 1;
    std::vector<uint8_t> out(static_cast<size_t>(frames) * channels);
    VC_WriteBytes(reinterpret_cast<SBYTE*>(out.data()), static_cast<ULONG>(out.size()));
    return out;
  }

  std::deque<MemReader> readers_;
  std::deque<SAMPLE> samples_list_;
};
