// Key sets: a frame-synchronous view of the whole keyboard. Two bit sets over
// the 327 key codes (this frame and the previous one), sampled once a frame
// from the window layer, and lists that turn this frame's keys into
// characters through a per-key character table. Main thread only.
#pragma once
#include <cstdint>

enum { VR_KEY_COUNT = 327, VR_KEY_WORDS = 11 };

// One row of the key character table. Character 0 means none.
struct vrKeyChar {
  uint8_t zero;
  uint8_t plain;
  uint8_t shifted;
  uint8_t alt;
  const char* name;
};

const vrKeyChar* vrKeyGetCharRow(int code);  // null outside 0..326

void vrKeyRepeatOn();
void vrKeyRepeatOff();
void vrKeySample();
void vrKeyUpdate();
void vrKeyFlush();
void vrKeyClear();
void vrKeySetBit(int code);
void vrKeyClearBit(int code);
int vrKeyDown(int code);
int vrKeyPressed(int code);
int vrKeyReleased(int code);
const char* vrKeyGetName(int code);

// Each clears `capacity` entries of list, fills it in ascending key-code
// order up to capacity and returns the count.
uint16_t vrKeyGetDownChars(uint16_t* list, int capacity);
uint16_t vrKeyGetPressedChars(uint16_t* list, int capacity);
uint16_t vrKeyGetTyped(uint16_t* list, int capacity);
uint16_t vrKeyGetDownSpecial(uint16_t* list, int capacity);
uint16_t vrKeyGetPressedSpecial(uint16_t* list, int capacity);
uint16_t vrKeyGetReleasedSpecial(uint16_t* list, int capacity);
uint16_t vrKeyGetDownCodes(uint16_t* list, int capacity);

// The two sets, for tests and the on-screen keyboard's checks.
const uint32_t* vrKeyCurrentSet();
const uint32_t* vrKeyPreviousSet();
