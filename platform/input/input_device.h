// Input devices: each binds up to 32 actions to keys or buttons of its
// hardware, samples them once a frame from the window layer's polled state and
// fills an action-state record with the actions down now, pressed and
// released this frame, and a direction triple. The devices are static
// objects handed out by the factory zov_InitInputDevices. Main thread only.
#pragma once
#include <cstdint>

enum vrInputDeviceType {
  VR_INPUT_KEYBOARD = 1,
  VR_INPUT_JOYSTICK = 4,
  VR_INPUT_MOUSE = 5,
  VR_INPUT_WIIMOTE = 6,
};

// Device flags: bits 4..7 the player index (0-based), bit 8 the mouse; the
// joystick keeps its button count in bits 0..3.
enum {
  VR_INPUT_PLAYER_SHIFT = 4,
  VR_INPUT_PLAYER_MASK = 0xF0,
  VR_INPUT_FLAG_MOUSE = 0x100,
  VR_INPUT_BUTTONS_MASK = 0x0F,
};

// Filled by GetState; owned by the caller. The caller sets the masks:
// current = (bits & and1 & and2 & and3) | or1 | or2 | or3.
struct vrActionState {
  uint32_t current;
  uint32_t previous;  // the record's current bits before the call
  uint32_t released;
  uint32_t pressed;
  uint32_t and1, or1, and2, or2, and3, or3;
  int16_t x, y, z;  // direction; -1, 0, +1 for digital devices
  void* data;       // the device's extra data, null for keyboard and joystick
};

// Clears the record with the AND masks open (all ones) and the OR masks 0.
void vrResetActionState(vrActionState* state);

// A bindable key or input: its code and its display name.
struct vrBindableKey {
  uint16_t code;
  const char* name;
};

typedef void (*vrEnumKeysCallback)(const vrBindableKey* key, void* context);

class vrInputDevice {
 public:
  vrInputDevice();

  virtual void Reset() {}
  virtual void EnumKeys(vrEnumKeysCallback callback, void* context) {}
  virtual void SetBinding(int code, int action) {}
  virtual void GetBinding(int action, vrBindableKey* key) {}
  virtual void Poll() {}
  virtual void GetState(vrActionState* state) {}
  // Forces actions as if their inputs were down: the keyboard and the
  // joystick take the record's current bits as the mask, the mouse the
  // bits and the direction.
  virtual void PressActions(const vrActionState* actions) {}
  virtual void ClearActions() {}
  virtual void EndFrame() {}
  virtual void SetRumble(int on) {}
  virtual ~vrInputDevice() {}

  int32_t type;
  uint32_t flags;
  char name[16];

  int PlayerIndex() const { return (flags & VR_INPUT_PLAYER_MASK) >> VR_INPUT_PLAYER_SHIFT; }
  void SetIdentity(int32_t deviceType, int player, const char* deviceName);

 protected:
  // Applies the caller's AND and OR masks to state->current.
  static void ApplyMasks(vrActionState* state);
  // Offers inputs 0..count-1 by their names, for devices whose inputs are
  // numbered.
  static void EnumInputNames(vrEnumKeysCallback callback, void* context, const char* const* names, int count);
};

// The factory: keyboard (1), joystick (4, one per joystick number = player
// index) and mouse (5); every other type gives null. The keyboard and the
// mouse are single objects that keep the latest call's player index.
vrInputDevice* zov_InitInputDevices(int type, int player);
int zov_InitInputDevices(int type, int player, vrInputDevice** device);
