// The gamma ramp without a display: the ramp written is kept and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/x11/x11_gamma.h"

namespace {

TEST(Gamma, KeptWhenThereIsNoServerGamma) {
  // No display at all: nothing can take the ramp, so it is kept here.
  const char* display = std::getenv("DISPLAY");
  std::string saved = display ? display : "";
  unsetenv("DISPLAY");

  uint16_t ramp[768], back[768];
  ASSERT_EQ(host_GetDeviceGammaRamp(ramp), 1);
  EXPECT_EQ(ramp[0], 0);  // a straight ramp before anything is written
  EXPECT_EQ(ramp[255], 65535);
  EXPECT_EQ(ramp[256 + 128], 128 * 257);
  for (int i = 0; i < 768; ++i) ramp[i] = static_cast<uint16_t>(i * 85);
  ASSERT_EQ(host_SetDeviceGammaRamp(ramp), 1);
  ASSERT_EQ(host_GetDeviceGammaRamp(back), 1);
  for (int i = 0; i < 768; ++i) ASSERT_EQ(back[i], ramp[i]) << i;
  EXPECT_EQ(host_GetDeviceGammaRamp(nullptr), 0);
  EXPECT_EQ(host_SetDeviceGammaRamp(nullptr), 0);

  if (display) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace
