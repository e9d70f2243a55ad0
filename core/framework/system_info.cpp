#include "core/framework/system_info.h"

#include <cstdio>
#include <cstring>

#include "platform/posix/host_system.h"

namespace {
const char* const kOsKinds[] = {"Unknown environment", "Windows", "Linux"};
const char* const kOsVersions[] = {
    "Unknown environment", "Windows95", "Windows95 OSR2", "Windows98", "Windows98 SE", "WindowsNT3.x",
    "WindowsNT4", "Windows Millenium", "Windows 2000", "WindowsNT 2000 pro", "WindowsXP", "Windows Vista",
    "Windows 7even", "Windows 8", "Windows 10", "Unknown Windows version", "Linux 2.x", "Linux 3.x",
    "Linux 4.x", "Linux 5.x", "Linux 6.x", "Unknown Linux version"};
constexpr uint32_t kLinux2 = 16, kUnknownLinux = 21;
const char* const kVendors[] = {"Unknown vendor", "Intel", "AMD", "Cyrix", "Centaur", "Hygon"};
const char* const kVendorTexts[] = {"", "GenuineIntel", "AuthenticAMD", "CyrixInstead", "CentaurHauls", "HygonGenuine"};
const char* const kModels[] = {"Unknown model", "i486 DX",    "Pentium",       "Pentium MMX (P55C)", "Pentium Pro",
                               "Pentium II",    "Pentium III", "Pentium 4",     "Core2 Duo",          "Core i series",
                               "Athlon",        "Athlon64",    "PhenomX4",      "Ryzen"};
enum {
  kUnknownModel, kI486, kPentium, kPentiumMmx, kPentiumPro, kPentium2, kPentium3, kPentium4, kCore2, kCoreI,
  kAthlon, kAthlon64, kPhenomX4, kRyzen
};

template <size_t N>
const char* Row(const char* const (&table)[N], uint32_t code) {
  return code < N ? table[code] : table[0];
}

// Copies as much of text as fits, always terminated.
void Copy(char* out, size_t size, const char* text) {
  const size_t n = text ? strnlen(text, size - 1) : 0;
  std::memcpy(out, text ? text : "", n);
  out[n] = 0;
}

uint32_t Kilobytes(uint64_t bytes) {
  const uint64_t kb = bytes / 1024;
  return kb > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(kb);
}

struct SystemInfoState {
  bool filled = false;
  bool fixedAddress = false;
  uint8_t address[6] = {};
  vrSystemInfo info = {};
};
SystemInfoState g_SystemInfo;

void Fill(vrSystemInfo* info) {
  std::memset(info, 0, sizeof *info);
  host_SystemFacts f;
  host_GetSystemFacts(&f);
  info->osKind = std::strcmp(f.sysname, "Linux") == 0 ? VR_OS_LINUX : VR_OS_UNKNOWN;
  info->osVersion = info->osKind == VR_OS_LINUX ? vrSystemInfoOsVersionCode(f.kernelMajor) : 0;
  info->cpuVendor = vrSystemInfoVendorCode(f.cpuVendor);
  const uint16_t probe = 258;
  const bool little = *reinterpret_cast<const uint8_t*>(&probe) == 2;
  info->byteOrder = little ? static_cast<uint32_t>(VR_BYTE_ORDER_LITTLE) : static_cast<uint32_t>(VR_BYTE_ORDER_BIG);
  info->cpuModel = vrSystemInfoModelCode(info->cpuVendor, f.cpuFamily, f.cpuModel);
  info->cpuFeatures = f.cpuFeatures;
  info->cpuSpeed = f.cpuMhz;
  info->cpuCount = f.cpuCount;
  info->memoryTotal = Kilobytes(f.memoryTotal);
  info->memoryAvailable = Kilobytes(f.memoryFree);
  Copy(info->userName, sizeof info->userName, f.userName);
  // "fr_FR.UTF-8" and "fr_FR@euro" give "fr_FR".
  Copy(info->language, sizeof info->language, f.language);
  info->language[std::strcspn(info->language, ".@")] = 0;
  Copy(info->osKindName, sizeof info->osKindName, vrSystemInfoOsKindName(info->osKind));
  Copy(info->cpuVendorName, sizeof info->cpuVendorName, vrSystemInfoVendorName(info->cpuVendor));
  Copy(info->osVersionName, sizeof info->osVersionName, vrSystemInfoOsVersionName(info->osVersion));
  Copy(info->cpuModelName, sizeof info->cpuModelName, vrSystemInfoModelName(info->cpuModel));
}
}  // namespace

const char* vrSystemInfoOsKindName(uint32_t code) { return Row(kOsKinds, code); }
const char* vrSystemInfoOsVersionName(uint32_t code) { return Row(kOsVersions, code); }
const char* vrSystemInfoVendorName(uint32_t code) { return Row(kVendors, code); }
const char* vrSystemInfoModelName(uint32_t code) { return Row(kModels, code); }

uint32_t vrSystemInfoOsVersionCode(int linuxMajor) {
  return linuxMajor >= 2 && linuxMajor <= 6 ? kLinux2 + static_cast<uint32_t>(linuxMajor - 2) : kUnknownLinux;
}

uint32_t vrSystemInfoVendorCode(const char* vendorText) {
  if (!vendorText || !*vendorText) return 0;
  for (uint32_t i = 1; i < sizeof kVendorTexts / sizeof kVendorTexts[0]; ++i)
    if (std::strcmp(vendorText, kVendorTexts[i]) == 0) return i;
  return 0;
}

uint32_t vrSystemInfoModelCode(uint32_t vendor, uint32_t family, uint32_t model) {
  if (vendor == 1) {  // Intel
    switch (family) {
      case 4: return kI486;
      case 5: return model == 4 || model == 8 ? kPentiumMmx : kPentium;
      case 15: return kPentium4;
      case 6:
        if (model == 1) return kPentiumPro;
        if (model == 3 || model == 5 || model == 6) return kPentium2;
        if (model >= 7 && model <= 0xB) return kPentium3;
        if (model == 0xF || model == 0x16 || model == 0x17 || model == 0x1D) return kCore2;
        if (model >= 0x1A) return kCoreI;
        return kUnknownModel;
      default: return kUnknownModel;
    }
  }
  if (vendor == 2 || vendor == 5) {  // AMD, Hygon
    if (family == 6) return kAthlon;
    if (family == 0xF) return kAthlon64;
    if (family == 0x10) return kPhenomX4;
    if (family >= 0x17) return kRyzen;
  }
  return kUnknownModel;
}

void vrGetMacAddress(vrSystemInfo* info) {
  if (!info) return;
  SystemInfoState& s = g_SystemInfo;
  uint8_t a[6];
  if (s.fixedAddress)
    std::memcpy(a, s.address, sizeof a);
  else
    host_GetAdapterAddress(a);
  std::snprintf(info->macAddress, sizeof info->macAddress, "%02x:%02x:%02x:%02x:%02x:%02x", a[0], a[1], a[2], a[3],
                a[4], a[5]);
}

void vrSystemInfoSetAdapterAddress(const uint8_t* address) {
  SystemInfoState& s = g_SystemInfo;
  s.fixedAddress = address != nullptr;
  if (address) std::memcpy(s.address, address, sizeof s.address);
}

void vrGetSystemInfo(vrSystemInfo* out) {
  SystemInfoState& s = g_SystemInfo;
  if (!s.filled) {
    Fill(&s.info);
    s.filled = true;
  }
  int day = 0, month = 0, year = 0;
  if (!host_LocalDate(&day, &month, &year)) day = month = year = 0;
  s.info.day = static_cast<uint8_t>(day);
  s.info.month = static_cast<uint8_t>(month);
  s.info.year = static_cast<uint16_t>(year);
  vrGetMacAddress(&s.info);
  if (out) std::memcpy(out, &s.info, sizeof *out);
}
