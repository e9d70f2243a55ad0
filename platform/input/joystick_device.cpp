/*
 * Turns the axes and buttons of one joystick into action bits. Poll keeps the last sample as
 * previous and reads a new one; GetState then maps both to actions and compares them, and
 * PressActions or ClearActions can change the new sample in between. SetBinding writes two tables:
 * binding, which GetBinding reports for this device, and g_joyInputAction, which decides the bits
 * of every joystick.
 */
#include "platform/input/joystick_device.h"

#include "platform/window/glfw.h"

namespace {
const char* const kInputNames[vrJoystickDevice::InputCount] = {
    "RIGHT",   "LEFT",    "UP",       "DOWN",     "FORWARD",  "BACKWARD",
    "BUTTON0", "BUTTON1", "BUTTON2",  "BUTTON3",  "BUTTON4",  "BUTTON5",
    "BUTTON6", "BUTTON7", "BUTTON8",  "BUTTON9",  "BUTTON10", "BUTTON11",
    "BUTTON12", "BUTTON13", "BUTTON14", "BUTTON15"};

// Input -> action, shared by every joystick device.
uint8_t g_joyInputAction[vrJoystickDevice::InputCount];

void DefaultInputActions() {
  // Inputs 16..21 (BUTTON10 to BUTTON15) join BUTTON9 on action 15 by default.
  for (int i = 0; i < vrJoystickDevice::InputCount; ++i)
    g_joyInputAction[i] = static_cast<uint8_t>(i < 16 ? i : 15);
}

// Runs at start-up, since the zeroed table would send every input to action 0 until a Reset.
struct InitDefaults {
  InitDefaults() { DefaultInputActions(); }
} g_initDefaults;

uint32_t ActionBit(int input) { return 1u << g_joyInputAction[input]; }
}  // namespace

const char* vrJoystickDevice::InputName(int input) {
  return input >= 0 && input < InputCount ? kInputNames[input] : "UNDEFINED";
}

void vrJoystickDevice::Reset() {
  current = Sample{};
  previous = Sample{};
  // InputCount is no valid input, so GetBinding names these actions UNDEFINED.
  for (int a = 0; a < ActionCount; ++a) binding[a] = static_cast<uint8_t>(a < 16 ? a : InputCount);
  DefaultInputActions();
}

void vrJoystickDevice::EnumKeys(vrEnumKeysCallback callback, void* context) {
  EnumInputNames(callback, context, kInputNames, InputCount);
}

void vrJoystickDevice::SetBinding(int code, int action) {
  if (action < 0 || action >= ActionCount || code < 0 || code >= InputCount) return;
  binding[action] = static_cast<uint8_t>(code);
  g_joyInputAction[code] = static_cast<uint8_t>(action);
}

void vrJoystickDevice::GetBinding(int action, vrBindableKey* key) {
  if (!key || action < 0 || action >= ActionCount) return;
  key->code = binding[action];
  key->name = InputName(binding[action]);
}

// Only a full deflection counts as a direction.
void vrJoystickDevice::Poll() {
  previous = current;
  int joy = PlayerIndex();
  glfwGetJoystickPos(joy, current.axes, 3);
  glfwGetJoystickButtons(joy, current.buttons, ButtonCount);
  current.x = current.axes[0] == -1.0f ? -1 : current.axes[0] == 1.0f ? 1 : 0;
  // The sign is turned round here: axis +1 gives y = -1, which Bits reads as up.
  current.y = current.axes[1] == -1.0f ? 1 : current.axes[1] == 1.0f ? -1 : 0;
  current.z = current.axes[2] == -1.0f ? -1 : current.axes[2] == 1.0f ? 1 : 0;
}

uint32_t vrJoystickDevice::Bits(const Sample& s) const {
  uint32_t bits = 0;
  if (s.x > 0) bits |= ActionBit(InputRight);
  if (s.x < 0) bits |= ActionBit(InputLeft);
  if (s.y > 0) bits |= ActionBit(InputDown);
  if (s.y < 0) bits |= ActionBit(InputUp);
  if (s.z > 0) bits |= ActionBit(InputBackward);
  if (s.z < 0) bits |= ActionBit(InputForward);
  for (int b = 0; b < ButtonCount; ++b)
    if (s.buttons[b]) bits |= ActionBit(InputButton0 + b);
  return bits;
}

void vrJoystickDevice::GetState(vrActionState* state) {
  if (!state) return;
  state->previous = state->current;
  uint32_t now = Bits(current), before = Bits(previous);
  state->current = now;
  // The edges come from the device's own samples, before the caller's masks are applied. They
  // compare actions, not inputs: with BUTTON9 held, BUTTON10 going down is no new press by
  // default, as bit 15 was set already.
  state->pressed = now & ~before;
  state->released = before & ~now;
  state->x = current.x;
  state->y = current.y;
  state->z = current.z;
  state->data = nullptr;
  ApplyMasks(state);
}

void vrJoystickDevice::PressActions(const vrActionState* actions) {
  if (!actions) return;
  uint32_t mask = actions->current;
  // Poll works out the direction afresh, so a forced one has to be set after it. With both bits of
  // a pair set the later test wins: left over right, down over up.
  if (mask & 1u) current.x = 1;
  if (mask & 2u) current.x = -1;
  if (mask & 4u) current.y = -1;
  if (mask & 8u) current.y = 1;
  for (int b = 0; b < ButtonCount; ++b)
    if (mask & (1u << (6 + b))) current.buttons[b] = 1;
}

void vrJoystickDevice::ClearActions() { current = Sample{}; }

// Leaves the held inputs in previous and nothing in current, so a GetState right after it reports
// their actions as released. The axes are not copied because Bits never reads them.
void vrJoystickDevice::EndFrame() {
  previous.x = current.x;
  previous.y = current.y;
  previous.z = current.z;
  for (int b = 0; b < ButtonCount; ++b) previous.buttons[b] = current.buttons[b];
  current = Sample{};
}
