// The window-system host over Xlib, GLX and XRandR: one GL window, its X
// events turned into the window procedure's messages, display modes and
// monitors. Key messages carry the X keycode as their scan code and the
// modifier state, so the key's characters are read from the keyboard map.
#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/window/win_host.h"

class x11_Host : public win_Host {
 public:
  x11_Host() = default;
  ~x11_Host() override;

  bool Connect() override;
  void Disconnect() override;
  int VersionCode() override { return WIN_VERSION_LATER; }

  bool CreateGLWindow(const win_WindowSpec& spec) override;
  void DestroyGLWindow() override;
  bool DescribePixelFormat(win_PixelFormat* format) override;
  void SetWindowTitle(const char* title) override;
  void MoveWindow(int x, int y) override;
  void ResizeWindow(int width, int height) override;
  void SwapBuffers() override;
  bool ShowsBackdrop() override;
  const char* PlatformExtensions() override;
  void* GetProcAddress(const char* name) override;

  bool PeekMessage(win_Msg* msg, bool remove) override;
  void PostQuitMessage() override;

  int ToAscii(const win_Msg& msg) override;
  int ToUnicode(const win_Msg& msg, unsigned* chars, int max) override;
  unsigned KeyCharacter(const win_Msg& msg) override;
  int ScanCodeOf(int vk) override;
  bool AsyncKeyDown(int vk) override;

  bool EnumDisplayMode(int index, win_DisplayMode* mode) override;
  bool RegistryDisplayMode(win_DisplayMode* mode) override;
  bool CurrentDisplayMode(win_DisplayMode* mode) override;
  bool ChangeDisplayMode(const win_DisplayMode* mode, bool withFrequency) override;
  int MonitorCount() override;
  bool NearestWorkArea(const win_Rect& rect, win_Rect* work) override;

  void MinimizeWindow() override;
  void RestoreWindow() override;
  void ShowCursor(bool show) override;
  void CaptureMouse(bool capture) override;
  void SetCursorPos(int x, int y) override;

  // For tests that drive the window with injected input.
  void* Display() const { return display_; }
  unsigned long Window() const { return window_; }
  // The window's backdrop pixmap while it shows one, else 0.
  unsigned long Backdrop() const { return backdrop_; }
  // For tests: the window's GLX context, and the context the GL warm-up
  // made that no window has taken (null when none; waits for the warm-up).
  void* Context() const { return context_; }
  void* WarmContext() {
    WaitGLWarmUp();
    return warmContext_;
  }

 private:
  struct Mode {
    win_DisplayMode mode;
    unsigned long id;  // XRandR mode, 0 for the screen's size alone
  };
  void ReadEvents();
  void Translate(void* event);
  void LoadModes();
  bool ApplyMode(unsigned long id, int width, int height);
  void SetSizeHints(int width, int height, bool fixed, int x, int y, bool placed);
  // GL's first call on a display loads and starts the driver, tens of
  // milliseconds on a software renderer. Connect starts that on a thread of
  // its own, with a context for the visual a window of colour and depth
  // bits alone gets; the next GLX call on this display waits for it first
  // (WaitGLWarmUp: until the thread is done with the display and has left
  // its results, not until it has ended), and the first window takes the
  // context when its visual is that one. Disconnect joins the thread.
  // Before it starts, this thread loads the GL library itself
  // (vrPreloadGLSystemLibrary): a library load on this thread while the
  // driver loads would wait for the driver's whole load.
  void StartGLWarmUp();
  void WaitGLWarmUp();
  void JoinGLWarmUp();
  void DropWarmContext();
  void DropBackdrop();

  void* display_ = nullptr;
  int screen_ = 0;
  unsigned long root_ = 0;
  unsigned long window_ = 0;
  unsigned long colormap_ = 0;
  unsigned long blankCursor_ = 0;
  unsigned long backdrop_ = 0;  // the window's background pixmap until its first present
  void* context_ = nullptr;
  void* visual_ = nullptr;  // XVisualInfo of the window
  bool fullscreen_ = false;
  bool mapped_ = false;
  bool iconic_ = false;
  int width_ = 0, height_ = 0;
  unsigned long atomProtocols_ = 0, atomDelete_ = 0;
  std::deque<win_Msg> queue_;
  std::thread warmUp_;
  // Set by the warm-up under warmMutex_ once its results below are written;
  // the main thread reads them only after seeing it.
  std::mutex warmMutex_;
  std::condition_variable warmDoneSignal_;
  bool warmDone_ = false;
  void* warmContext_ = nullptr;     // GLXContext made by the warm-up, not yet taken
  unsigned long warmVisualId_ = 0;  // the visual it was made for

  // Display modes: the output's modes, the CRTC driving it and the mode it
  // had when we connected (the desktop's own mode).
  std::vector<Mode> modes_;
  unsigned long crtc_ = 0, output_ = 0;
  unsigned long savedModeId_ = 0;
  win_DisplayMode saved_ = {};
  bool modeChanged_ = false;
  int depthBits_ = 32;
};
