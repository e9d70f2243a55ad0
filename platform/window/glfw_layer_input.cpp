// Window layer input: the routines the window procedure reports through,
// the polled key, button, mouse and wheel state, and the joystick queries.
#include "platform/window/glfw.h"
#include "platform/window/glfw_backend.h"
#include "platform/window/glfw_layer_state.h"

namespace {
bool WindowUsable() { return g_glfw.initialized && g_glfw.win.opened; }

// State 2 reads as pressed once, then as released.
int ReadState(unsigned char& state) {
  if (state == GLFW_STICK) {
    state = GLFW_RELEASE;
    return GLFW_PRESS;
  }
  return state;
}
}  // namespace

void glfw_InputKey(int key, int action) {
  if (key < 0 || key > GLFW_KEY_LAST) return;
  unsigned char& state = g_glfw.input.key[key];
  if (action == GLFW_RELEASE && state != GLFW_PRESS) return;
  bool repeat = false;
  if (action == GLFW_PRESS || !g_glfw.features.stickyKeys) {
    repeat = state == GLFW_PRESS && action == GLFW_PRESS;
    state = static_cast<unsigned char>(action);
  } else {
    state = GLFW_STICK;
  }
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
  if (action == GLFW_PRESS || !g_glfw.features.stickyMouseButtons)
    state = static_cast<unsigned char>(action);
  else
    state = GLFW_STICK;
  if (g_glfw.callbacks.mouseButton) g_glfw.callbacks.mouseButton(button, action);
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
  return ReadState(g_glfw.input.key[key]);
}

void glfwSetKeyDown(int key) {
  if (!WindowUsable() || key < 0 || key > GLFW_KEY_LAST) return;
  g_glfw.input.key[key] = GLFW_PRESS;
}

int glfwGetMouseButton(int button) {
  if (!WindowUsable() || button < 0 || button > GLFW_MOUSE_BUTTON_LAST) return 0;
  return ReadState(g_glfw.input.mouseButton[button]);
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
