// A renderer started over a block of its own with the recording fake GL in
// place of a driver, for the renderer's unit tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "render/render_internal.h"
#include "render/vadurov.h"
#include "tests/support/gl_fake.h"

class RenderFixture : public ::testing::Test {
 protected:
  // Starts the renderer with n textures and u units over a 32-byte aligned
  // block holding the tables and extra bytes.
  void Start(uint32_t textures = 8, uint32_t units = 2, uint32_t extra = 0, uint32_t buffers = 0,
             uint32_t meshes = 0, uint32_t projectors = 0) {
    params = {};
    params.textureHandles = textures;
    params.uvChannels = units;
    params.displayLists = buffers;
    params.displayLists2D = meshes;
    params.projectors = projectors;
    ASSERT_EQ(vadurov_GetMemorySize(&params), 1);
    params.memorySize += extra;
    block.assign(params.memorySize + 32, 0xCD);
    params.memory = Aligned();
    testing::internal::CaptureStdout();
    ASSERT_EQ(vadurov_Init(&params), 1);
    initOutput = testing::internal::GetCapturedStdout();
  }
  uint8_t* Aligned() {
    uintptr_t a = reinterpret_cast<uintptr_t>(block.data());
    return block.data() + ((32 - (a & 31)) & 31);
  }
  // The recorded calls of one function, as texts.
  std::vector<std::string> Calls(const std::string& name) const { return gl.callTexts(name); }
  size_t Count(const std::string& name) const { return gl.callTexts(name).size(); }

  vrGLFake gl;
  vadurovParams params{};
  std::vector<uint8_t> block;
  std::string initOutput;
};
