// Window layer input: the routines the window procedure reports through,
// the polled key, button, mouse and wheel state, and the joystick queries.
#include <cstdint>

#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/window/glfw_layer_state.h"

namespace {
bool WindowUsable() { return g_glfw.initialized && g_glfw.win.opened; }

// What the next read of a key or button gives, in the order things
// happened: an owed "up" first, then the taps never read, then the state
// byte. A press not yet read reads down once and its release (state 2) then
// reads up; a press read down while held reads up as soon as it is let go.
struct NextRead {
  int down;          // the read gives down
  bool fresh;        // a press not read down before
  bool over;         // ...already let go: it reads up at the next read
  uint32_t number;   // the fresh press's number
};

NextRead Peek(unsigned char state, const glfw_Pending& p) {
  if (p.gap) return {GLFW_RELEASE, false, false, 0};
  if (p.taps) return {GLFW_PRESS, true, true, p.tapNumber[0]};
  if (state == GLFW_RELEASE || (state == GLFW_STICK && p.seen)) return {GLFW_RELEASE, false, false, 0};
  if (p.seen) return {GLFW_PRESS, false, false, 0};
  return {GLFW_PRESS, true, state == GLFW_STICK, p.pressNumber};
}

// The press owed after an owed "up", if any: its number.
bool PressAfterGap(unsigned char state, const glfw_Pending& p, uint32_t* number) {
  if (!p.gap) return false;
  if (p.taps) *number = p.tapNumber[0];
  else if (state != GLFW_RELEASE && !p.seen) *number = p.pressNumber;
  else return false;
  return true;
}

int ReadState(unsigned char& state, glfw_Pending& p) {
  const NextRead next = Peek(state, p);
  if (p.gap) {
    p.gap = 0;
  } else if (p.taps) {
    --p.taps;
    for (int i = 0; i < p.taps; ++i) p.tapNumber[i] = p.tapNumber[i + 1];
    p.gap = 1;
  } else if (state == GLFW_STICK && p.seen) {
    state = GLFW_RELEASE;
    p.seen = 0;
  } else if (state != GLFW_RELEASE) {
    p.seen = 1;
  }
  return next.down;
}

// A press or release reported for a key or button. With sticky states a
// release keeps the press (state 2) until it is read, and a new press over
// a release not yet read keeps the older one owed: a whole tap when its
// press was never read, else the read of its release. Returns whether the
// press is a repeat of one already down.
bool Report(unsigned char& state, glfw_Pending& p, int action, int sticky, uint32_t number) {
  if (action == GLFW_PRESS) {
    if (state == GLFW_PRESS) return true;
    if (state == GLFW_STICK) {
      if (p.seen)
        p.gap = 1;
      else if (p.taps < GLFW_TAPS_MAX)
        p.tapNumber[p.taps++] = p.pressNumber;
    }
    state = GLFW_PRESS;
    p.seen = 0;
    p.pressNumber = number;
  } else {
    state = sticky ? GLFW_STICK : GLFW_RELEASE;
    if (!sticky) p.seen = 0;
  }
  return false;
}

// Shift, control and alt are read as they come: a letter typed with shift
// must find it down, whatever the order of their presses.
bool Modifier(int key) { return key >= GLFW_KEY_LSHIFT && key <= GLFW_KEY_RALT; }

// The latch's reading of the keys. Presses are handed out in the order they
// came, since the key sets type a character when its key is let go and list
// one frame's characters by key code: a fresh press waits for a later latch
// while an earlier press of another key is still owed, or is let go already
// and so reads up only at the next latch.
void LatchKeys(glfw_InputState& in) {
  uint32_t waitFrom = UINT32_MAX;  // presses from this number on wait
  for (int key = 0; key < GLFW_KEY_COUNT; ++key) {
    uint32_t number;
    if (!Modifier(key) && PressAfterGap(in.key[key], in.keyPending[key], &number) && number < waitFrom)
      waitFrom = number;
  }
  uint32_t firstOver = UINT32_MAX;
  for (int key = 0; key < GLFW_KEY_COUNT; ++key) {
    const NextRead next = Peek(in.key[key], in.keyPending[key]);
    if (!Modifier(key) && next.fresh && next.over && next.number < waitFrom && next.number < firstOver)
      firstOver = next.number;
  }
  for (int key = 0; key < GLFW_KEY_COUNT; ++key) {
    const NextRead next = Peek(in.key[key], in.keyPending[key]);
    const bool waits = !Modifier(key) && next.fresh && (next.number >= waitFrom || next.number > firstOver);
    in.latch.key[key] = waits ? GLFW_RELEASE : static_cast<unsigned char>(ReadState(in.key[key], in.keyPending[key]));
  }
}
}  // namespace

void glfw_InputKey(int key, int action) {
  if (key < 0 || key > GLFW_KEY_LAST) return;
  unsigned char& state = g_glfw.input.key[key];
  if (action == GLFW_RELEASE && state != GLFW_PRESS) return;
  glfw_InputState& in = g_glfw.input;
  if (action == GLFW_PRESS && state != GLFW_PRESS) ++in.pressCount;
  bool repeat = Report(state, in.keyPending[key], action, g_glfw.features.stickyKeys, in.pressCount);
  GLFWkeyfun fn = g_glfw.callbacks.key;
  if (fn && !(repeat && !g_glfw.features.keyRepeat)) fn(key, action);
}

void glfw_InputChar(int character, int action) {
  if (character < 32 || (character > 126 && character < 160)) return;
  bool repeat = false;
  if (action == GLFW_PRESS) {
    repeat = character == g_glfw.input.lastChar;
    g_glfw.input.lastChar = character;
  } else {
    g_glfw.input.lastChar = 0;
  }
  GLFWcharfun fn = g_glfw.callbacks.character;
  if (fn && !(repeat && !g_glfw.features.keyRepeat)) fn(character, action);
}

void glfw_InputMouseClick(int button, int action) {
  if (button < 0 || button > GLFW_MOUSE_BUTTON_LAST) return;
  unsigned char& state = g_glfw.input.mouseButton[button];
  // A release of a button that is not down changes nothing.
  if (action == GLFW_PRESS || state == GLFW_PRESS)
    Report(state, g_glfw.input.buttonPending[button], action, g_glfw.features.stickyMouseButtons, 0);
  if (g_glfw.callbacks.mouseButton) g_glfw.callbacks.mouseButton(button, action);
}

void glfw_InputReleaseAll() {
  glfw_InputState& in = g_glfw.input;
  for (int key = 0; key < GLFW_KEY_COUNT; ++key)
    if (in.key[key] == GLFW_PRESS) glfw_InputKey(key, GLFW_RELEASE);
  for (int b = 0; b < GLFW_MOUSE_BUTTON_COUNT; ++b)
    if (in.mouseButton[b] == GLFW_PRESS) glfw_InputMouseClick(b, GLFW_RELEASE);
}

void glfw_InputMouseMove(int x, int y) {
  glfw_InputState& in = g_glfw.input;
  if (x == in.oldMouseX && y == in.oldMouseY) return;
  if (g_glfw.features.mouseLock) {
    in.mouseX += x - in.oldMouseX;
    in.mouseY += y - in.oldMouseY;
  } else {
    in.mouseX = x;
    in.mouseY = y;
  }
  in.oldMouseX = x;
  in.oldMouseY = y;
  in.mouseMoved = 1;
  if (g_glfw.callbacks.mousePos) g_glfw.callbacks.mousePos(in.mouseX, in.mouseY);
}

void glfw_InputPollStart() {
  glfw_InputState& in = g_glfw.input;
  in.mouseMoved = 0;
  if (g_glfw.features.mouseLock) {
    in.oldMouseX = g_glfw.win.width / 2;
    in.oldMouseY = g_glfw.win.height / 2;
  } else {
    in.oldMouseX = in.mouseX;
    in.oldMouseY = in.mouseY;
  }
}

int glfwGetKey(int key) {
  if (!WindowUsable() || key < 0 || key > GLFW_KEY_LAST) return 0;
  glfw_InputState& in = g_glfw.input;
  if (in.latch.on) return in.latch.key[key];
  return ReadState(in.key[key], in.keyPending[key]);
}

void glfwSetKeyDown(int key) {
  if (!WindowUsable() || key < 0 || key > GLFW_KEY_LAST) return;
  g_glfw.input.key[key] = GLFW_PRESS;
}

int glfwGetMouseButton(int button) {
  if (!WindowUsable() || button < 0 || button > GLFW_MOUSE_BUTTON_LAST) return 0;
  glfw_InputState& in = g_glfw.input;
  if (in.latch.on) return in.latch.mouseButton[button];
  return ReadState(in.mouseButton[button], in.buttonPending[button]);
}

void glfwLatchInput(void) {
  if (!WindowUsable()) return;
  glfw_InputState& in = g_glfw.input;
  glfw_Latch& latch = in.latch;
  latch.on = 1;
  LatchKeys(in);
  // The hit zones click on a release after a held frame: a press shows down
  // for two latches, the second one left unread so nothing is consumed.
  for (int b = 0; b < GLFW_MOUSE_BUTTON_COUNT; ++b) {
    if (latch.buttonHold[b]) {
      latch.buttonHold[b] = 0;
      continue;
    }
    const int was = latch.mouseButton[b];
    latch.mouseButton[b] = static_cast<unsigned char>(ReadState(in.mouseButton[b], in.buttonPending[b]));
    if (latch.mouseButton[b] && !was) latch.buttonHold[b] = 1;
  }
}

void glfwGetMousePos(int* xpos, int* ypos) {
  if (!WindowUsable()) return;
  if (xpos) *xpos = g_glfw.input.mouseX;
  if (ypos) *ypos = g_glfw.input.mouseY;
}

void glfwSetMousePos(int xpos, int ypos) {
  if (!WindowUsable()) return;
  if (xpos == g_glfw.input.mouseX && ypos == g_glfw.input.mouseY) return;
  g_glfw.input.mouseX = xpos;
  g_glfw.input.mouseY = ypos;
  if (!g_glfw.features.mouseLock) glfw_GetBackend()->SetMouseCursorPos(xpos, ypos);
}

int glfwGetMouseWheel(void) { return WindowUsable() ? g_glfw.input.wheelPos : 0; }

void glfwSetMouseWheel(int pos) {
  if (WindowUsable()) g_glfw.input.wheelPos = pos;
}

void glfwSetKeyCallback(GLFWkeyfun cbfun) {
  if (WindowUsable()) g_glfw.callbacks.key = cbfun;
}

void glfwSetCharCallback(GLFWcharfun cbfun) {
  if (WindowUsable()) g_glfw.callbacks.character = cbfun;
}

void glfwSetMouseButtonCallback(GLFWmousebuttonfun cbfun) {
  if (WindowUsable()) g_glfw.callbacks.mouseButton = cbfun;
}

void glfwSetMousePosCallback(GLFWmouseposfun cbfun) {
  if (!WindowUsable()) return;
  g_glfw.callbacks.mousePos = cbfun;
  if (cbfun) cbfun(g_glfw.input.mouseX, g_glfw.input.mouseY);
}

void glfwSetMouseWheelCallback(GLFWmousewheelfun cbfun) {
  if (!WindowUsable()) return;
  g_glfw.callbacks.mouseWheel = cbfun;
  if (cbfun) cbfun(g_glfw.input.wheelPos);
}

int glfwGetJoystickParam(int joy, int param) {
  if (!g_glfw.initialized) return 0;
  return glfw_GetBackend()->GetJoystickParam(joy, param);
}

int glfwGetJoystickPos(int joy, float* pos, int numaxes) {
  if (!g_glfw.initialized || !pos) return 0;
  for (int i = 0; i < numaxes; ++i) pos[i] = 0.0f;
  return glfw_GetBackend()->GetJoystickPos(joy, pos, numaxes);
}

int glfwGetJoystickButtons(int joy, unsigned char* buttons, int numbuttons) {
  if (!g_glfw.initialized || !buttons) return 0;
  for (int i = 0; i < numbuttons; ++i) buttons[i] = 0;
  return glfw_GetBackend()->GetJoystickButtons(joy, buttons, numbuttons);
}
