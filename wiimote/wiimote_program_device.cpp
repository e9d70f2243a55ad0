// The program's Wiimote input device object.
#include "wiimote/wiimote_program_device.h"

namespace {
// Its construction sets the device's identity and default bindings only.
vrWiimoteDevice g_WiimoteDevice(1);
}  // namespace

vrWiimoteDevice* vrGetWiimoteDevice() { return &g_WiimoteDevice; }
