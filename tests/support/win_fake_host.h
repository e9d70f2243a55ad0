// A window-system host filled by hand: a message queue, a keyboard whose
// keys are described per virtual key, display modes, monitors and a log of
// the window calls.
#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/window/win_host.h"

// Answers the window layer's host calls from public fields a test sets beforehand, and records
// what was asked of it, so no real window system is involved. Messages put in through Post come
// back in order through PeekMessage. Many calls that would act on the window, cursor or display
// add a line to one shared log, which lets a test check their order as well as their arguments.
// Creating, destroying and swapping also update the state that the pixel-format and backdrop
// queries answer from.
class win_FakeHost : public win_Host {
 public:
  struct Key {
    // ToUnicode returns this value too; 0 means the key yields no character.
    int withState = 0;    // ToAscii answer
    unsigned plain = 0;   // KeyCharacter answer
  };

  int versionCode = WIN_VERSION_LATER;
  std::deque<win_Msg> queue;
  std::map<int, Key> keys;  // by virtual key
  int rightShiftScan = 0x36;
  std::map<int, bool> asyncDown;
  std::vector<win_DisplayMode> modes;
  win_DisplayMode registry = {1280, 1024, 32, 60};
  // When false, RegistryDisplayMode fails and leaves the caller's mode untouched.
  bool registryOk = true;
  // Decides only changes to a given mode; going back to the registry mode succeeds regardless.
  bool changeOk = true;
  int monitors = 1;
  bool workAreaOk = true;
  win_Rect workArea = {0, 0, 1280, 1024};
  // The last rectangle passed to NearestWorkArea, stored even when that call fails.
  win_Rect askedRect = {};
  std::vector<std::string> calls;
  int changes = 0;
  const win_DisplayMode* lastChange = nullptr;

  // Queue helpers: key messages carry the scan code and the extended flag.
  void Post(unsigned message, uintptr_t wParam, intptr_t lParam, unsigned time = 0) {
    queue.push_back({message, wParam, lParam, time, 0});
  }
  // Packs a key message's lParam: repeat count 1 in the low bits, the scan code from bit 16 up.
  // Scan 0x36 without the extended flag gives 0x00360001.
  static intptr_t KeyData(int scan, bool extended = false) {
    return 1 | (static_cast<intptr_t>(scan) << 16) | (extended ? static_cast<intptr_t>(KF_EXTENDED_BIT) : 0);
  }

  // Window services.
  bool connectOk = true;
  bool createOk = true;
  bool windowExists = false;
  win_WindowSpec lastSpec{};
  win_PixelFormat format = {8, 8, 8, 8, 24, 8, 0, 0, 0, 0, 0, 0, 1};
  win_DisplayMode current = {1280, 1024, 32, 60};
  std::string title;
  std::string platformExtensions;
  int swaps = 0;

  bool Connect() override { return connectOk; }
  void Disconnect() override { calls.push_back("disconnect"); }
  int VersionCode() override { return versionCode; }
  bool CreateGLWindow(const win_WindowSpec& spec) override {
    lastSpec = spec;
    // A backdrop needs all three: a creation that succeeds, a host able to show one, and a spec
    // that brings one.
    showsBackdrop = createOk && canShowBackdrop && spec.backdrop;
    // Logged before the result is known, so a refused creation appears too, for example "create
    // 640x480 at 0,0 full screen".
    calls.push_back("create " + std::to_string(spec.width) + "x" + std::to_string(spec.height) + " at " +
                    std::to_string(spec.x) + "," + std::to_string(spec.y) +
                    (spec.fullscreen ? " full screen" : ""));
    windowExists = createOk;
    return createOk;
  }
  void DestroyGLWindow() override {
    calls.push_back("destroy");
    windowExists = false;
  }
  bool DescribePixelFormat(win_PixelFormat* f) override {
    // Fails until a creation has succeeded, and again after the window is destroyed.
    if (!windowExists) return false;
    *f = format;
    return true;
  }
  void SetWindowTitle(const char* t) override { title = t; }
  void MoveWindow(int x, int y) override {
    calls.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  }
  void ResizeWindow(int w, int h) override {
    calls.push_back("resize " + std::to_string(w) + "x" + std::to_string(h));
  }
  void SwapBuffers() override {
    ++swaps;
    showsBackdrop = false;
  }
  // Shows the backdrop its spec gave when canShowBackdrop, until the first swap.
  bool canShowBackdrop = true;
  bool showsBackdrop = false;
  bool ShowsBackdrop() override { return showsBackdrop; }
  const char* PlatformExtensions() override { return platformExtensions.c_str(); }
  void* GetProcAddress(const char* name) override { return nullptr; }
  // Answers from its own field, which ChangeDisplayMode does not update; a test that needs the new
  // mode here sets it by hand.
  bool CurrentDisplayMode(win_DisplayMode* mode) override {
    *mode = current;
    return true;
  }
  bool PeekMessage(win_Msg* msg, bool remove) override {
    if (queue.empty()) return false;
    *msg = queue.front();
    // Without remove the message stays at the front, and the next call returns it again.
    if (remove) queue.pop_front();
    return true;
  }
  // The quit message joins the back of the queue, so messages posted earlier are still delivered
  // first.
  void PostQuitMessage() override { Post(WM_QUIT, 0, 0); }
  // Looking up a key that was not described adds a default entry, so the answer is 0 rather than
  // an error.
  int ToAscii(const win_Msg& m) override { return keys[static_cast<int>(m.wParam)].withState; }
  int ToUnicode(const win_Msg& m, unsigned* chars, int max) override {
    int c = keys[static_cast<int>(m.wParam)].withState;
    if (!c || max < 1) return 0;
    chars[0] = static_cast<unsigned>(c);
    return 1;
  }
  unsigned KeyCharacter(const win_Msg& m) override { return keys[static_cast<int>(m.wParam)].plain; }
  int ScanCodeOf(int vk) override { return vk == VK_RSHIFT ? rightShiftScan : 0; }
  bool AsyncKeyDown(int vk) override { return asyncDown[vk]; }
  bool EnumDisplayMode(int index, win_DisplayMode* mode) override {
    // Failing past the last entry ends a caller's enumeration; with no modes filled in, index 0
    // already fails.
    if (index < 0 || index >= static_cast<int>(modes.size())) return false;
    *mode = modes[index];
    return true;
  }
  bool RegistryDisplayMode(win_DisplayMode* mode) override {
    if (registryOk) *mode = registry;
    return registryOk;
  }
  bool ChangeDisplayMode(const win_DisplayMode* mode, bool withFrequency) override {
    ++changes;
    // A null mode stands for going back to the registry's mode and is logged as "change registry".
    calls.push_back(mode ? "change " + std::to_string(mode->width) + "x" + std::to_string(mode->height)
                         : std::string("change registry"));
    return mode ? changeOk : true;
  }
  int MonitorCount() override { return monitors; }
  bool NearestWorkArea(const win_Rect& rect, win_Rect* work) override {
    askedRect = rect;
    if (workAreaOk) *work = workArea;
    return workAreaOk;
  }
  void MinimizeWindow() override { calls.push_back("minimize"); }
  void RestoreWindow() override { calls.push_back("restore"); }
  void ShowCursor(bool show) override { calls.push_back(show ? "show cursor" : "hide cursor"); }
  void CaptureMouse(bool capture) override { calls.push_back(capture ? "capture" : "release"); }
  void SetCursorPos(int x, int y) override {
    calls.push_back("cursor " + std::to_string(x) + "," + std::to_string(y));
  }
};
