// The input path as a person drives it: window messages through the window
// procedure (a fake window-system host), the frame's input update and key
// sets, the input dispatch and a hit zone. Each case is a script of frames;
// what the frames give back is the pointer message of each frame, the
// characters typed and the clicks the zone reported.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/framework/framework_input.h"
#include "platform/input/key_set.h"
#include "platform/window/glfw_layer_state.h"
#include "platform/window/win_backend.h"
#include "tests/scene/input/input_fixture.h"
#include "tests/support/gl_fake.h"
#include "tests/support/win_fake_host.h"

namespace {
using scenetest::Log;

// Events of one frame, blank-separated: "a+" / "a-" the A key down / up
// (likewise the other letters and "1"), "S+" / "S-" left shift, "L+" /
// "L-" the left button, "F-" / "F+" the window losing / getting the focus.
// Frames are separated by "|".
struct Case {
  const char* name;
  const char* frames;
  const char* pointer;  // per frame: P pressed, H held, R released, - nothing
  const char* typed;    // per frame, separated by "|"
  int clicks;
};

const Case kCases[] = {
    {"click inside one frame", "L+ L-|||", "PHR-", "|||", 1},
    {"click over one frame", "L+|L-||", "PHR-", "|||", 1},
    {"two clicks inside one frame", "L+ L- L+ L-||||||", "PHRPHR-", "||||||", 2},
    {"a second click while the first is held", "L+ L-|L+ L-||||", "PHRPHR", "|||||", 2},
    {"button held over frames", "L+|||L-|", "PHHR-", "||||", 1},
    {"tap inside one frame", "a+ a-||", "---", "|a|", 0},
    {"two taps of one key in one frame", "a+ a- a+ a-||||", "-----", "|a||a|", 0},
    {"two keys in one frame, in the order typed", "b+ b- a+ a-||", "---", "|b|a", 0},
    {"a doubled letter, then the next one", "o+ o-|o+ o- l+ l-|||", "-----", "|o||o|l", 0},
    {"keys held over each other", "a+ b+|a-|b-|", "----", "|a|b|", 0},
    {"key held over frames", "a+|||a-|", "-----", "|||a|", 0},
    {"key repeat while held", "a+|a+|a+ a+|a-|", "-----", "|||a|", 0},
    {"released and pressed again in one frame", "a+|a- a+|a-|", "----", "|a||a", 0},
    {"shift and key in one frame", "S+ a+ a- S-||", "---", "|A|", 0},
    {"shift and a digit in one frame", "S+ 1+ 1- S-||", "---", "|1|", 0},
    {"shift and key let go in one frame", "S+ a+|a- S-|", "---", "|A|", 0},
    {"key let go in the frame after shift", "S+ a+ S-|a-|", "---", "|A|", 0},
    {"release lost to a focus change", "a+ L+|F-|F+|L- a-|a+ a-||", "PHR----", "|a||||a|", 1},
};

class InputPath : public scenetest::InputWorld {
 protected:
  void SetUp() override {
    InputWorld::SetUp();
    ASSERT_NE(Child(root_, "2DInput", "TLX=100 TLY=100 BRX=200 BRY=200"), nullptr);
    // The window layer over the window procedure and a hand-filled host.
    glfwTerminate();
    glfw_SetBackend(&backend_);
    ASSERT_EQ(glfwInit(), 1);
    for (char c = 'a'; c <= 'z'; ++c) winHost_.keys[c - 'a' + 'A'].plain = static_cast<unsigned>(c);
    winHost_.keys['1'].plain = '1';
    core_SetRootTask(root_);
    ASSERT_TRUE(core_AddInputListener(root_));
  }

  // A new window for each case: nothing is down, nothing owed.
  void StartCase() {
    glfwCloseWindow();
    ASSERT_EQ(glfwOpenWindow(800, 600, 8, 8, 8, 0, 0, 0, GLFW_WINDOW), 1);
    core_InputInit();
    vrKeyFlush();
    vrKeyFlush();
    winHost_.asyncDown.clear();
    winHost_.Post(WM_MOUSEMOVE, 0, win_MakeLong(150, 150));
    Frame("");
  }

  void Post(const std::string& event) {
    const char what = event[0];
    const bool down = event[1] == '+';
    if (what == 'L') {
      winHost_.Post(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, win_MakeLong(150, 150));
    } else if (what == 'F') {
      winHost_.Post(WM_ACTIVATE, down ? WA_ACTIVE : WA_INACTIVE, 0);
    } else {
      const int vk = what == 'S' ? VK_SHIFT : (what >= 'a' && what <= 'z') ? what - 'a' + 'A' : what;
      // A shift held stays down when the pump asks the keyboard.
      if (what == 'S') winHost_.asyncDown[VK_LSHIFT] = down;
      winHost_.Post(down ? WM_KEYDOWN : WM_KEYUP, static_cast<uintptr_t>(vk), win_FakeHost::KeyData(0x2A));
    }
  }

  // One frame as the game runs it: events, the input update, the key sets,
  // the dispatch. Returns the pointer letter and adds the typed characters.
  char Frame(const std::string& events, std::string* typed = nullptr, int* clicks = nullptr) {
    std::istringstream in(events);
    for (std::string e; in >> e;) Post(e);
    glfwPollEvents();
    core_InputUpdate();
    vrKeyUpdate();
    Log().clear();
    core_DispatchInput();
    for (const std::string& e : Log())
      if (e == "m40:root" && clicks) ++*clicks;
    uint16_t chars[8];
    const int n = vrKeyGetTyped(chars, 8);
    // Shift lists a 0: it has no character.
    for (int i = 0; i < n && typed; ++i)
      if (chars[i]) *typed += static_cast<char>(chars[i]);
    const InputDeviceState& rec = g_InputDevices[0];
    if (rec.pressed & INPUT_MOUSE_LEFT) return 'P';
    if (rec.released & INPUT_MOUSE_LEFT) return 'R';
    return (rec.current & INPUT_MOUSE_LEFT) ? 'H' : '-';
  }

  win_FakeHost winHost_;
  glfw_WinBackend backend_{winHost_};
  vrGLFake gl_;
};

TEST_F(InputPath, EveryPressAndReleaseCountsWhateverItsLength) {
  for (const Case& c : kCases) {
    StartCase();
    std::string pointer, typed;
    int clicks = 0;
    const std::string script = c.frames;
    for (size_t start = 0;;) {
      const size_t bar = script.find('|', start);
      if (start > 0) typed += '|';
      pointer += Frame(script.substr(start, bar == std::string::npos ? bar : bar - start), &typed, &clicks);
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    EXPECT_EQ(pointer, c.pointer) << c.name;
    EXPECT_EQ(typed, c.typed) << c.name;
    EXPECT_EQ(clicks, c.clicks) << c.name;
  }
}

// A tap reads down for one frame in the key sets and for two in the pointer
// record, so pressed-this-frame tests see it once.
TEST_F(InputPath, ATapIsPressedOnceAndEveryReaderOfTheFrameSeesIt) {
  StartCase();
  Frame("S+ S- a+ a-");
  EXPECT_TRUE(vrKeyPressed('A'));
  EXPECT_TRUE(vrKeyPressed(GLFW_KEY_LSHIFT));
  // The keyboard device read the shift (its action 11) from the same latch.
  EXPECT_NE(g_InputDevices[0].pressed & (1u << 11), 0u);
  Frame("");
  EXPECT_TRUE(vrKeyReleased('A'));
  EXPECT_TRUE(vrKeyReleased(GLFW_KEY_LSHIFT));
  EXPECT_NE(g_InputDevices[0].released & (1u << 11), 0u);
  Frame("");
  EXPECT_FALSE(vrKeyReleased('A'));
}

}  // namespace
