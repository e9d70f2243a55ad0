// System information: operating system, processor, memory, byte order,
// user, language, date and the network-adapter address text. The address
// text makes the device identifier the online service knows the player by,
// so it must stay the same from run to run on one machine.
#pragma once
#include <cstddef>
#include <cstdint>

enum {
  VR_OS_UNKNOWN = 0, VR_OS_WINDOWS = 1, VR_OS_LINUX = 2,  // OS kind codes
  VR_BYTE_ORDER_LITTLE = 0, VR_BYTE_ORDER_BIG = 2,
};

// 308 bytes; the fields past the ten words are byte arrays, so the layout is
// the same in every build.
struct vrSystemInfo {
  uint32_t osKind;          // VR_OS_*
  uint32_t osVersion;       // row of the OS version table
  uint32_t cpuVendor;       // row of the vendor table
  uint32_t byteOrder;       // VR_BYTE_ORDER_*
  uint32_t cpuModel;        // row of the model table
  uint32_t cpuFeatures;     // identification leaf 1, EDX
  uint32_t cpuSpeed;        // MHz
  uint32_t cpuCount;
  uint32_t memoryTotal;     // kilobytes
  uint32_t memoryAvailable; // kilobytes
  char userName[32];
  char language[8];         // "fr_FR", "C", "" when unset
  char osKindName[31];
  char cpuVendorName[31];
  char osVersionName[64];
  char cpuModelName[53];
  char macAddress[18];      // "%02x:%02x:%02x:%02x:%02x:%02x"
  uint8_t reserved[27];
  uint8_t day;              // 1..31; 0 when the local time is unknown
  uint8_t month;            // 1..12
  uint16_t year;
};
static_assert(sizeof(vrSystemInfo) == 308, "system information record is 308 bytes");
static_assert(offsetof(vrSystemInfo, memoryTotal) == 32, "memory words");
static_assert(offsetof(vrSystemInfo, userName) == 40, "user name");
static_assert(offsetof(vrSystemInfo, osKindName) == 80, "names");
static_assert(offsetof(vrSystemInfo, macAddress) == 259, "address text at byte 259");
static_assert(offsetof(vrSystemInfo, day) == 304 && offsetof(vrSystemInfo, year) == 306, "date at 304");

// Fills the record once, then on every call refreshes the date and the
// address text and copies the record out.
void vrGetSystemInfo(vrSystemInfo* out);
// Writes the adapter-address text into the record.
void vrGetMacAddress(vrSystemInfo* info);
// Fixes the adapter address (six bytes) for tests and tools; null goes back
// to the host's own.
void vrSystemInfoSetAdapterAddress(const uint8_t* address);

// Name-table rows by code ("Unknown ..." rows for codes out of range).
const char* vrSystemInfoOsKindName(uint32_t code);
const char* vrSystemInfoOsVersionName(uint32_t code);
const char* vrSystemInfoVendorName(uint32_t code);
const char* vrSystemInfoModelName(uint32_t code);
// Decoding of what the host reports into those codes.
uint32_t vrSystemInfoOsVersionCode(int linuxMajor);
uint32_t vrSystemInfoVendorCode(const char* vendorText);
uint32_t vrSystemInfoModelCode(uint32_t vendorCode, uint32_t family, uint32_t model);
