// A display test suite whose cases run in child processes (RunInChild in
// tests/support/child_run.h): it holds one X connection for the whole suite,
// so that an X server that resets when its last client leaves is never
// mid-reset when the next case or child connects. Cases skip without a
// display.
#pragma once
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on

class X11ChildSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { display_ = XOpenDisplay(nullptr); }
  static void TearDownTestSuite() {
    if (display_) XCloseDisplay(display_);
    display_ = nullptr;
  }
  void SetUp() override {
    if (!display_) GTEST_SKIP() << "no X display";
  }
  static inline Display* display_ = nullptr;
};
