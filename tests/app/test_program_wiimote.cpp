// The program's Wiimote device: built by the static initialisers, never
// connected, and carrying the driver into the program.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/input/input_device.h"
#include "wiimote/wiimote_program_device.h"

namespace {

// Threads of this process.
int ThreadCount() {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    (void)entry;
    ++n;
  }
  return n;
}

TEST(ProgramWiimote, BuiltBeforeMainAndNeverConnected) {
  // Linked the way the program links it, the object was built before the
  // test began: its constructor gave it its identity and bindings.
  vrWiimoteDevice* device = vrGetWiimoteDevice();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device, vrGetWiimoteDevice());
  EXPECT_EQ(device->type, VR_INPUT_WIIMOTE);
  EXPECT_STREQ(device->name, "Wiimote");
  EXPECT_EQ(device->PlayerIndex(), 0);
  vrBindableKey key{};
  device->GetBinding(4, &key);
  EXPECT_STREQ(key.name, "BUTTONA");
  // Nothing opened, nothing running: the process's only thread is this one.
  EXPECT_EQ(device->connected, 0);
  EXPECT_FALSE(device->remote.IsConnected());
  EXPECT_EQ(Wiimote::ConnectedCount(), 0);
  EXPECT_EQ(ThreadCount(), 1);
  // Unconnected, it reads nothing and sends nothing.
  device->remote.state.buttons = 0x800;  // as if button A were down
  device->Poll();
  vrActionState state;
  vrResetActionState(&state);
  device->GetState(&state);
  EXPECT_EQ(state.current, 0u);
  device->SetRumble(1);
  EXPECT_EQ(ThreadCount(), 1);
  device->SetRumble(0);
  device->remote.state.buttons = 0;
  // The start-up's device factory still hands no Wiimote out.
  EXPECT_EQ(zov_InitInputDevices(VR_INPUT_WIIMOTE, 1), nullptr);
}

TEST(ProgramWiimote, TheProgramCarriesTheDriver) {
  // The device's connect routine and the driver it calls are in the
  // program's file: its search text among them.
  std::ifstream file(VIVAR_BINARY_DIR "/app/vivar", std::ios::binary);
  ASSERT_TRUE(file.good());
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find("  Looking for a Wiimote     "), std::string::npos);
}

}  // namespace
