// A window-layer back end without a display, for tests. Its window "opens"
// at once; events are queued by the Push calls and handled, as a window
// procedure would, by the next glfwPollEvents (or glfwSwapBuffers with auto
// poll). The desktop mode, the video-mode list, the GL strings and the
// outcome of start and open can be set; what the layer asked of the host is
// recorded in the public fields.
#pragma once
#include <string>
#include <vector>

#include "platform/window/glfw_backend.h"

class glfw_NullBackend : public glfw_Backend {
 public:
  glfw_NullBackend();

  // Settings.
  int startResult = 1;
  int openResult = 1;
  GLFWvidmode desktopMode;
  std::vector<GLFWvidmode> videoModes;
  std::string glVersion = "1.4.0";
  std::string glExtensions;
  std::string platformExtensions;
  int accelerated = 1;

  // Record of what the layer did.
  int started = 0;
  int shutdowns = 0;
  int windowOpen = 0;
  glfw_WindowConfig lastConfig{};
  std::string title;
  int windowX = 0, windowY = 0;
  int cursorHidden = 0;
  int cursorX = 0, cursorY = 0;
  int swapCount = 0;
  int swapInterval = 0;
  int systemKeysProtected = 0;

  // Events, handled at the next poll in the order pushed.
  void PushKey(int key, int action);
  void PushChar(int character, int action);
  void PushMouseButton(int button, int action);
  void PushMouseMove(int x, int y);  // client position, as the host reports it
  void PushWheel(int steps);         // whole wheel steps, negative towards the user
  void PushResize(int width, int height);
  void PushActivate(int active, int minimized);
  void PushClose();  // the user closes the window
  size_t PendingEvents() const { return events_.size(); }

  // glfw_Backend.
  int Start() override;
  void Shutdown() override;
  int OpenWindow(const glfw_WindowConfig& config) override;
  void CloseWindow() override;
  void RefreshWindowParams() override;
  void SetWindowTitle(const char* text) override;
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
  void EnableSystemKeys() override;
  void DisableSystemKeys() override;

 private:
  enum Kind { Key, Char, Button, Move, Wheel, Resize, Activate, Close };
  struct Event {
    Kind kind;
    int a, b;
  };
  void Handle(const Event& e);
  void Deactivate();
  void Reactivate();

  std::vector<Event> events_;
};
