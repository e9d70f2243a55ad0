// The drawing device over the fake window host and the fake GL: a renderer
// started over its own block, the window layer on the fake host, the
// registry with its device, and a main display of 768 x 1024 opened through
// the device.
#pragma once
#include "core/params/profile.h"
#include "platform/window/glfw.h"
#include "platform/window/win_backend.h"
#include "scene/device/draw_device_2d.h"
#include "scene/device/fade_words.h"
#include "scene/device/display_device.h"
#include "scene/resources/res_registry.h"
#include "scene/device/view_2d.h"
#include "tests/render/render_fixture.h"
#include "tests/support/win_fake_host.h"

class DeviceFixture : public RenderFixture {
 protected:
  void SetUp() override {
    host.current = {1920, 1080, 24, 60};
    host.workArea = {0, 0, 1920, 1080};
    glfw_SetBackend(&backend);
    ASSERT_EQ(glfwInit(), 1);
    gl.extensions = "GL_EXT_compiled_vertex_array GL_ARB_multitexture";
    Start(8, 2);
    g_Profile.m_Width = 768;
    g_Profile.m_Height = 1024;
    registry = new zov_cResRegistry2D();
    device = zov_cResRegistry::GetDevice();
    testing::internal::CaptureStdout();
    display = registry->InitDevice(nullptr);
    testing::internal::GetCapturedStdout();
    g_FadeLevel = 0.0f;
    g_FadeEnabled = 0;
    g_FadeColor = {0, 0, 0};
    g_BackdropTexture = -1;
  }
  void TearDown() override {
    delete device;
    delete registry;
    glfwTerminate();
    glfw_SetBackend(nullptr);
  }

  win_FakeHost host;
  glfw_WinBackend backend{host};
  zov_cResRegistry* registry = nullptr;
  zov_c2DDrawDevice* device = nullptr;
  zov_cDisplayDevice* display = nullptr;
};
