// The framework's input state: for its pointing device, the buttons down now
// and before, the buttons pressed and released this frame, and the pointer
// position, filled once a frame from the keyboard device and the pointer
// device (a Wiimote when one is found, else the mouse). Main thread only.
#pragma once
#include <cstdint>

class vrInputDevice;

struct InputDeviceState {
  uint32_t sampled;   // buttons sampled this frame
  uint32_t current;   // the same value, used for the edges
  uint32_t previous;
  uint32_t changed;   // current ^ previous
  uint32_t pressed;   // changed & current
  uint32_t released;  // changed & previous
  uint16_t idle;      // frames without any button, up to 3600 (Wiimote only)
  int32_t x, y;
  int32_t previousX, previousY;
  uint8_t pointerValid;  // inside the window (mouse) or seen (Wiimote)
  float motion[3];       // Wiimote only
  float extra[2];        // Wiimote only
  const void* data;      // the device's raw data, as its state query gave it
  uint8_t rumble;        // asked by the game
  uint8_t flag;          // the device data's eleventh value non-zero (Wiimote only)
};

enum {
  INPUT_MAX_DEVICES = 2,
  INPUT_IDLE_LIMIT = 3600,
  // Buttons of the mouse as they show in the record next to the keyboard's.
  INPUT_MOUSE_LEFT = 0x200,
  INPUT_MOUSE_RIGHT = 0x100,
  INPUT_MOUSE_MIDDLE = 0x400,
};

extern InputDeviceState g_InputDevices[INPUT_MAX_DEVICES];
extern uint8_t g_InputDeviceCount;

// The display the pointer must lie inside, and its aspect (height / width).
// The renderer installs its own; until then the window's size is used.
typedef void (*core_InputDisplayQuery)(int32_t* width, int32_t* height, float* aspect);
void core_InputSetDisplayQuery(core_InputDisplayQuery query);

void core_InputInit();
void core_InputReset();
void core_InputPoll();
// Once a frame: takes the window layer's one reading of the frame (sticky
// keys and buttons on, so a press and release between two frames still
// shows: a key down for one frame, a button down for two), polls, and sets
// the changed, pressed and released masks. The key sets' vrKeyUpdate after
// it reads the same reading.
void core_InputUpdate();
// Shutdown: force feedback off on both pointer slots.
void core_InputShutdown();

// The devices in use: the keyboard and the two pointer slots. A pointer
// device the program connects itself (a Wiimote) can be put in a slot.
vrInputDevice* core_InputKeyboard();
vrInputDevice* core_InputPointer(int slot);
void core_InputSetPointer(int slot, vrInputDevice* device);
