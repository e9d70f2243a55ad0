// System information: the record's layout, the address text and device
// identifier, the refresh on each call, and the host's adapter choice.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/framework/platform_services.h"
#include "core/framework/system_info.h"
#include "platform/posix/host_system.h"

namespace fs = std::filesystem;

namespace {
// A fake /sys/class/net and machine-id file.
class HostNet : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::absolute(std::string("net_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "class");
    host_SetNetClassFolder((root_ / "class").c_str());
    host_SetMachineIdFile((root_ / "machine-id").c_str());
  }
  void TearDown() override {
    host_SetNetClassFolder(nullptr);
    host_SetMachineIdFile(nullptr);
    vrSystemInfoSetAdapterAddress(nullptr);
    fs::remove_all(root_);
  }
  void Interface(const std::string& name, const std::string& address, const std::string& type = "1") {
    fs::create_directories(root_ / "class" / name);
    std::ofstream(root_ / "class" / name / "address") << address << "\n";
    std::ofstream(root_ / "class" / name / "type") << type << "\n";
  }
  std::string Address() {
    uint8_t a[6];
    host_GetAdapterAddress(a);
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", a[0], a[1], a[2], a[3], a[4], a[5]);
    return text;
  }
  fs::path root_;
};
}  // namespace

TEST(SystemInfo, RecordOffsetsInTheBytes) {
  const uint8_t address[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  vrSystemInfoSetAdapterAddress(address);
  vrSystemInfo info;
  std::memset(&info, 0xEE, sizeof info);
  vrGetSystemInfo(&info);
  vrSystemInfoSetAdapterAddress(nullptr);
  uint8_t bytes[308];
  std::memcpy(bytes, &info, sizeof bytes);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 259)), "00:1a:2b:3c:4d:5e");
  EXPECT_EQ(bytes[259 + 17], 0);
  uint32_t word;
  std::memcpy(&word, bytes + 12, 4);
  EXPECT_EQ(word, 0u);  // little-endian machine
  std::memcpy(&word, bytes + 0, 4);
  EXPECT_EQ(word, static_cast<uint32_t>(VR_OS_LINUX));
  EXPECT_STREQ(reinterpret_cast<char*>(bytes + 80), "Linux");
  std::memcpy(&word, bytes + 28, 4);
  EXPECT_GE(word, 1u);  // processors
  std::memcpy(&word, bytes + 32, 4);
  EXPECT_GT(word, 1024u);  // kilobytes of memory
  // The date at 304: day, month, 16-bit year, as the C library tells it.
  std::time_t now = std::time(nullptr);
  std::tm t;
  localtime_r(&now, &t);
  EXPECT_EQ(bytes[304], t.tm_mday);
  EXPECT_EQ(bytes[305], t.tm_mon + 1);
  EXPECT_EQ(bytes[306] | bytes[307] << 8, t.tm_year + 1900);
}

TEST(SystemInfo, DeviceIdIsWin32AndTheAddressText) {
  const uint8_t address[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  vrSystemInfoSetAdapterAddress(address);
  EXPECT_STREQ(doDivivivizGetDeviceId(), "WIN3200:1a:2b:3c:4d:5e");
  vrSystemInfoSetAdapterAddress(nullptr);
  // On this machine, from one call to the next, the identity is the same.
  const std::string first = doDivivivizGetDeviceId();
  EXPECT_EQ(first.size(), 22u);
  EXPECT_EQ(first.substr(0, 5), "WIN32");
  EXPECT_EQ(doDivivivizGetDeviceId(), first);
}

TEST(SystemInfo, NamesComeFromTheTablesByCode) {
  EXPECT_STREQ(vrSystemInfoOsVersionName(vrSystemInfoOsVersionCode(6)), "Linux 6.x");
  EXPECT_STREQ(vrSystemInfoOsVersionName(vrSystemInfoOsVersionCode(9)), "Unknown Linux version");
  EXPECT_STREQ(vrSystemInfoOsVersionName(12), "Windows 7even");
  EXPECT_STREQ(vrSystemInfoOsKindName(999), "Unknown environment");
  const struct { const char* vendor; uint32_t family, model; const char* name; } table[] = {
      {"GenuineIntel", 4, 1, "i486 DX"},     {"GenuineIntel", 5, 4, "Pentium MMX (P55C)"},
      {"GenuineIntel", 6, 0xF, "Core2 Duo"}, {"AuthenticAMD", 0xF, 0x2B, "Athlon64"},
      {"AuthenticAMD", 0x10, 2, "PhenomX4"}, {"AuthenticAMD", 0x19, 0x21, "Ryzen"},
      {"SomeoneElse", 6, 1, "Unknown model"}, {"", 0, 0, "Unknown model"},
  };
  for (const auto& c : table) {
    const uint32_t vendor = vrSystemInfoVendorCode(c.vendor);
    EXPECT_STREQ(vrSystemInfoModelName(vrSystemInfoModelCode(vendor, c.family, c.model)), c.name) << c.vendor;
  }
  EXPECT_STREQ(vrSystemInfoVendorName(vrSystemInfoVendorCode("SomeoneElse")), "Unknown vendor");
}

TEST_F(HostNet, FirstNonLoopbackInterfaceInSortedOrder) {
  Interface("lo", "00:00:00:00:00:00", "772");
  Interface("wlp2s0", "aa:bb:cc:dd:ee:ff");
  Interface("enp3s0", "00:1A:2B:3C:4D:5E");
  Interface("dummy", "00:00:00:00:00:00");  // no address: passed over
  Interface("a_loop", "12:34:56:78:9a:bc", "772");
  EXPECT_EQ(Address(), "00:1a:2b:3c:4d:5e");
  uint8_t a[6];
  EXPECT_EQ(host_GetAdapterAddress(a), 1);
}

TEST_F(HostNet, WithoutAnAdapterTheFallbackIsStableAndLocal) {
  Interface("lo", "00:00:00:00:00:00", "772");
  std::ofstream(root_ / "machine-id") << "0123456789abcdef0123456789abcdef\n";
  uint8_t a[6];
  EXPECT_EQ(host_GetAdapterAddress(a), 0);
  const std::string first = Address();
  EXPECT_EQ(Address(), first);
  EXPECT_EQ(a[0] & 0x03, 0x02);  // locally administered, unicast
  std::ofstream(root_ / "machine-id") << "another machine\n";
  EXPECT_NE(Address(), first);
  fs::remove(root_ / "class" / "lo" / "address");
  fs::remove_all(root_ / "class");  // no interface folder at all
  EXPECT_EQ(host_GetAdapterAddress(a), 0);
}

TEST_F(HostNet, EachCallRefreshesTheAddressText) {
  Interface("eth0", "02:00:00:00:00:01");
  vrSystemInfo info;
  vrGetSystemInfo(&info);
  EXPECT_STREQ(info.macAddress, "02:00:00:00:00:01");
  const uint32_t memory = info.memoryTotal;
  fs::remove_all(root_ / "class" / "eth0");
  Interface("eth0", "02:00:00:00:00:02");
  vrGetSystemInfo(&info);
  EXPECT_STREQ(info.macAddress, "02:00:00:00:00:02");
  EXPECT_EQ(info.memoryTotal, memory);  // filled once
  EXPECT_STREQ(doDivivivizGetDeviceId(), "WIN3202:00:00:00:00:02");
}
