// The HID host over Linux hidraw: /dev/hidrawN devices, their numbers from
// HIDIOCGRAWINFO, reports through read and write, the control channel's
// set-output-report through HIDIOCSOUTPUT, and waits with poll over the
// device and an eventfd that Wake signals.
#pragma once
#include "platform/hid/host_hid.h"

// The one hidraw host (never null).
host_HidHost* host_HidRawHost();
