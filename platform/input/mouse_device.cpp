/*
 * Turns pointer motion, wheel steps and three buttons into action bits and a direction. Poll
 * measures the motion since the last poll and keeps the sample before it; GetState maps both
 * samples to actions and compares them. SetBinding writes binding, which GetBinding reports, and
 * g_mouseInputAction, which decides the bits. Reset comes before the first Poll, or the first
 * motion would be measured from 0, 0.
 */
#include "platform/input/mouse_device.h"

#include "platform/window/glfw.h"

namespace {
const char* const kInputNames[vrMouseDevice::InputCount] = {
    "RIGHT", "LEFT", "UP", "DOWN", "FORWARD", "BACKWARD",
    "LBUTTON", "RBUTTON", "MBUTTON", "UNDEFINED"};

// Input -> action, shared by every mouse device.
uint8_t g_mouseInputAction[vrMouseDevice::InputCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

uint32_t ActionBit(int input) { return 1u << g_mouseInputAction[input]; }
}  // namespace

const char* vrMouseDevice::InputName(int input) {
  return input >= 0 && input < InputCount ? kInputNames[input] : kInputNames[InputUndefined];
}

void vrMouseDevice::Reset() {
  for (int a = 0; a < ActionCount; ++a)
    binding[a] = static_cast<uint8_t>(a < InputCount ? a : InputUndefined);
  for (int i = 0; i < InputCount; ++i) g_mouseInputAction[i] = static_cast<uint8_t>(i);
  current = Sample{};
  previous = Sample{};
  pressedByCode = 0;
  // Motion counts from where the pointer is now.
  glfwGetMousePos(&lastX, &lastY);
  lastWheel = glfwGetMouseWheel();
}

void vrMouseDevice::EnumKeys(vrEnumKeysCallback callback, void* context) {
  // Passing InputUndefined as the count offers inputs 0..8 and leaves the undefined one out.
  EnumInputNames(callback, context, kInputNames, InputUndefined);
}

void vrMouseDevice::SetBinding(int code, int action) {
  if (action < 0 || action >= ActionCount || code < 0 || code >= InputCount) return;
  binding[action] = static_cast<uint8_t>(code);
  g_mouseInputAction[code] = static_cast<uint8_t>(action);
}

void vrMouseDevice::GetBinding(int action, vrBindableKey* key) {
  if (!key || action < 0 || action >= ActionCount) return;
  key->code = binding[action];
  key->name = InputName(binding[action]);
}

void vrMouseDevice::Poll() {
  previous = current;
  // Starting from the last position makes the motion 0 if the call writes nothing.
  int x = lastX, y = lastY;
  glfwGetMousePos(&x, &y);
  int wheel = glfwGetMouseWheel();
  // The differences need the old position, so it is replaced only afterwards: from 100 to 107
  // gives dx = 7, then lastX = 107.
  current.dx = x - lastX;
  current.dy = y - lastY;
  current.dwheel = wheel - lastWheel;
  lastX = x;
  lastY = y;
  lastWheel = wheel;
  position[0] = static_cast<float>(x);
  position[1] = static_cast<float>(y);
  for (int b = 0; b < 3; ++b) current.buttons[b] = glfwGetMouseButton(b) ? 1 : 0;
  pressedByCode = 0;
}

// Motion acts like a held key: the first poll that moves right presses its action, further ones
// keep it down, and the first without such motion releases it.
uint32_t vrMouseDevice::Bits(const Sample& s) const {
  uint32_t bits = 0;
  if (s.dx > 0) bits |= ActionBit(InputRight);
  if (s.dx < 0) bits |= ActionBit(InputLeft);
  if (s.dy > 0) bits |= ActionBit(InputDown);
  if (s.dy < 0) bits |= ActionBit(InputUp);
  if (s.dwheel > 0) bits |= ActionBit(InputBackward);
  if (s.dwheel < 0) bits |= ActionBit(InputForward);
  for (int b = 0; b < 3; ++b)
    if (s.buttons[b]) bits |= ActionBit(InputLButton + b);
  return bits;
}

// The direction is the mean of this poll's motion and the one before,
// unless it was set by PressActions.
void vrMouseDevice::GetState(vrActionState* state) {
  if (!state) return;
  state->previous = state->current;
  if (pressedByCode) {
    state->x = static_cast<int16_t>(current.dx);
    state->y = static_cast<int16_t>(current.dy);
    state->z = static_cast<int16_t>(current.dwheel);
  } else {
    // The division drops the fraction: 5 after 2 gives 3, and 1 after 0 gives 0 although the bit
    // for moving right is set.
    state->x = static_cast<int16_t>((current.dx + previous.dx) / 2);
    state->y = static_cast<int16_t>((current.dy + previous.dy) / 2);
    state->z = static_cast<int16_t>((current.dwheel + previous.dwheel) / 2);
  }
  uint32_t now = Bits(current), before = Bits(previous);
  state->current = now;
  state->pressed = now & ~before;
  state->released = before & ~now;
  // Points into the device, so the values change with the next Poll.
  state->data = position;
  ApplyMasks(state);
}

void vrMouseDevice::PressActions(const vrActionState* actions) {
  if (!actions) return;
  // Replaces the whole sample, so buttons really held are dropped unless their bits are set. Poll
  // does the same to a forced sample, so call this after it.
  current = Sample{};
  current.dx = actions->x;
  current.dy = actions->y;
  current.dwheel = actions->z;
  // Goes through the same table as Bits, so a button bound to action 12 is pressed by bit 12 and
  // reported as bit 12.
  for (int b = 0; b < 3; ++b)
    current.buttons[b] = (actions->current & ActionBit(InputLButton + b)) ? 1 : 0;
  pressedByCode = 1;
}

void vrMouseDevice::ClearActions() { current = Sample{}; }

// Empties both samples, so no release is reported afterwards. The last position stays, and the
// next Poll still measures from it.
void vrMouseDevice::EndFrame() {
  current = Sample{};
  previous = Sample{};
}
