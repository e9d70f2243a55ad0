// The window layer's back end over a window-system host (win_host.h): window
// open and close, pixel-format read-back, size, iconify and restore, the
// message pump, cursor, display modes and GL queries. The X11 host makes it
// the game's back end (x11_backend.h); tests run it over a fake host.
#pragma once
#include "platform/window/glfw_backend.h"
#include "platform/window/win_host.h"

class glfw_WinBackend : public glfw_Backend {
 public:
  explicit glfw_WinBackend(win_Host& host) : host_(host) {}

  int Start() override;
  void Shutdown() override;
  int OpenWindow(const glfw_WindowConfig& config) override;
  void CloseWindow() override;
  void RefreshWindowParams() override;
  void SetWindowTitle(const char* title) override;
  void SetWindowSize(int width, int height) override;
  void SetWindowPos(int x, int y) override;
  void IconifyWindow() override;
  void RestoreWindow() override;
  void SwapBuffers() override;
  void SwapInterval(int interval) override;
  void PollEvents() override;
  void HideMouseCursor() override;
  void ShowMouseCursor() override;
  void SetMouseCursorPos(int x, int y) override;
  int GetVideoModes(GLFWvidmode* list, int maxcount) override;
  void GetDesktopMode(GLFWvidmode* mode) override;
  const char* GetGLString(unsigned int name) override;
  int PlatformExtensionSupported(const char* extension) override;
  void* GetProcAddress(const char* procname) override;
  // There is no system-wide keyboard hook on this host: the window sees every
  // key either way, so protecting the system keys changes nothing here.
  void EnableSystemKeys() override {}
  void DisableSystemKeys() override {}
  // Joysticks keep the interface's answer: none present.

 private:
  win_Host& host_;
  int openRefreshRate_ = 0;  // the refresh-rate hint of the open
  bool windowMade_ = false;
};
