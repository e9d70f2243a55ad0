// CD audio: a small player over the multimedia command strings
// (platform/sound/mci_command.h): open the drive, play a track, follow the
// play position by the clock (whole seconds from the disc's start), loop a
// track, pause, resume after the disc was kept or changed, stop and close.
// On Linux the command service has no drive, so every command fails and CD
// audio stays off. Failed commands give 0 or skip the step; no message.
// Main thread only.
#pragma once
#include <cstdint>

constexpr int kCDAudioReplyBytes = 64;
constexpr int kCDAudioJumpSeconds = 4;  // a larger step of the clock is ignored

// Opens the drive; a disc of fewer than 2 tracks is closed again and CD
// audio stays off.
void vrCDAudioOpen();
// When open: stops a paused or playing drive and closes it (a drive that is
// not ready gets no command).
void vrCDAudioClose();
int vrCDAudioIsPaused();
int vrCDAudioIsPlaying();
int vrCDAudioIsReady();
int vrCDAudioMediaPresent();
int vrCDAudioTrackCount();
// Seconds from the disc's start; 0 when the query fails.
int vrCDAudioTrackPosition(int track);
// 1 when the track started, 0 when not open or the command failed.
int vrCDAudioPlayTrack(int track);
void vrCDAudioStop();
void vrCDAudioPause();
// Follows the play position; with loop on, the track starts again when the
// next track's start is reached. A paused player resumes where it was when
// the same disc is in, starts the current track number on a new disc, and
// closes when there is none.
void vrCDAudioUpdate(int loop);

// The clock in seconds (null: the wall clock), for tests.
void vrCDAudioSetClock(uint32_t (*seconds)());
// The player's state, for tests.
struct vrCDAudioState {
  int open;
  int paused;
  int track;
  int position;       // seconds
  int startPosition;  // seconds, at play start
  int nextStart;      // seconds; 0 unknown
  uint32_t startTime;  // clock seconds at play start
};
vrCDAudioState vrCDAudioGetState();
