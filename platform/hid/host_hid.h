// HID devices of the host behind a small interface of our own: a list of the
// devices with their vendor and product numbers, and opened devices that read
// input reports and send output reports. The hidraw host (platform/posix) is
// the default; a test plugs its own host with host_HidSetHost.
//
// Reports are byte arrays whose first byte is the report id. A device may be
// used from several threads at once: one thread waits and reads while others
// write and wake it. Deleting a device closes it; its owner makes sure no
// other thread still uses it.
#pragma once
#include <cstdint>

// One device of the list.
struct host_HidDeviceInfo {
  char path[256];
  uint16_t vendor;
  uint16_t product;
};

// What WaitInput saw.
enum host_HidWait {
  host_HidWaitFailed = -1,  // the device is gone or the wait broke
  host_HidWaitTimeout = 0,
  host_HidWaitReady = 1,    // an input report can be read
  host_HidWaitWoken = 2,    // Wake was called
};

// How an output report sent on the control channel fared.
enum host_HidOutput {
  host_HidOutputSent = 0,
  host_HidOutputBusy = 1,         // try the same report again shortly
  host_HidOutputUnsupported = 2,  // the device or host has no such request
  host_HidOutputFailed = 3,       // the device is gone or refused it
};

class host_HidDevice {
 public:
  virtual ~host_HidDevice() {}
  // Waits up to `milliseconds` for an input report or a Wake (a Wake made
  // while nobody waits ends the next wait at once; one Wake, one wake-up).
  virtual int WaitInput(int milliseconds) = 0;
  // Reads one input report without blocking: its length (each report comes
  // at its own length, at most `size`), 0 when none waits, -1 when the
  // device is gone.
  virtual int Read(uint8_t* report, int size) = 0;
  // Sends an output report on the interrupt channel; false on failure.
  virtual bool Write(const uint8_t* report, int size) = 0;
  // Sends an output report as a set-output-report request on the control
  // channel; one of host_HidOutput.
  virtual int SetOutputReport(const uint8_t* report, int size) = 0;
  // Ends a WaitInput in progress, from any thread.
  virtual void Wake() = 0;
};

class host_HidHost {
 public:
  virtual ~host_HidHost() {}
  // Fills `list` with up to `max` devices, in a stable order; returns how
  // many. Devices whose numbers cannot be read are left out.
  virtual int ListDevices(host_HidDeviceInfo* list, int max) = 0;
  // Opens a listed device for reading and writing; null on failure.
  virtual host_HidDevice* Open(const char* path) = 0;
  // Whether SetOutputReport can work at all on this host.
  virtual bool HasSetOutputReport() = 0;
};

// The host in use: the one set last, else the hidraw host.
host_HidHost* host_HidGetHost();
// Null goes back to the hidraw host. Set it while no device is open.
void host_HidSetHost(host_HidHost* host);
