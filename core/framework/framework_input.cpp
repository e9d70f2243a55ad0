#include "core/framework/framework_input.h"

#include <cstring>

#include "platform/window/glfw.h"
#include "platform/input/input_device.h"

InputDeviceState g_InputDevices[INPUT_MAX_DEVICES];
uint8_t g_InputDeviceCount;

namespace {

enum { kTypeTouch = 9 };

// Beside the records: the devices, their action states, the last pointer
// position and the Wiimote cursor offsets.
vrInputDevice* g_keyboard;
vrInputDevice* g_pointers[INPUT_MAX_DEVICES];
vrActionState g_keyboardActions;
vrActionState g_pointerActions[INPUT_MAX_DEVICES];
int32_t g_lastPointerX, g_lastPointerY;
int32_t g_wiimoteOffsetX, g_wiimoteOffsetY;

void WindowDisplay(int32_t* width, int32_t* height, float* aspect) {
  int w = 0, h = 0;
  glfwGetWindowSize(&w, &h);
  *width = w;
  *height = h;
  *aspect = w > 0 ? static_cast<float>(h) / static_cast<float>(w) : 0.75f;
}

core_InputDisplayQuery g_display = WindowDisplay;

// The i-th float of a device's data block.
float DataFloat(const void* data, int i) {
  float v;
  std::memcpy(&v, static_cast<const uint8_t*>(data) + i * sizeof(float), sizeof v);
  return v;
}

uint16_t DataHalf(const void* data, int i) {
  uint16_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(data) + i * sizeof(uint16_t), sizeof v);
  return v;
}

void MovePointer(InputDeviceState& rec, int32_t x, int32_t y) {
  rec.previousX = rec.x;
  rec.previousY = rec.y;
  rec.x = x;
  rec.y = y;
  g_lastPointerX = x;
  g_lastPointerY = y;
}

void PollWiimote(InputDeviceState& rec, vrInputDevice* dev, const vrActionState& actions) {
  rec.sampled = rec.current = actions.current;
  if (actions.current)
    rec.idle = 0;
  else if (rec.idle < INPUT_IDLE_LIMIT)
    ++rec.idle;
  // A remote left alone for a minute stops shaking whatever the game asks.
  dev->SetRumble(rec.idle < INPUT_IDLE_LIMIT ? rec.rumble : 0);
  rec.data = actions.data;
  if (!actions.data) return;
  const void* d = actions.data;
  rec.pointerValid = DataFloat(d, 8) != 0.0f;
  rec.flag = DataFloat(d, 10) != 0.0f;
  if (rec.pointerValid)
    MovePointer(rec, static_cast<int32_t>(DataFloat(d, 6) * 832.0f - g_wiimoteOffsetX),
                static_cast<int32_t>(DataFloat(d, 7) * 624.0f - g_wiimoteOffsetY));
  for (int i = 0; i < 3; ++i) rec.motion[i] = DataFloat(d, 2 + i);
  rec.extra[0] = DataFloat(d, 12);
  rec.extra[1] = DataFloat(d, 13);
}

void PollTouch(InputDeviceState& rec, const vrActionState& actions, int32_t width,
               int32_t height) {
  const void* d = actions.data;
  rec.data = d;
  rec.sampled = rec.current = (d && DataHalf(d, 1)) ? INPUT_MOUSE_LEFT : 0;
  if (!d) return;
  rec.pointerValid = 1;
  MovePointer(rec, static_cast<int32_t>(width * DataFloat(d, 6)),
              static_cast<int32_t>(height * DataFloat(d, 22)));
  for (int i = 0; i < 3; ++i) rec.motion[i] = DataFloat(d, 2 + i);
}

// The keyboard's actions with the mouse buttons added at their own bits.
void PollMouse(InputDeviceState& rec, const vrActionState& actions, int32_t width,
               int32_t height) {
  uint32_t bits = 0;
  if (g_keyboard) {
    g_keyboard->Poll();
    g_keyboard->GetState(&g_keyboardActions);
    bits = g_keyboardActions.current;
  }
  if (actions.current & 0x100) bits |= INPUT_MOUSE_MIDDLE;
  if (actions.current & 0x40) bits |= INPUT_MOUSE_LEFT;
  if (actions.current & 0x80) bits |= INPUT_MOUSE_RIGHT;
  rec.sampled = rec.current = bits;
  rec.data = actions.data;
  rec.previousX = rec.x;
  rec.previousY = rec.y;
  if (!actions.data) return;
  int32_t x = static_cast<int32_t>(DataFloat(actions.data, 0));
  int32_t y = static_cast<int32_t>(DataFloat(actions.data, 1));
  rec.x = g_lastPointerX = x;
  rec.y = g_lastPointerY = y;
  rec.pointerValid = x > 0 && x < width && y > 0 && y < height;
}

}  // namespace

void core_InputSetDisplayQuery(core_InputDisplayQuery query) {
  g_display = query ? query : WindowDisplay;
}

// The records only: the start-up resets them after setting the devices up,
// and the count must stay for the frames to poll the devices.
void core_InputReset() { std::memset(g_InputDevices, 0, sizeof g_InputDevices); }

void core_InputInit() {
  core_InputReset();
  g_InputDeviceCount = 1;  // only the first record is polled
  g_keyboard = zov_InitInputDevices(VR_INPUT_KEYBOARD, 1);
  if (g_keyboard) g_keyboard->Reset();
  for (int slot = 0; slot < INPUT_MAX_DEVICES; ++slot) {
    vrInputDevice* dev = zov_InitInputDevices(VR_INPUT_WIIMOTE, slot + 1);
    if (!dev) dev = zov_InitInputDevices(VR_INPUT_MOUSE, slot + 1);
    if (dev) dev->Reset();
    g_pointers[slot] = dev;
  }
  vrResetActionState(&g_keyboardActions);
  for (vrActionState& a : g_pointerActions) vrResetActionState(&a);
  g_lastPointerX = g_lastPointerY = 0;
  int32_t width, height;
  float aspect;
  g_display(&width, &height, &aspect);
  g_wiimoteOffsetY = 72;
  g_wiimoteOffsetX = aspect < 0.58f ? 42 : 96;
}

void core_InputPoll() {
  int32_t width, height;
  float aspect;
  g_display(&width, &height, &aspect);
  for (int i = 0; i < g_InputDeviceCount && i < INPUT_MAX_DEVICES; ++i) {
    vrInputDevice* dev = g_pointers[i];
    if (!dev) continue;
    InputDeviceState& rec = g_InputDevices[i];
    vrActionState& actions = g_pointerActions[i];
    dev->Poll();
    dev->GetState(&actions);
    if (dev->type == VR_INPUT_WIIMOTE)
      PollWiimote(rec, dev, actions);
    else if (dev->type == kTypeTouch)
      PollTouch(rec, actions, width, height);
    else
      PollMouse(rec, actions, width, height);
  }
}

void core_InputUpdate() {
  // Every press and release counts however short it is: sticky states keep
  // them until read (a window opened since start-up has cleared the modes,
  // so they are set where the frame reads), and the one latch of the frame
  // lets the keyboard device, the mouse and the key sets see the same keys.
  glfwEnable(GLFW_STICKY_KEYS);
  glfwEnable(GLFW_STICKY_MOUSE_BUTTONS);
  glfwLatchInput();
  core_InputPoll();
  for (int i = 0; i < g_InputDeviceCount && i < INPUT_MAX_DEVICES; ++i) {
    InputDeviceState& rec = g_InputDevices[i];
    rec.changed = rec.current ^ rec.previous;
    rec.pressed = rec.changed & rec.current;
    rec.released = rec.changed & rec.previous;
    rec.previous = rec.current;
  }
}

void core_InputShutdown() {
  for (vrInputDevice* dev : g_pointers)
    if (dev) dev->SetRumble(0);
}

vrInputDevice* core_InputKeyboard() { return g_keyboard; }

vrInputDevice* core_InputPointer(int slot) {
  return slot >= 0 && slot < INPUT_MAX_DEVICES ? g_pointers[slot] : nullptr;
}

void core_InputSetPointer(int slot, vrInputDevice* device) {
  if (slot >= 0 && slot < INPUT_MAX_DEVICES) g_pointers[slot] = device;
}
