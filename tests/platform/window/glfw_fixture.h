// A window layer started over the null back end, with one window open.
#pragma once
#include <gtest/gtest.h>

#include "platform/window/glfw.h"
#include "platform/window/glfw_layer_state.h"
#include "platform/window/glfw_null_backend.h"

class NullWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    glfw_SetBackend(&host);
    ASSERT_EQ(glfwInit(), 1);
    if (openWindow) {
      ASSERT_EQ(glfwOpenWindow(800, 600, 8, 8, 8, 8, 24, 8, GLFW_WINDOW), 1);
    }
  }
  void TearDown() override {
    glfwTerminate();
    glfw_SetBackend(nullptr);
  }
  // Pushes events and runs the pump once.
  void Poll() { glfwPollEvents(); }

  glfw_NullBackend host;
  bool openWindow = true;
};
