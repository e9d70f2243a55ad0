/*
 * Collects facts about the machine from the C library, the processor and small text files under
 * /proc, /sys and /etc, and writes them into storage the caller owns. The fact record is cleared
 * first, so a source that fails leaves its fields zero or empty unless a second source steps in.
 * The adapter search lists the interface folder, sorts the names, filters them by device and
 * address, and falls back to a digest of the machine's identity. Its two paths live in one shared
 * object that the setters change without a lock, so set them before a search runs.
 */
#include "platform/posix/host_system.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <string>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {
struct HostSeams {
  std::string netClass = "/sys/class/net";
  std::string machineId = "/etc/machine-id";
};
// Built on first use, so a call from another file's static initialiser also finds the paths set.
HostSeams& Seams() {
  static HostSeams s;
  return s;
}

// Cuts text that is too long and still ends it; a null becomes "", so a getenv result can be
// passed straight in.
void Copy(char* out, size_t size, const char* text) { std::snprintf(out, size, "%s", text ? text : ""); }

// First line of a small text file, without its line end; "" when unreadable.
std::string FirstLine(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return "";
  char line[256] = {};
  if (!std::fgets(line, sizeof line, f)) line[0] = 0;
  std::fclose(f);
  // strcspn stops at the first CR or LF, or at the terminator when there is neither, so the write
  // stays inside the text.
  line[std::strcspn(line, "\r\n")] = 0;
  return line;
}

void ReadProcessor(host_SystemFacts* f) {
#if defined(__x86_64__) || defined(__i386__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(0, &a, &b, &c, &d)) {
    // Leaf 0 spreads the vendor text over EBX, EDX, ECX in that order: "Genu", "ineI", "ntel".
    std::memcpy(f->cpuVendor + 0, &b, 4);
    std::memcpy(f->cpuVendor + 4, &d, 4);
    std::memcpy(f->cpuVendor + 8, &c, 4);
    f->cpuVendor[12] = 0;
    // Leaf 0 left the highest supported leaf in a; it is tested before the second call overwrites
    // it.
    if (a >= 1 && __get_cpuid(1, &a, &b, &c, &d)) {
      // For a = 0x906EA the family is 6 and the low model 0xE; the extended model 9 goes in front,
      // giving 0x9E.
      uint32_t family = (a >> 8) & 0xF, model = (a >> 4) & 0xF;
      if (family == 0xF) family += (a >> 20) & 0xFF;
      if (family == 0x6 || family >= 0xF) model += ((a >> 16) & 0xF) << 4;
      f->cpuFamily = family;
      f->cpuModel = model;
      f->cpuFeatures = d;
    }
  }
#endif
  std::FILE* info = std::fopen("/proc/cpuinfo", "r");
  if (info) {
    char line[512];
    while (std::fgets(line, sizeof line, info)) {
      const char* colon = std::strchr(line, ':');
      if (!colon) continue;
      const char* value = colon + 1 + (colon[1] == ' ');
      if (std::strncmp(line, "cpu MHz", 7) == 0) {
        // Adding 0.5 rounds to the nearest whole number: "2399.998" gives 2400. The first
        // processor listed decides.
        f->cpuMhz = static_cast<uint32_t>(std::strtod(value, nullptr) + 0.5);
        break;
      }
    }
    std::fclose(info);
  }
  if (!f->cpuMhz) {
    const std::string khz = FirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    if (!khz.empty()) f->cpuMhz = static_cast<uint32_t>(std::strtoul(khz.c_str(), nullptr, 10) / 1000);
  }
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  f->cpuCount = n > 0 ? static_cast<uint32_t>(n) : 1;
}

bool ParseAddress(const std::string& text, uint8_t out[6]) {
  unsigned v[6];
  char end;
  // The extra %c catches trailing text: six matches mean nothing follows the address, seven mean
  // something does.
  if (std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &end) != 6)
    return false;
  bool zero = true;
  for (int i = 0; i < 6; ++i) {
    out[i] = static_cast<uint8_t>(v[i]);
    zero = zero && v[i] == 0;
  }
  return !zero;
}

// Where an interface's device sits. Its class entry links to the device's
// folder: bridges, tunnels, veth pairs, docker0, virbr0... live under
// devices/virtual and appear and vanish with the software that makes them.
enum { kFixedAdapter = 0, kUsbAdapter = 1, kNotAnAdapter = 2 };
// Resolves the class entry's link and judges by the real path; an entry that cannot be resolved is
// not counted as an adapter.
int AdapterKind(const std::string& classEntry) {
  char* resolved = realpath(classEntry.c_str(), nullptr);
  if (!resolved) return kNotAnAdapter;
  const std::string path = resolved;
  std::free(resolved);
  const size_t at = path.find("/devices/");
  if (at == std::string::npos) return kNotAnAdapter;
  const std::string device = path.substr(at + 9);  // "pci0000:00/...", "virtual/net/br0"
  if (device.compare(0, 8, "virtual/") == 0) return kNotAnAdapter;
  return device.find("/usb") != std::string::npos ? kUsbAdapter : kFixedAdapter;
}

// A maker's address: neither locally administered (set by software, often
// random per boot) nor a group address.
bool UniversalUnicast(const uint8_t a[6]) { return (a[0] & 0x03) == 0; }

// FNV-1a, 64 bits: a stable digest of the machine's identity text.
uint64_t Digest(const std::string& text) {
  // The fallback address comes from this number, so changing either constant gives a machine
  // another address.
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}
}  // namespace

void host_GetSystemFacts(host_SystemFacts* f) {
  if (!f) return;
  std::memset(f, 0, sizeof *f);
  utsname u;
  if (uname(&u) == 0) {
    Copy(f->sysname, sizeof f->sysname, u.sysname);
    Copy(f->release, sizeof f->release, u.release);
    f->kernelMajor = std::atoi(u.release);
  }
  ReadProcessor(f);
  struct sysinfo si;
  if (sysinfo(&si) == 0) {
    // Totals are counted in units of mem_unit bytes; widening before the multiplication keeps a
    // 32-bit long from overflowing.
    f->memoryTotal = static_cast<uint64_t>(si.totalram) * si.mem_unit;
    f->memoryFree = static_cast<uint64_t>(si.freeram) * si.mem_unit;
  }
  passwd pw, *found = nullptr;
  char buffer[4096];
  // A user without an entry gives result 0 with found null, so both are tested. The name points
  // into buffer and must be copied out here.
  if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found)
    Copy(f->userName, sizeof f->userName, found->pw_name);
  else
    Copy(f->userName, sizeof f->userName, std::getenv("USER"));
  // The first variable that is not empty wins: with LC_ALL="" and LANG="de_DE.UTF-8" the result is
  // "de_DE.UTF-8".
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      Copy(f->language, sizeof f->language, value);
      break;
    }
  }
}

int host_LocalDate(int* day, int* month, int* year) {
  std::time_t now = std::time(nullptr);
  std::tm local;
  if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) return 0;
  *day = local.tm_mday;
  *month = local.tm_mon + 1;
  *year = local.tm_year + 1900;
  return 1;
}

// Unlike ParseAddress this accepts an all-zero address, and it leaves the output untouched when
// the text does not match.
int host_ParseAdapterAddress(const char* text, uint8_t address[6]) {
  if (!text) return 0;
  unsigned v[6];
  char end = 0;
  if (std::sscanf(text, "%2x:%2x:%2x:%2x:%2x:%2x%c", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &end) != 6) return 0;
  for (int i = 0; i < 6; ++i) address[i] = static_cast<uint8_t>(v[i]);
  return 1;
}

int host_GetAdapterAddress(uint8_t address[6]) {
  // Two programs started by one test on one machine each need an identity.
  if (host_ParseAdapterAddress(std::getenv(kHostTestAdapterVariable), address)) return 0;
  const HostSeams& s = Seams();
  std::vector<std::string> names;
  if (DIR* dir = opendir(s.netClass.c_str())) {
    while (dirent* e = readdir(dir))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(dir);
  }
  // readdir gives no fixed order; sorting keeps the choice the same between starts. It is plain
  // text order, so "eth10" comes before "eth2".
  std::sort(names.begin(), names.end());
  // Fixed adapters first, then adapters plugged on USB (they come and go);
  // within each, name order. Everything else never counts.
  for (int pass = kFixedAdapter; pass <= kUsbAdapter; ++pass)
    for (const std::string& name : names) {
      const std::string base = s.netClass + "/" + name;
      if (name == "lo" || FirstLine(base + "/type") == "772") continue;  // ARPHRD_LOOPBACK
      if (AdapterKind(base) != pass) continue;
      uint8_t a[6];
      // Reads into a local array, so a rejected candidate never reaches the caller's address.
      if (!ParseAddress(FirstLine(base + "/address"), a) || !UniversalUnicast(a)) continue;
      std::memcpy(address, a, sizeof a);
      return 1;
    }
  std::string identity = FirstLine(s.machineId);
  if (identity.empty()) {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) identity = host;
  }
  const uint64_t h = Digest(identity);
  for (int i = 0; i < 6; ++i) address[i] = static_cast<uint8_t>(h >> (8 * i));
  // Clears the group bit and sets the local one: 0x35 becomes 0x34, then 0x36. UniversalUnicast
  // refuses such an address.
  address[0] = static_cast<uint8_t>((address[0] & 0xFE) | 0x02);  // unicast, locally administered
  return 0;
}

void host_SetNetClassFolder(const char* folder) { Seams().netClass = folder ? folder : "/sys/class/net"; }
void host_SetMachineIdFile(const char* file) { Seams().machineId = file ? file : "/etc/machine-id"; }

void host_SetEnvDefault(const char* name, const char* value) {
  // A variable set to empty text counts as set and is kept.
  if (name && value && !getenv(name)) setenv(name, value, 0);
}
