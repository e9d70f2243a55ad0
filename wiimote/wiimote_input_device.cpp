/*
 * Turns the state of one Wii remote into the bits of 32 bindable actions. Connect opens the
 * remote, and Poll then stores the button word, its press and release edges and the float data.
 * GetState maps the stored words through the action-to-input table without refreshing the remote,
 * so it shows nothing newer than the last Poll. Until Connect succeeds, Poll returns at once.
 */
#include "wiimote/wiimote_input_device.h"

#include <cstdio>

namespace {
const char* const kInputNames[vrWiimoteDevice::InputCount] = {
    "RIGHT",        "LEFT",     "UP",       "DOWN",     "BUTTONA",  "BUTTONB",  "BUTTON_HOME",
    "BUTTON_PLUS", "BUTTON_MINUS", "BUTTON_1", "BUTTON_2", "BUTTON_Z", "BUTTON_C", "UNDEFINED"};

// The remote's button bits for each input.
const uint32_t kButtonMasks[vrWiimoteDevice::InputUndefined] = {
    2, 1, 8, 4, 2048, 0x20000, 1024, 0x10000, 16, 512, 4096, 256, 32768};
}  // namespace

const char* vrWiimoteDevice::InputName(int input) {
  return input >= 0 && input < InputCount ? kInputNames[input] : kInputNames[InputUndefined];
}

uint32_t vrWiimoteDevice::ButtonMask(int input) {
  return input >= 0 && input < InputUndefined ? kButtonMasks[input] : 0;
}

// Reset is required here: inputOf has no initializer of its own.
vrWiimoteDevice::vrWiimoteDevice(int player) {
  SetIdentity(VR_INPUT_WIIMOTE, player, "Wiimote");
  Reset();
}

int vrWiimoteDevice::Connect() {
  if (connected || remote.IsConnected()) return connected = 1;
  std::printf("  Looking for a Wiimote     ");
  std::fflush(stdout);
  for (int tries = 0; tries < ConnectTries; ++tries) {
    if (remote.Connect(-1, 0)) {
      connected = 1;
      break;
    }
    std::printf(".");
    std::fflush(stdout);
  }
  std::printf("\n");
  if (!connected) return 0;
  // SetLEDs keeps the low four bits, so player index 2 sends 4 and an index of 4 or more lights
  // nothing.
  remote.SetLEDs(static_cast<uint8_t>(1u << PlayerIndex()));
  // SetReportType refuses other types for a Balance Board, so the choice below is skipped.
  if (remote.IsBalanceBoard()) {
    std::printf("  (Balance Board)");
    std::fflush(stdout);
    return 1;
  }
  remote.SetReportType(remote.state.extensionConnected ? Wiimote::IN_BUTTONS_ACCEL_IR_EXT
                                                       : Wiimote::IN_BUTTONS_ACCEL_IR,
                       0);
  return 1;
}

void vrWiimoteDevice::Reset() {
  // Input n goes to action n: action 4 gets InputButtonA, and actions 13 to 31 start unbound.
  for (int a = 0; a < ActionCount; ++a)
    inputOf[a] = static_cast<uint8_t>(a < InputUndefined ? a : InputUndefined);
  buttons = pressedButtons = releasedButtons = 0;
  for (float& v : data) v = 0.0f;
}

void vrWiimoteDevice::EnumKeys(vrEnumKeysCallback callback, void* context) {
  EnumInputNames(callback, context, kInputNames, InputUndefined);
}

void vrWiimoteDevice::SetBinding(int code, int action) {
  // InputUndefined passes this check on purpose of range: binding it leaves the action without an
  // input.
  if (action < 0 || action >= ActionCount || code < 0 || code >= InputCount) return;
  inputOf[action] = static_cast<uint8_t>(code);
}

void vrWiimoteDevice::GetBinding(int action, vrBindableKey* key) {
  if (!key || action < 0 || action >= ActionCount) return;
  key->code = inputOf[action];
  key->name = InputName(inputOf[action]);
}

// Copies the remote's state: buttons with their edges, accelerations over
// 255, the first dot the camera sees over 1024 x 768, the extension's stick.
void vrWiimoteDevice::Poll() {
  if (!connected) return;
  remote.RefreshState();
  if (remote.ConnectionLost()) {
    connected = 0;
    return;
  }
  const WiimoteState& s = remote.state;
  uint32_t now = s.buttons;
  // Edges are worked out even when RefreshState reports no change, so a held button counts as
  // pressed for one Poll only. Going from 2 to 3 gives pressed 1 and released 0.
  pressedButtons = now & ~buttons;
  releasedButtons = buttons & ~now;
  buttons = now;
  for (int i = 0; i < 3; ++i) data[DataAccelX + i] = s.accelRaw[i] / 255.0f;
  // With no visible dot the pointer keeps its last position; only this flag tells that it is
  // stale.
  data[DataPointerSeen] = 0.0f;
  for (const WiimoteState::Dot& dot : s.dots) {
    if (!dot.visible) continue;
    data[DataPointerX] = dot.rawX / 1024.0f;
    data[DataPointerY] = dot.rawY / 768.0f;
    data[DataPointerSeen] = 1.0f;
    break;
  }
  data[DataExtension] = s.extensionConnected ? 1.0f : 0.0f;
  data[DataStickX] = s.extensionConnected ? s.nunchuk.stick.x : 0.0f;
  data[DataStickY] = s.extensionConnected ? s.nunchuk.stick.y : 0.0f;
}

// Several actions may share an input, and each gets its bit. The axes are written only for a held
// direction that is bound, so the caller must zero them first. If opposite directions are held,
// the highest action number wins.
uint32_t vrWiimoteDevice::Bits(uint32_t buttonWord, int16_t* x, int16_t* y) const {
  uint32_t bits = 0;
  for (int a = 0; a < ActionCount; ++a) {
    int input = inputOf[a];
    if (input >= InputUndefined || !(buttonWord & kButtonMasks[input])) continue;
    bits |= 1u << a;
    if (x && input == InputRight) *x = 1;
    if (x && input == InputLeft) *x = -1;
    if (y && input == InputUp) *y = -1;
    if (y && input == InputDown) *y = 1;
  }
  return bits;
}

void vrWiimoteDevice::GetState(vrActionState* state) {
  if (!state) return;
  state->previous = state->current;
  state->x = state->y = state->z = 0;
  state->current = Bits(buttons, &state->x, &state->y);
  state->pressed = Bits(pressedButtons, nullptr, nullptr);
  state->released = Bits(releasedButtons, nullptr, nullptr);
  // Points at this device's own array, so the next Poll changes what the caller sees.
  state->data = data;
  ApplyMasks(state);
}

void vrWiimoteDevice::SetRumble(int on) {
  // Reduced to 0 or 1 so that 5 after 1 is no change and sends no report.
  on = on ? 1 : 0;
  if (on == rumble) return;
  rumble = on;
  remote.SetRumble(on != 0);
}
