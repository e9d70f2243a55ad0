// OpenAL loaded by name: present, absent, and loaded once.
#include <gtest/gtest.h>

#include "platform/gl/al_loader.h"
#include "platform/posix/host_library.h"

namespace {

TEST(ALLoader, MissingLibraryLeavesEveryEntryNull) {
  vrUnloadOpenAL();
  vrSetOpenALLibraryName("libno-such-openal.so.7");
  EXPECT_EQ(vrLoadOpenAL(), 0);
  EXPECT_EQ(vrAL.alcOpenDevice, nullptr);
  EXPECT_EQ(vrAL.alGetError, nullptr);
  vrSetOpenALLibraryName(nullptr);
}

TEST(ALLoader, LoadsOnceAndUnloads) {
  host_Library probe = host_LoadLibrary(VR_AL_LIBRARY);
  if (!probe) GTEST_SKIP() << VR_AL_LIBRARY << " is not installed";
  host_FreeLibrary(probe);

  vrUnloadOpenAL();
  ASSERT_EQ(vrLoadOpenAL(), 1);
  EXPECT_NE(vrAL.alEnable, nullptr);
  EXPECT_NE(vrAL.alSourceUnqueueBuffers, nullptr);
  EXPECT_NE(vrAL.alcOpenDevice, nullptr);
  EXPECT_NE(vrAL.alcGetEnumValue, nullptr);
  // Already loaded: answered at once, whatever the name now says.
  vrSetOpenALLibraryName("libno-such-openal.so.7");
  EXPECT_EQ(vrLoadOpenAL(), 1);
  vrSetOpenALLibraryName(nullptr);
  vrUnloadOpenAL();
  EXPECT_EQ(vrAL.alcOpenDevice, nullptr);
}

}  // namespace
