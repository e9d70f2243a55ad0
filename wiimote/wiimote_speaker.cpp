// Rumble with its timer thread, and the speaker: switching, muting,
// configuration for a tone or a sample, and the thread that streams it.
#include <algorithm>
#include <cstring>

#include "wiimote/wiimote.h"
#include "wiimote/wiimote_internal.h"

using namespace wiimote_internal;

namespace {
// Drives the rumble motor and the speaker, each with a worker thread that runs while the remote is
// connected. The speaker's settings live in m_Internal.speaker under m_StateLock: ConfigureSpeaker
// writes the registers, then stores rate, volume and sample and raises m_SpeakerGeneration, and
// SpeakerLoop picks these up and streams reports at the matching pace. A rate index or volume of 0
// means nothing is playing. Rumble is switched by SetRumble, and RumbleFor leaves a deadline for
// RumbleLoop to end it.
const int kSpeakerRates[Wiimote::SpeakerRateCount] = {0,    4200, 3920, 3640, 3360,
                                                     3130, 2940, 2760, 2610, 2470};
const uint8_t kToneByte = 0xC3;
const uint8_t kSpeakerReset = 0x01;
const uint8_t kSpeakerStart = 0x08;
const uint8_t kSpeakerGo = 0x01;
const int kRateIndexOffset = 10;
}  // namespace

// Returns 0 for index 0 and for anything out of range, which callers use as their validity test.
int Wiimote::SpeakerRate(int rateIndex) {
  return rateIndex > 0 && rateIndex < SpeakerRateCount ? kSpeakerRates[rateIndex] : 0;
}

void Wiimote::SetRumble(bool on) {
  if (!m_Connected) return;
  // The atomic exchange lets just one of several simultaneous callers see the change and go on to
  // send it.
  if ((m_Rumble.exchange(on ? 1 : 0) != 0) == on) return;
  {
    std::lock_guard<std::mutex> lock(m_StateLock);
    m_Internal.rumble = on ? 1 : 0;
  }
  // A configured speaker's reports carry the bit already.
  if (!SpeakerConfigured()) SendSimple(OUT_STATUS, 0);
}

void Wiimote::RumbleFor(uint32_t milliseconds) {
  if (!m_Connected) return;
  SetRumble(true);
  uint32_t deadline = NowMs() + milliseconds;
  // A later call replaces the deadline, so it can shorten a running rumble as well as extend it.
  m_RumbleDeadline = deadline ? deadline : 1;  // 0 means none
  StartWorker(m_RumbleWorker, RumbleThread);
}

void Wiimote::RumbleLoop() {
  while (m_Connected) {
    uint32_t deadline = m_RumbleDeadline;
    if (!deadline) {
      SleepMs(4);
      continue;
    }
    // The exchange succeeds only if the deadline is still the one read above. If RumbleFor has
    // stored a new one meanwhile, the rumble stays on.
    if (TimeReached(NowMs(), deadline) && m_RumbleDeadline.compare_exchange_strong(deadline, 0))
      SetRumble(false);
    SleepMs(1);
  }
}

bool Wiimote::SpeakerConfigured() {
  std::lock_guard<std::mutex> lock(m_StateLock);
  return m_Internal.speaker.rateIndex && m_Internal.speaker.volume;
}

void Wiimote::SetSpeaker(bool on) {
  if (!m_Connected) return;
  {
    std::lock_guard<std::mutex> lock(m_StateLock);
    WiimoteState::Speaker& s = m_Internal.speaker;
    if ((s.enabled != 0) == on) return;
    s.enabled = on ? 1 : 0;
    // Clearing rate and volume idles SpeakerLoop and makes SpeakerConfigured false, so SetRumble
    // sends its own reports again.
    if (!on) {
      s.rateIndex = s.volume = 0;
      m_SpeakerSample = nullptr;
    }
  }
  // Sent after the lock is released; MuteSpeaker takes the same non-recursive mutex and would
  // deadlock inside it.
  SendSimple(OUT_SPEAKER_ENABLE, on ? OUT_ON : 0);
  if (!on) MuteSpeaker(true);
}

void Wiimote::MuteSpeaker(bool on) {
  if (!m_Connected) return;
  {
    std::lock_guard<std::mutex> lock(m_StateLock);
    if ((m_Internal.speaker.muted != 0) == on) return;
    m_Internal.speaker.muted = on ? 1 : 0;
  }
  SendSimple(OUT_SPEAKER_MUTE, on ? OUT_ON : 0);
  SleepMs(1);
}

bool Wiimote::PlayTone(int rateIndex, int volume) {
  return ConfigureSpeaker(rateIndex, volume, nullptr);
}

// A rateIndex of 0 selects the sample's own rate. The sample is kept by pointer and read by the
// speaker thread, so it must stay alive and unchanged until playback ends.
bool Wiimote::PlaySample(const WiimoteSample& sample, int volume, int rateIndex) {
  return ConfigureSpeaker(rateIndex ? rateIndex : sample.rateIndex, volume, &sample);
}

bool Wiimote::ConfigureSpeaker(int rateIndex, int volume, const WiimoteSample* sample) {
  if (!m_Connected || !SpeakerRate(rateIndex) || volume <= 0 || volume > 255) return false;
  {
    std::lock_guard<std::mutex> lock(m_StateLock);
    const WiimoteState::Speaker& s = m_Internal.speaker;
    // Asking again for the tone already playing succeeds without touching the registers. A sample
    // is always started afresh.
    if (!sample && !m_SpeakerSample && s.rateIndex == rateIndex && s.volume == volume) return true;
  }
  SetSpeaker(true);
  // The speaker stays muted while its registers are written and is unmuted once the new settings
  // are stored.
  MuteSpeaker(true);
  WriteRegister(REG_SPEAKER_RESET, kSpeakerReset);
  WriteRegister(REG_SPEAKER_START, kSpeakerStart);
  const uint8_t config[7] = {0x00, 0x00, 0x00, static_cast<uint8_t>(rateIndex + kRateIndexOffset),
                             static_cast<uint8_t>(volume), 0x00, 0x00};
  WriteMemory(REG_SPEAKER_CONFIG, sizeof config, config);
  WriteRegister(REG_SPEAKER_GO, kSpeakerGo);
  {
    std::lock_guard<std::mutex> lock(m_StateLock);
    m_Internal.speaker.rateIndex = static_cast<uint8_t>(rateIndex);
    m_Internal.speaker.volume = static_cast<uint8_t>(volume);
    m_SpeakerSample = sample;
    // Tells SpeakerLoop to start from the beginning, even when the same sample is played twice.
    ++m_SpeakerGeneration;
  }
  MuteSpeaker(false);
  return StartWorker(m_SpeakerWorker, SpeakerThread);
}

void Wiimote::SpeakerLoop() {
  uint32_t generation = 0, reports = 0, position = 0;
  double start = 0;
  while (m_Connected) {
    int rateIndex, volume;
    const WiimoteSample* sample;
    uint32_t current;
    {
      std::lock_guard<std::mutex> lock(m_StateLock);
      rateIndex = m_Internal.speaker.rateIndex;
      volume = m_Internal.speaker.volume;
      sample = m_SpeakerSample;
      current = m_SpeakerGeneration;
    }
    if (!rateIndex || !volume) {
      SleepMs(1);
      continue;
    }
    // Milliseconds per report: 40 samples at 4200 Hz last about 9.5 ms.
    double interval = 1000.0 / (SpeakerRate(rateIndex) / static_cast<double>(kSamplesPerReport));
    if (current != generation) {
      generation = current;
      start = NowMsPrecise();
      reports = position = 0;
    }
    uint8_t report[ReportSize] = {OUT_SPEAKER_DATA};
    if (!sample) {
      // The byte count sits in the upper five bits: 20 << 3 = 160.
      report[1] = 20 << 3;
      std::memset(report + 2, kToneByte, 20);
    } else {
      // Never past the codes the sample holds, whatever its count says.
      uint32_t total = std::min<uint64_t>(sample->samples, uint64_t{sample->data.size()} * 2);
      if (position >= total) {
        std::lock_guard<std::mutex> lock(m_StateLock);
        // If a new tone or sample was configured since the snapshot above, clearing here would
        // silence it.
        if (m_SpeakerGeneration == generation) {
          m_SpeakerSample = nullptr;
          m_Internal.speaker.rateIndex = m_Internal.speaker.volume = 0;
        }
        continue;
      }
      uint32_t n = std::min<uint32_t>(total - position, kSamplesPerReport);
      // Two codes share a byte, so an odd count rounds up: 5 samples take 3 bytes.
      uint32_t bytes = (n + 1) / 2;
      report[1] = static_cast<uint8_t>(bytes << 3);
      std::memcpy(report + 2, sample->data.data() + position / 2, bytes);
      position += n;
    }
    WriteReport(report);
    // Waiting is measured from the start of playback by report count, so an overlong sleep delays
    // one report without slowing the whole stream.
    ++reports;
    while (m_Connected && NowMsPrecise() - start < reports * interval) SleepMs(1);
  }
}
