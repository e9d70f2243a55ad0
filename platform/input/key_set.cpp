/*
 * Keeps the keyboard as two bit sets, this frame's and the last one's, and answers questions about
 * keys from them. vrKeyUpdate, called once a frame, moves current to previous and samples the
 * window layer; pressed and released keys are then the bits that differ. The list functions walk
 * the codes through List with one of these tests and write each hit as a code or as a character
 * from kTable, which is constant once built. Bits set or cleared by hand change current only, so
 * they must follow the update to count in that frame.
 */
#include "platform/input/key_set.h"

#include "platform/window/glfw.h"
#include "platform/input/key_names.h"

namespace {

struct CharEntry {
  // Indexes kTable's rows directly, so it has to stay below VR_KEY_COUNT.
  int code;
  uint8_t plain, shifted, alt;
};

// Characters by key code (Latin-1): plain, shifted, alt. The layout is the
// one the game's text fields were made for; codes not listed have none.
const CharEntry kChars[] = {
    {32, 0x20, 0x20, 0x00}, {33, 0x21, 0x30, 0x00}, {34, 0x22, 0x33, 0x23},
    {35, 0x22, 0x33, 0x23}, {36, 0x24, 0x24, 0x24}, {37, 0x25, 0x25, 0x00},
    {38, 0x26, 0x31, 0x00}, {39, 0x27, 0x34, 0x7B}, {40, 0x28, 0x35, 0x5B},
    {41, 0x29, 0x28, 0x5D}, {42, 0x2A, 0x30, 0x00}, {43, 0x3D, 0x2B, 0x7D},
    {44, 0x2C, 0x3F, 0x00}, {45, 0x2D, 0x36, 0x7C}, {46, 0x3B, 0x2E, 0x00},
    {47, 0x3A, 0x2F, 0x00}, {48, 0x30, 0x30, 0x40}, {49, 0x31, 0x31, 0x00},
    {50, 0x32, 0x32, 0x7E}, {51, 0x33, 0x33, 0x23}, {52, 0x27, 0x34, 0x7B},
    {53, 0x35, 0x35, 0x5B}, {54, 0x36, 0x36, 0x7C}, {55, 0x37, 0x37, 0x60},
    {56, 0x37, 0x38, 0x5C}, {57, 0x39, 0x39, 0x5E}, {58, 0x3A, 0x2F, 0x00},
    {59, 0x3B, 0x2E, 0x00}, {60, 0x3C, 0x3E, 0x00}, {61, 0x3D, 0x2B, 0x7D},
    {62, 0x3C, 0x3E, 0x00}, {63, 0x2C, 0x3F, 0x00}, {64, 0x30, 0x30, 0x40},
    {65, 0x61, 0x41, 0x00}, {66, 0x62, 0x42, 0x00}, {67, 0x63, 0x43, 0x00},
    {68, 0x64, 0x44, 0x00}, {69, 0x65, 0x45, 0x00}, {70, 0x66, 0x46, 0x00},
    {71, 0x67, 0x47, 0x00}, {72, 0x68, 0x48, 0x00}, {73, 0x69, 0x49, 0x00},
    {74, 0x6A, 0x4A, 0x00}, {75, 0x6B, 0x4B, 0x00}, {76, 0x6C, 0x4C, 0x00},
    {77, 0x6D, 0x4D, 0x00}, {78, 0x6E, 0x4E, 0x00}, {79, 0x6F, 0x4F, 0x00},
    {80, 0x70, 0x50, 0x00}, {81, 0x71, 0x51, 0x00}, {82, 0x72, 0x52, 0x00},
    {83, 0x73, 0x53, 0x00}, {84, 0x74, 0x54, 0x00}, {85, 0x75, 0x55, 0x00},
    {86, 0x76, 0x56, 0x00}, {87, 0x77, 0x57, 0x00}, {88, 0x78, 0x58, 0x00},
    {89, 0x79, 0x59, 0x00}, {90, 0x7A, 0x5A, 0x00}, {91, 0x28, 0x35, 0x5B},
    {92, 0x5F, 0x38, 0x5C}, {93, 0x29, 0x39, 0x5D}, {94, 0x5E, 0x30, 0x00},
    {95, 0x5F, 0x38, 0x5C}, {96, 0x37, 0x37, 0x60}, {97, 0x61, 0x41, 0x00},
    {98, 0x62, 0x42, 0x00}, {99, 0x63, 0x43, 0x00}, {100, 0x64, 0x44, 0x00},
    {101, 0x65, 0x45, 0x00}, {102, 0x66, 0x46, 0x00}, {103, 0x67, 0x47, 0x00},
    {104, 0x68, 0x48, 0x00}, {105, 0x69, 0x49, 0x00}, {106, 0x6A, 0x4A, 0x00},
    {107, 0x6B, 0x4B, 0x00}, {108, 0x6C, 0x4C, 0x00}, {109, 0x6D, 0x4D, 0x00},
    {110, 0x6E, 0x4E, 0x00}, {111, 0x6F, 0x4F, 0x00}, {112, 0x70, 0x50, 0x00},
    {113, 0x71, 0x51, 0x00}, {114, 0x72, 0x52, 0x00}, {115, 0x73, 0x53, 0x00},
    {116, 0x74, 0x54, 0x00}, {117, 0x75, 0x55, 0x00}, {118, 0x76, 0x56, 0x00},
    {119, 0x77, 0x57, 0x00}, {120, 0x78, 0x58, 0x00}, {121, 0x79, 0x59, 0x00},
    {122, 0x7A, 0x5A, 0x00}, {123, 0x27, 0x34, 0x7B}, {124, 0x2D, 0x36, 0x7C},
    {125, 0x3D, 0x2B, 0x7D}, {126, 0x32, 0x32, 0x7E}, {127, 0x7F, 0x00, 0x00},
    {191, 0xBF, 0x00, 0x00}, {192, 0xE0, 0x30, 0x40}, {199, 0xE7, 0x39, 0x5E},
    {200, 0xE8, 0x37, 0x60}, {201, 0xE9, 0x32, 0x7E}, {202, 0xEA, 0x00, 0x00},
    {217, 0xF9, 0x00, 0x00}, {223, 0xDF, 0x00, 0x00}, {235, 0xEB, 0x00, 0x00},
    {236, 0xEC, 0x00, 0x00}, {237, 0xED, 0x00, 0x00}, {238, 0xEE, 0x00, 0x00},
    {239, 0xEF, 0x00, 0x00}, {302, 0x30, 0x30, 0x00}, {303, 0x31, 0x31, 0x00},
    {304, 0x32, 0x32, 0x00}, {305, 0x33, 0x33, 0x00}, {306, 0x34, 0x34, 0x00},
    {307, 0x35, 0x35, 0x00}, {308, 0x36, 0x36, 0x00}, {309, 0x37, 0x37, 0x00},
    {310, 0x38, 0x38, 0x00}, {311, 0x39, 0x39, 0x00}, {312, 0x2F, 0x2F, 0x00},
    {313, 0x2A, 0x2A, 0x00}, {314, 0x2D, 0x2D, 0x00}, {315, 0x2B, 0x2B, 0x00},
    {316, 0x2E, 0x2E, 0x00},
};

struct CharTable {
  vrKeyChar rows[VR_KEY_COUNT];
  CharTable() {
    // Every row gets its name and no characters first; the second loop must come after, or its
    // characters would be wiped. Row 65 ends up with the name "A", plain 0x61 and shifted 0x41.
    for (int code = 0; code < VR_KEY_COUNT; ++code)
      rows[code] = vrKeyChar{0, 0, 0, 0, vrKeyCodeName(code)};
    for (const CharEntry& e : kChars) {
      rows[e.code].plain = e.plain;
      rows[e.code].shifted = e.shifted;
      rows[e.code].alt = e.alt;
    }
  }
};
const CharTable kTable;

// Key code c is bit c & 31 of word c >> 5, so code 257 is bit 1 of word 8. The 11 words hold 352
// bits, of which the last 25 stay 0.
uint32_t g_current[VR_KEY_WORDS];
uint32_t g_previous[VR_KEY_WORDS];

bool InRange(int code) { return code >= 0 && code < VR_KEY_COUNT; }
// Does no range check: the public functions test InRange first, and List stays within the codes.
bool Bit(const uint32_t* set, int code) { return (set[code >> 5] >> (code & 31)) & 1u; }
bool IsDown(int code) { return Bit(g_current, code); }
bool IsPressed(int code) { return !Bit(g_previous, code) && Bit(g_current, code); }
bool IsReleased(int code) { return Bit(g_previous, code) && !Bit(g_current, code); }

bool ShiftDown() { return IsDown(GLFW_KEY_LSHIFT) || IsDown(GLFW_KEY_RSHIFT); }
// Typed characters are taken when their key goes up, and Shift may go up in the same frame.
// Counting that release keeps the character shifted.
bool ShiftDownOrReleased() {
  return ShiftDown() || IsReleased(GLFW_KEY_LSHIFT) || IsReleased(GLFW_KEY_RSHIFT);
}
bool AltDownOrReleased() {
  return IsDown(GLFW_KEY_LALT) || IsDown(GLFW_KEY_RALT) || IsReleased(GLFW_KEY_LALT) ||
         IsReleased(GLFW_KEY_RALT);
}

enum Value { Code, DownChar, TypedChar };

uint16_t ValueOf(int code, Value value) {
  const vrKeyChar& row = kTable.rows[code];
  switch (value) {
    case DownChar: return ShiftDown() ? row.shifted : row.plain;
    case TypedChar:
      // Shift is tested first, so it wins when Alt is held too.
      if (ShiftDownOrReleased()) return row.shifted;
      if (AltDownOrReleased()) return row.alt;
      return row.plain;
    default: return static_cast<uint16_t>(code);
  }
}

// Clears the whole list before filling it, so entries past the count read 0. A null list or a
// capacity of 0 or less gives 0 and writes nothing.
uint16_t List(uint16_t* list, int capacity, int first, bool (*take)(int), Value value) {
  if (!list || capacity <= 0) return 0;
  for (int i = 0; i < capacity; ++i) list[i] = 0;
  int count = 0;
  // Once the list is full the higher codes are dropped. A key without a character still takes an
  // entry: with codes 65 and 258 down and no Shift, the down characters are 0x61, 0 and the count
  // is 2, so callers must go by the count and not stop at a 0.
  for (int code = first; code < VR_KEY_COUNT && count < capacity; ++code)
    if (take(code)) list[count++] = ValueOf(code, value);
  return static_cast<uint16_t>(count);
}

}  // namespace

const vrKeyChar* vrKeyGetCharRow(int code) { return InRange(code) ? &kTable.rows[code] : nullptr; }

void vrKeyRepeatOn() { glfwEnable(GLFW_KEY_REPEAT); }
void vrKeyRepeatOff() { glfwDisable(GLFW_KEY_REPEAT); }

// Reading every key consumes the window layer's sticky states, unless the
// frame's reading was latched already (glfwLatchInput).
void vrKeySample() {
  // Leaves g_previous alone, so sampling again within a frame still compares with the state at the
  // last vrKeyUpdate.
  for (int code = 0; code < VR_KEY_COUNT; ++code) {
    // Both outcomes write the bit, so one forced by vrKeySetBit lasts only until the next sample.
    if (glfwGetKey(code))
      vrKeySetBit(code);
    else
      vrKeyClearBit(code);
  }
}

void vrKeyUpdate() {
  // Has to come before the sampling, or both sets would be equal and no key would ever count as
  // pressed or released. A second update in the same frame loses the edges of the first for the
  // same reason.
  for (int w = 0; w < VR_KEY_WORDS; ++w) g_previous[w] = g_current[w];
  vrKeySample();
}

// Every key that was down now reads as released, even one pressed only this frame. If it is still
// held at the next vrKeyUpdate, it counts as pressed again.
void vrKeyFlush() {
  for (int w = 0; w < VR_KEY_WORDS; ++w) {
    g_previous[w] = g_current[w];
    g_current[w] = 0;
  }
}

// Unlike vrKeyFlush this keeps g_previous, so a key pressed only this frame vanishes without a
// release, while one held since the last frame reads as released.
void vrKeyClear() {
  for (uint32_t& w : g_current) w = 0;
}

void vrKeySetBit(int code) {
  if (InRange(code)) g_current[code >> 5] |= 1u << (code & 31);
}

void vrKeyClearBit(int code) {
  if (InRange(code)) g_current[code >> 5] &= ~(1u << (code & 31));
}

// The range test must stay on the left: it keeps an outside code from indexing past the 11 words.
int vrKeyDown(int code) { return InRange(code) && IsDown(code); }
int vrKeyPressed(int code) { return InRange(code) && IsPressed(code); }
int vrKeyReleased(int code) { return InRange(code) && IsReleased(code); }

const char* vrKeyGetName(int code) { return InRange(code) ? kTable.rows[code].name : ""; }

uint16_t vrKeyGetDownChars(uint16_t* list, int capacity) {
  return List(list, capacity, 0, IsDown, DownChar);
}
uint16_t vrKeyGetPressedChars(uint16_t* list, int capacity) {
  return List(list, capacity, 0, IsPressed, DownChar);
}
// Works on released keys, so a character appears once, in the frame its key goes up, however long
// the key was held.
uint16_t vrKeyGetTyped(uint16_t* list, int capacity) {
  return List(list, capacity, 0, IsReleased, TypedChar);
}
// Starting at GLFW_KEY_SPECIAL leaves out the printable keys; the entries are key codes, not
// characters.
uint16_t vrKeyGetDownSpecial(uint16_t* list, int capacity) {
  return List(list, capacity, GLFW_KEY_SPECIAL, IsDown, Code);
}
uint16_t vrKeyGetPressedSpecial(uint16_t* list, int capacity) {
  return List(list, capacity, GLFW_KEY_SPECIAL, IsPressed, Code);
}
uint16_t vrKeyGetReleasedSpecial(uint16_t* list, int capacity) {
  return List(list, capacity, GLFW_KEY_SPECIAL, IsReleased, Code);
}
uint16_t vrKeyGetDownCodes(uint16_t* list, int capacity) {
  return List(list, capacity, 0, IsDown, Code);
}

// Points at the live words, which the next update overwrites; copy them to compare frames.
const uint32_t* vrKeyCurrentSet() { return g_current; }
const uint32_t* vrKeyPreviousSet() { return g_previous; }
