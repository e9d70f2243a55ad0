/*
 * Samples one key for each of 32 actions and reports the actions that are down or have changed.
 * Poll moves each action's flag to previous and reads its bound key straight from the window
 * layer; the key sets serve only for names here. PressActions and ClearActions change the current
 * flags, so they belong between Poll and GetState, which compares the two arrays.
 */
#include "platform/input/keyboard_device.h"

#include <cstring>

#include "platform/window/glfw.h"
#include "platform/input/key_set.h"

namespace {
bool ValidAction(int action) { return action >= 0 && action < vrKeyboardDevice::ActionCount; }
}  // namespace

void vrKeyboardDevice::Reset() {
  glfwEnable(GLFW_KEY_REPEAT);
  std::memset(current, 0, sizeof current);
  std::memset(previous, 0, sizeof previous);
  // Actions not set below keep code 0, which GetBinding names UNDEFINED.
  std::memset(binding, 0, sizeof binding);
  binding[0] = GLFW_KEY_RIGHT;
  binding[1] = GLFW_KEY_LEFT;
  binding[2] = GLFW_KEY_UP;
  binding[3] = GLFW_KEY_DOWN;
  binding[6] = GLFW_KEY_LALT;
  binding[7] = GLFW_KEY_RALT;
  binding[8] = GLFW_KEY_SPACE;
  binding[9] = GLFW_KEY_RCTRL;
  binding[10] = GLFW_KEY_KP_ADD;
  binding[11] = GLFW_KEY_LSHIFT;
  binding[12] = GLFW_KEY_KP_SUBTRACT;
  binding[13] = GLFW_KEY_LCTRL;
  binding[14] = GLFW_KEY_HOME;
}

void vrKeyboardDevice::EnumKeys(vrEnumKeysCallback callback, void* context) {
  if (!callback) return;
  auto offer = [&](int code) {
    // The record lives only for this one call, so a callback that keeps the key must copy it; the
    // name stays valid.
    vrBindableKey key{static_cast<uint16_t>(code), vrKeyGetName(code)};
    callback(&key, context);
  };
  offer(GLFW_KEY_SPACE);
  for (int c = '0'; c <= '9'; ++c) offer(c);
  for (int c = 'A'; c <= 'Z'; ++c) offer(c);
  for (int c = GLFW_KEY_ESC; c <= GLFW_KEY_LAST; ++c) offer(c);
}

// The new key counts from the next Poll; until then the action keeps the state read from the old
// one.
void vrKeyboardDevice::SetBinding(int code, int action) {
  if (ValidAction(action)) binding[action] = static_cast<uint16_t>(code);
}

void vrKeyboardDevice::GetBinding(int action, vrBindableKey* key) {
  if (!key || !ValidAction(action)) return;
  key->code = binding[action];
  key->name = vrKeyGetName(binding[action]);
}

void vrKeyboardDevice::Poll() {
  for (int a = 0; a < ActionCount; ++a) {
    // Must come before the new reading, or the change between the two frames would be lost.
    previous[a] = current[a];
    current[a] = glfwGetKey(binding[a]) ? 1 : 0;
  }
}

// Actions 0..3 are the arrows (bits 0..3 and the direction); actions 4 and 5
// give no bit; 6..31 give their own bit.
void vrKeyboardDevice::GetState(vrActionState* state) {
  if (!state) return;
  state->previous = state->current;
  uint32_t bits = 0, pressed = 0, released = 0;
  state->x = state->y = state->z = 0;
  for (int a = 0; a < ActionCount; ++a) {
    if (a == 4 || a == 5) continue;
    uint32_t bit = 1u << a;
    if (current[a]) {
      bits |= bit;
      // With opposite arrows held both bits are set, but the later test decides the direction:
      // left gives x = -1, down gives y = 1.
      if (a == 0) state->x = 1;
      if (a == 1) state->x = -1;
      if (a == 2) state->y = -1;
      if (a == 3) state->y = 1;
    }
    if (current[a] && !previous[a]) pressed |= bit;
    if (!current[a] && previous[a]) released |= bit;
  }
  state->current = bits;
  state->pressed = pressed;
  state->released = released;
  state->data = nullptr;
  ApplyMasks(state);
}

void vrKeyboardDevice::PressActions(const vrActionState* actions) {
  if (!actions) return;
  // Only adds actions: those already down stay down, and bits that are 0 release nothing.
  for (int a = 0; a < ActionCount; ++a)
    if (actions->current & (1u << a)) current[a] = 1;
}

// The previous flags stay, so actions held at the last Poll come out as released in the next
// GetState.
void vrKeyboardDevice::ClearActions() { std::memset(current, 0, sizeof current); }

void vrKeyboardDevice::EndFrame() {
  std::memcpy(previous, current, sizeof previous);
  std::memset(current, 0, sizeof current);
}
