// A window-system host filled by hand: a message queue, a keyboard whose
// keys are described per virtual key, display modes, monitors and a log of
// the window calls.
#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/win_host.h"

class win_FakeHost : public win_Host {
 public:
  struct Key {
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
  bool registryOk = true;
  bool changeOk = true;
  int monitors = 1;
  bool workAreaOk = true;
  win_Rect workArea = {0, 0, 1280, 1024};
  win_Rect askedRect = {};
  std::vector<std::string> calls;
  int changes = 0;
  const win_DisplayMode* lastChange = nullptr;

  // Queue helpers: key messages carry the scan code and the extended flag.
  void Post(unsigned message, uintptr_t wParam, intptr_t lParam, unsigned time = 0) {
    queue.push_back({message, wParam, lParam, time, 0});
  }
  static intptr_t KeyData(int scan, bool extended = false) {
    return 1 | (static_cast<intptr_t>(scan) << 16) | (extended ? static_cast<intptr_t>(KF_EXTENDED_BIT) : 0);
  }

  int VersionCode() override { return versionCode; }
  bool PeekMessage(win_Msg* msg, bool remove) override {
    if (queue.empty()) return false;
    *msg = queue.front();
    if (remove) queue.pop_front();
    return true;
  }
  void PostQuitMessage() override { Post(WM_QUIT, 0, 0); }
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
