// The window layer's one module-level state, zero at program start. The front
// functions of glfw.h keep it; the back end's window procedure writes the
// window and input parts of it while it handles events (size, focus, mouse
// moves, wheel) and reports keys, characters and buttons through the three
// input routines below, which apply sticky states and call the callbacks.
#pragma once
#include <cstdint>

#include "platform/window/glfw.h"

struct glfw_WindowRecord {
  int opened;
  int active;
  int iconified;
  int fullscreen;
  int width, height;  // client area
  int accelerated;
  int redBits, greenBits, blueBits, alphaBits, depthBits, stencilBits;
  int accumRedBits, accumGreenBits, accumBlueBits, accumAlphaBits;
  int auxBuffers;
  int stereo;
  int refreshRate;
  int modeIndex;  // display mode in use; -1 for the desktop's own mode
  // Host handles of the window, its drawable and its GL context, owned by
  // the back end (null for the back ends that have none).
  void* window;
  void* drawable;
  void* context;
  uint32_t style, exStyle;
  // The driver's swap-interval entry point, null when it has none.
  int (*swapInterval)(int interval);
};

struct glfw_Features {
  int mouseLock;           // cursor hidden and captured
  int savedMouseLock;      // lock value kept across a deactivation...
  int mouseLockSaved;      // ...and whether it is kept
  int systemKeysDisabled;  // protection against system key combinations on
  int keyRepeat;
  int stickyKeys;
  int stickyMouseButtons;
  int autoPoll;
};

struct glfw_Callbacks {
  GLFWwindowsizefun windowSize;
  GLFWmousebuttonfun mouseButton;
  GLFWmouseposfun mousePos;
  GLFWmousewheelfun mouseWheel;
  GLFWkeyfun key;
  GLFWcharfun character;
};

// Hints for the next glfwOpenWindow, cleared by glfwInit and after each open.
struct glfw_Hints {
  const GLFWbackdrop* backdrop;
  int refreshRate;
  int accumRedBits, accumGreenBits, accumBlueBits, accumAlphaBits;
  int auxBuffers;
  int stereo;
};

// A key or button state byte: 0 released, 1 pressed, 2 released but not yet
// read (sticky mode only).
enum { GLFW_STICK = 2 };

// What sticky mode still owes the readers of one key or button besides its
// state byte, so that no press and no release is lost between two reads:
// whole taps (a press and its release) that came before the press the state
// byte holds and were never read, oldest first; a read of "up" owed for a
// press that was read down and released since; and whether the state
// byte's press has been read down. Every key press gets the next number of
// the layer's press count, so that a latch can hand presses out in the
// order they came.
enum { GLFW_TAPS_MAX = 8 };
struct glfw_Pending {
  uint8_t taps;
  uint8_t gap;
  uint8_t seen;
  uint32_t pressNumber;                // the state byte's press
  uint32_t tapNumber[GLFW_TAPS_MAX];  // the owed taps' presses
};

// The frame's reading taken by glfwLatchInput.
struct glfw_Latch {
  int on;
  unsigned char key[GLFW_KEY_COUNT];
  unsigned char mouseButton[GLFW_MOUSE_BUTTON_COUNT];
  unsigned char buttonHold[GLFW_MOUSE_BUTTON_COUNT];  // down at the next latch unread
};

struct glfw_InputState {
  unsigned char key[GLFW_KEY_COUNT];
  unsigned char mouseButton[GLFW_MOUSE_BUTTON_COUNT];
  glfw_Pending keyPending[GLFW_KEY_COUNT];
  glfw_Pending buttonPending[GLFW_MOUSE_BUTTON_COUNT];
  uint32_t pressCount;  // key presses so far, numbering them
  glfw_Latch latch;
  int lastChar;  // for repeat detection
  int mouseX, mouseY;
  int wheelPos;
  int oldMouseX, oldMouseY;  // previous raw position
  int mouseMoved;
};

struct glfw_LayerState {
  int initialized;
  glfw_WindowRecord win;
  glfw_Features features;
  glfw_Callbacks callbacks;
  glfw_Hints hints;
  glfw_InputState input;
};

extern glfw_LayerState g_glfw;

// Input from the window procedure (key code, character or button, and
// GLFW_PRESS or GLFW_RELEASE).
void glfw_InputKey(int key, int action);
void glfw_InputChar(int character, int action);
void glfw_InputMouseClick(int button, int action);
// The window lost the focus: every key and button still down is released,
// as their own releases will go to another window.
void glfw_InputReleaseAll();
// A raw pointer position (client pixels); with the mouse locked only its
// motion since the last report counts.
void glfw_InputMouseMove(int x, int y);
// At the start of every event poll: clears the moved flag and takes the
// previous raw position (the window centre while the mouse is locked).
void glfw_InputPollStart();
