// What the host tells about itself: kernel, processor, memory, user,
// language, local date and a network-adapter address.
#pragma once
#include <cstdint>

struct host_SystemFacts {
  char sysname[65];   // "Linux"
  char release[65];   // "6.1.0-18-amd64"
  int kernelMajor;    // from release; 0 when unknown
  char cpuVendor[13]; // the identification instruction's vendor text, "" when none
  uint32_t cpuFamily; // with the extended family added
  uint32_t cpuModel;  // with the extended model added
  uint32_t cpuFeatures;  // leaf 1 EDX feature bits
  uint32_t cpuMhz;       // /proc/cpuinfo "cpu MHz", else cpufreq; 0 when unknown
  uint32_t cpuCount;
  uint64_t memoryTotal;   // bytes
  uint64_t memoryFree;    // bytes
  char userName[64];      // "" when unknown
  char language[64];      // LANG (or LC_ALL, LC_MESSAGES), "" when unset
};
void host_GetSystemFacts(host_SystemFacts* facts);

// Today's local date; 0 when the local time is not available.
int host_LocalDate(int* day, int* month, int* year);

// The address of the machine's own network adapter, the same on every start
// whatever software adds: the first interface in sorted name order whose
// device is a physical one (not under devices/virtual: no bridge, tunnel,
// veth, docker0 or virbr0), not the loopback, with a universally administered
// unicast address; adapters on USB only when no fixed one qualifies. When
// there is none, six bytes made from the machine's identity (/etc/machine-id,
// else the host name), marked locally administered so they never pass for a
// real adapter. Returns 1 for an adapter's address, 0 for the fallback.
// A test that starts several programs gives each its own address through
// the environment variable below ("02:00:00:00:00:01"); it then stands in
// for the adapter (result 0). Nothing but tests sets it.
int host_GetAdapterAddress(uint8_t address[6]);
#define kHostTestAdapterVariable "VIVAR_TEST_ADAPTER_ADDRESS"
// Reads "xx:xx:xx:xx:xx:xx"; 1 when the text is exactly that.
int host_ParseAdapterAddress(const char* text, uint8_t address[6]);

// Test seams: the folder listing the interfaces (default "/sys/class/net";
// each entry a link to its device's folder, as in sysfs)
// and the machine-identity file (default "/etc/machine-id"). Null restores.
void host_SetNetClassFolder(const char* folder);
void host_SetMachineIdFile(const char* file);

// Sets the environment variable name to value unless it is set already
// (the user's own choice wins). Call before other threads read the
// environment.
void host_SetEnvDefault(const char* name, const char* value);
