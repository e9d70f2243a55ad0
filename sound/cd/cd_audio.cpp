// The CD audio player.
#include "sound/cd/cd_audio.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/sound/mci_command.h"

namespace {

// Plays CD tracks through MCI command strings and estimates the playing position from a clock in
// seconds instead of asking the drive. g_cd holds the state of the single device; until
// vrCDAudioOpen succeeds, play, stop, pause and update do nothing. Playing a track records its
// start, the next track's start and the time. vrCDAudioUpdate, meant to be called repeatedly, adds
// the elapsed time to find the track's end and loop. Called while paused, it tries to resume.
uint32_t WallSeconds() { return static_cast<uint32_t>(std::time(nullptr)); }

vrCDAudioState g_cd = {};
uint32_t (*g_clock)() = WallSeconds;

bool Send(const char* command) { return vrMciSendString(command, nullptr, 0) == VR_MCI_OK; }

// The reply buffer must hold kCDAudioReplyBytes, the size passed on here.
bool Query(const char* command, char* reply) {
  return vrMciSendString(command, reply, kCDAudioReplyBytes) == VR_MCI_OK;
}

bool ModeIs(const char* mode) {
  char reply[kCDAudioReplyBytes];
  return Query("status cdaudio mode wait", reply) && std::strcmp(reply, mode) == 0;
}

// "mm:ss:ff" as mm x 60 + ss.
int Seconds(const char* text) {
  // "03:25:40" gives 205; the frames are dropped, and a character that is not a digit counts as 0.
  if (std::strlen(text) < 5) return 0;
  auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : 0; };
  return (digit(text[0]) * 10 + digit(text[1])) * 60 + digit(text[3]) * 10 + digit(text[4]);
}

int NextTrackStart(int track, int start) {
  int next = vrCDAudioTrackPosition(track + 1);
  // When the following track reports the same start, the one after it is tried. A position of 0,
  // also the result of a failed query, falls back to the start of track 1.
  if (next == start) next = vrCDAudioTrackPosition(track + 2);
  if (next == 0) next = vrCDAudioTrackPosition(1);
  return next;
}

bool PlayFrom(int seconds) {
  char command[64];
  std::snprintf(command, sizeof command, "play cdaudio from %02d:%02d:00", seconds / 60, seconds % 60);
  return Send(command);
}

}  // namespace

void vrCDAudioOpen() {
  if (!Send("open cdaudio")) return;
  // A disc with fewer than two tracks is not kept open.
  if (vrCDAudioTrackCount() < 2) {
    Send("close cdaudio");
    return;
  }
  g_cd.open = 1;
}

void vrCDAudioClose() {
  if (!g_cd.open) return;
  // Cleared first, so the player counts as closed even when the drive is not ready and gets no
  // commands.
  g_cd.open = 0;
  if (!vrCDAudioIsReady()) return;
  if (vrCDAudioIsPaused() || vrCDAudioIsPlaying()) Send("stop cdaudio");
  Send("close cdaudio");
}

int vrCDAudioIsPaused() { return ModeIs("paused") ? 1 : 0; }
int vrCDAudioIsPlaying() { return ModeIs("playing") ? 1 : 0; }

int vrCDAudioIsReady() {
  char reply[kCDAudioReplyBytes];
  // A failed query also counts as not ready.
  return Query("status cdaudio mode wait", reply) && std::strcmp(reply, "not ready") != 0 ? 1 : 0;
}

int vrCDAudioMediaPresent() {
  char reply[kCDAudioReplyBytes];
  return Query("status cdaudio media present", reply) && std::strcmp(reply, "true") == 0 ? 1 : 0;
}

int vrCDAudioTrackCount() {
  char reply[kCDAudioReplyBytes];
  return Query("status cdaudio number of tracks", reply) ? std::atoi(reply) : 0;
}

int vrCDAudioTrackPosition(int track) {
  char command[64];
  char reply[kCDAudioReplyBytes];
  std::snprintf(command, sizeof command, "status cdaudio position track %d", track);
  return Query(command, reply) ? Seconds(reply) : 0;
}

int vrCDAudioPlayTrack(int track) {
  if (!g_cd.open) return 0;
  g_cd.paused = 0;
  g_cd.track = track;
  int start = vrCDAudioTrackPosition(track);
  g_cd.nextStart = NextTrackStart(track, start);
  g_cd.position = g_cd.startPosition = start;
  if (!PlayFrom(start)) return 0;
  g_cd.startTime = g_clock();
  return 1;
}

void vrCDAudioStop() {
  if (!g_cd.open) return;
  Send("stop cdaudio");
  Send("seek cdaudio to start");
}

void vrCDAudioPause() {
  if (!g_cd.open) return;
  Send("pause cdaudio");
  g_cd.paused = 1;
}

void vrCDAudioUpdate(int loop) {
  if (!g_cd.open) return;
  if (!g_cd.paused) {
    if (g_cd.nextStart == 0) return;
    // Started at 205, ten seconds later this is 215.
    int position = static_cast<int>(g_clock() - g_cd.startTime) + g_cd.startPosition;
    // A larger step forward is not believed, and the last accepted position stays.
    if (position <= g_cd.position + kCDAudioJumpSeconds) {
      // True only on the step that reaches the next track's start: with nextStart 400, going from
      // 399 to 400 restarts the track.
      if (g_cd.position <= g_cd.nextStart && position >= g_cd.nextStart && loop) {
        vrCDAudioPlayTrack(g_cd.track);
        return;
      }
      g_cd.position = position;
    }
    return;
  }
  if (!vrCDAudioMediaPresent()) {
    g_cd.open = 0;
    return;
  }
  // The start is read again from the disc and compared with the stored one. If it differs, the
  // disc is no longer the same, so the saved position means nothing and the track begins anew.
  int next = NextTrackStart(g_cd.track, vrCDAudioTrackPosition(g_cd.track));
  if (next == g_cd.nextStart) {
    if (PlayFrom(g_cd.position)) {
      g_cd.paused = 0;
      // The clock follows again from here, or the pause would read as a jump.
      g_cd.startPosition = g_cd.position;
      g_cd.startTime = g_clock();
    }
  } else {
    vrCDAudioPlayTrack(g_cd.track);
  }
}

// Null restores the wall clock. Switch clocks before playing, since the start time is later
// subtracted from the current clock's value.
void vrCDAudioSetClock(uint32_t (*seconds)()) { g_clock = seconds ? seconds : WallSeconds; }
vrCDAudioState vrCDAudioGetState() { return g_cd; }
