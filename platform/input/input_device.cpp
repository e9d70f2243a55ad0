/*
 * Hands out the keyboard, mouse and joystick devices and holds the identity and mask code they
 * share. The devices are static objects, so callers must not delete them, and asking again returns
 * the same object with its identity rewritten. Keyboard and mouse have one object each whatever
 * the player, while joysticks have one per player.
 */
#include "platform/input/input_device.h"

#include <cstring>

#include "platform/input/joystick_device.h"
#include "platform/input/keyboard_device.h"
#include "platform/input/mouse_device.h"
#include "platform/window/glfw.h"

void vrResetActionState(vrActionState* state) {
  if (!state) return;
  std::memset(state, 0, sizeof *state);
  // The AND masks start as all ones because ApplyMasks would otherwise clear every bit of current.
  state->and1 = state->and2 = state->and3 = 0xFFFFFFFFu;
}

vrInputDevice::vrInputDevice() : type(0), flags(0), name{} {}

void vrInputDevice::SetIdentity(int32_t deviceType, int player, const char* deviceName) {
  type = deviceType;
  // Players count from 1 but are stored from 0, so player 1 leaves the field zero.
  uint32_t index = static_cast<uint32_t>(player - 1) << VR_INPUT_PLAYER_SHIFT;
  flags = (flags & ~static_cast<uint32_t>(VR_INPUT_PLAYER_MASK)) | (index & VR_INPUT_PLAYER_MASK);
  std::strncpy(name, deviceName, sizeof name - 1);
  name[sizeof name - 1] = '\0';
}

void vrInputDevice::ApplyMasks(vrActionState* state) {
  // OR comes last, so a forced bit wins over a masked one: current 6, and1 3 and or1 8, with the
  // other masks neutral, give 2 | 8 = 10.
  state->current = (state->current & state->and1 & state->and2 & state->and3) | state->or1 |
                   state->or2 | state->or3;
}

void vrInputDevice::EnumInputNames(vrEnumKeysCallback callback, void* context, const char* const* names, int count) {
  if (!callback) return;
  for (int i = 0; i < count; ++i) {
    vrBindableKey key{static_cast<uint16_t>(i), names[i]};
    callback(&key, context);
  }
}

namespace {
vrKeyboardDevice g_keyboard;
vrMouseDevice g_mouse;
vrJoystickDevice g_joysticks[GLFW_JOYSTICK_LAST + 1];
}  // namespace

vrInputDevice* zov_InitInputDevices(int type, int player) {
  switch (type) {
    case VR_INPUT_KEYBOARD:
      g_keyboard.SetIdentity(VR_INPUT_KEYBOARD, player, "GLFW Keyboard");
      return &g_keyboard;
    case VR_INPUT_JOYSTICK: {
      int joy = player - 1;
      if (joy < 0 || joy > GLFW_JOYSTICK_LAST) return nullptr;
      vrJoystickDevice& j = g_joysticks[joy];
      j.SetIdentity(VR_INPUT_JOYSTICK, player, "GLFW Joystick");
      int buttons = glfwGetJoystickParam(joy, GLFW_BUTTONS);
      // The old button count is cleared first, or repeated calls would merge the bits of both
      // counts.
      j.flags = (j.flags & ~static_cast<uint32_t>(VR_INPUT_BUTTONS_MASK)) |
                (static_cast<uint32_t>(buttons) & VR_INPUT_BUTTONS_MASK);
      return &j;
    }
    case VR_INPUT_MOUSE:
      g_mouse.SetIdentity(VR_INPUT_MOUSE, player, "GLFW Mouse");
      g_mouse.flags |= VR_INPUT_FLAG_MOUSE;
      return &g_mouse;
    default:
      return nullptr;  // no Wiimote device is handed out here
  }
}

int zov_InitInputDevices(int type, int player, vrInputDevice** device) {
  vrInputDevice* d = zov_InitInputDevices(type, player);
  if (device) *device = d;
  return d ? 1 : 0;
}
