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
  // The folder carries the running test's name, so no two tests of this fixture share a tree. It
  // is removed first because a run that stopped before TearDown leaves its links behind, and
  // creating a link that exists throws. Only the path of machine-id is set here; a test that wants
  // the file writes it.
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
  // An interface as sysfs shows it: class/<name> links to the device's
  // folder, devices/<device>/net/<name>, which holds address and type.
  void Interface(const std::string& name, const std::string& address, const std::string& device = kPci,
                 const std::string& type = "1") {
    // With the defaults, "eth0" becomes class/eth0 linking to
    // ../devices/pci0000:00/0000:00:1f.6/net/eth0. The device part of the link's target is what
    // tells one kind of interface from another. A name can be used again only after its link in
    // class has been removed.
    const fs::path folder = root_ / "devices" / device / "net" / name;
    fs::create_directories(folder);
    std::ofstream(folder / "address") << address << "\n";
    std::ofstream(folder / "type") << type << "\n";
    fs::create_directory_symlink(fs::relative(folder, root_ / "class"), root_ / "class" / name);
  }
  // Both hardware paths begin with a PCI root, so that prefix alone can't tell a USB adapter from
  // a built-in one; only the usb2 part further down does.
  static constexpr const char* kPci = "pci0000:00/0000:00:1f.6";
  static constexpr const char* kUsb = "pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0";
  static constexpr const char* kVirtual = "virtual";
  // The return value is dropped on purpose: the bytes are filled in for a fallback address too, so
  // this serves tests with and without an adapter.
  std::string Address() {
    uint8_t a[6];
    host_GetAdapterAddress(a);
    // Six pairs of digits, five colons and the terminator make 18.
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", a[0], a[1], a[2], a[3], a[4], a[5]);
    return text;
  }
  fs::path root_;
};
}  // namespace

// Reads the record as raw bytes at fixed offsets instead of through its fields, so a field that
// moves fails here even though code using its name would still compile.
TEST(SystemInfo, RecordOffsetsInTheBytes) {
  const uint8_t address[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  vrSystemInfoSetAdapterAddress(address);
  vrSystemInfo info;
  // The filler makes sure that a zero found later, such as the text's terminator, was written by
  // the call.
  std::memset(&info, 0xEE, sizeof info);
  vrGetSystemInfo(&info);
  vrSystemInfoSetAdapterAddress(nullptr);
  uint8_t bytes[308];
  std::memcpy(bytes, &info, sizeof bytes);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 259)), "00:1a:2b:3c:4d:5e");
  // The 17 characters take bytes 259 to 275, so the terminator is byte 276.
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
  // The low byte comes first: 2024 is 0x07E8, stored as E8 then 07. The shift binds tighter than
  // the bitwise or, so no parentheses are needed.
  EXPECT_EQ(bytes[306] | bytes[307] << 8, t.tm_year + 1900);
}

TEST(SystemInfo, DeviceIdIsWin32AndTheAddressText) {
  const uint8_t address[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  vrSystemInfoSetAdapterAddress(address);
  EXPECT_STREQ(doDivivivizGetDeviceId(), "WIN3200:1a:2b:3c:4d:5e");
  vrSystemInfoSetAdapterAddress(nullptr);
  // On this machine, from one call to the next, the identity is the same.
  const std::string first = doDivivivizGetDeviceId();
  // Five characters of "WIN32" and 17 of address text.
  EXPECT_EQ(first.size(), 22u);
  EXPECT_EQ(first.substr(0, 5), "WIN32");
  EXPECT_EQ(doDivivivizGetDeviceId(), first);
}

TEST(SystemInfo, NamesComeFromTheTablesByCode) {
  // Two steps: the release number becomes a code, and the code selects the text. Release 9 has no
  // entry and ends at the unknown name, while the 12 below is passed directly as a code.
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
    // The vendor's code is part of the model lookup: family 6 gives a name under GenuineIntel but
    // not under SomeoneElse.
    EXPECT_STREQ(vrSystemInfoModelName(vrSystemInfoModelCode(vendor, c.family, c.model)), c.name) << c.vendor;
  }
  EXPECT_STREQ(vrSystemInfoVendorName(vrSystemInfoVendorCode("SomeoneElse")), "Unknown vendor");
}

// In sorted order a_loop and dummy come before enp3s0 and must be rejected, the first for its type
// of 772, the second for its zero address. enp4s0 would also qualify but sorts later. The files
// hold upper-case digits; the lower case expected comes from the formatting in Address.
TEST_F(HostNet, FirstPhysicalUniversalInterfaceInSortedOrder) {
  Interface("lo", "00:00:00:00:00:00", kVirtual, "772");
  Interface("wlp2s0", "aa:bb:cc:dd:ee:ff");  // a group address: no adapter's own
  Interface("enp3s0", "00:1A:2B:3C:4D:5E");
  Interface("enp4s0", "00:1A:2B:3C:4D:60");
  Interface("dummy", "00:00:00:00:00:00");  // no address: passed over
  Interface("a_loop", "12:34:56:78:9a:bc", kPci, "772");
  EXPECT_EQ(Address(), "00:1a:2b:3c:4d:5e");
  uint8_t a[6];
  // 1 reports an address read from an adapter; the tests below get 0 when it came from elsewhere.
  EXPECT_EQ(host_GetAdapterAddress(a), 1);
}

TEST_F(HostNet, SoftwareAndPluggedInterfacesNeverChangeTheIdentity) {
  Interface("wlp2s0", "00:21:6a:01:02:03");
  const std::string identity = Address();
  EXPECT_EQ(identity, "00:21:6a:01:02:03");
  // Everything a container tool, a VPN, a hypervisor or a USB dongle adds,
  // with names that sort first.
  Interface("br-4f2a", "00:11:22:33:44:55", kVirtual);
  // The first byte 00 looks like a manufacturer's address, so only the place under devices/virtual
  // rules this one out.
  Interface("docker0", "00:42:ac:11:00:01", kVirtual);
  Interface("tun0", "00:00:5e:00:53:01", kVirtual);
  Interface("virbr0", "52:54:00:12:34:56", kVirtual);
  // A hardware address that sorts before wlp2s0, yet it must lose to the adapter that isn't on
  // USB.
  Interface("enx00e04c680001", "00:e0:4c:68:00:01", kUsb);
  // 0x06 has bit 0x02 set, the mark of a locally administered address, so it is refused although
  // its device path is the ordinary PCI one.
  Interface("eno1", "06:aa:bb:cc:dd:ee");  // locally administered, set by software
  Interface("ghost", "00:99:99:99:99:99", "../elsewhere");  // not under devices/
  EXPECT_EQ(Address(), identity);
  // A USB adapter counts only when it is the one adapter there is.
  fs::remove(root_ / "class" / "wlp2s0");
  // The virtual, local and misplaced interfaces are still present and still don't count.
  EXPECT_EQ(Address(), "00:e0:4c:68:00:01");
  uint8_t a[6];
  EXPECT_EQ(host_GetAdapterAddress(a), 1);
}

TEST_F(HostNet, WithoutAnAdapterTheFallbackIsStableAndLocal) {
  Interface("lo", "00:00:00:00:00:00", kVirtual, "772");
  Interface("docker0", "00:42:ac:11:00:01", kVirtual);
  std::ofstream(root_ / "machine-id") << "0123456789abcdef0123456789abcdef\n";
  uint8_t a[6];
  // 0 is not a failure: the six bytes are filled with the fallback.
  EXPECT_EQ(host_GetAdapterAddress(a), 0);
  const std::string first = Address();
  EXPECT_EQ(Address(), first);
  // Bit 0x01 marks a group address and bit 0x02 a local one, so the fallback can't coincide with a
  // manufacturer's universal address.
  EXPECT_EQ(a[0] & 0x03, 0x02);  // locally administered, unicast
  // Opening the stream again empties the file, and the temporary closes at the end of the
  // statement, so the next call reads just this text.
  std::ofstream(root_ / "machine-id") << "another machine\n";
  EXPECT_NE(Address(), first);
  fs::remove_all(root_ / "class");  // no interface folder at all
  EXPECT_EQ(host_GetAdapterAddress(a), 0);
}

// One record is filled twice with the interface replaced in between: the address must follow the
// change, while the memory size must stay as first read.
TEST_F(HostNet, EachCallRefreshesTheAddressText) {
  Interface("eth0", "00:00:00:00:00:01");
  vrSystemInfo info;
  vrGetSystemInfo(&info);
  EXPECT_STREQ(info.macAddress, "00:00:00:00:00:01");
  const uint32_t memory = info.memoryTotal;
  fs::remove(root_ / "class" / "eth0");
  fs::remove_all(root_ / "devices");
  Interface("eth0", "00:00:00:00:00:02");
  vrGetSystemInfo(&info);
  EXPECT_STREQ(info.macAddress, "00:00:00:00:00:02");
  EXPECT_EQ(info.memoryTotal, memory);  // filled once
  EXPECT_STREQ(doDivivivizGetDeviceId(), "WIN3200:00:00:00:00:02");
}

TEST_F(HostNet, ATestsAddressInTheEnvironmentStandsInForTheAdapter) {
  Interface("eth0", "00:00:00:00:00:01");
  setenv(kHostTestAdapterVariable, "02:00:00:00:00:0b", 1);
  uint8_t a[6];
  // The variable wins over eth0, and the result is 0 because no adapter supplied the address.
  EXPECT_EQ(host_GetAdapterAddress(a), 0);
  EXPECT_STREQ(doDivivivizGetDeviceId(), "WIN3202:00:00:00:00:0b");
  // One pair short, a trailing colon, digits that aren't hexadecimal, and no text: each is ignored
  // as a whole, and eth0 is used again.
  for (const char* bad : {"02:00:00:00:00", "02:00:00:00:00:0b:", "zz:00:00:00:00:0b", ""}) {
    setenv(kHostTestAdapterVariable, bad, 1);
    EXPECT_EQ(Address(), "00:00:00:00:00:01") << bad;
  }
  // TearDown doesn't clear this variable, and it would override the adapters of later tests in the
  // same process.
  unsetenv(kHostTestAdapterVariable);
  EXPECT_EQ(host_GetAdapterAddress(a), 1);
}
