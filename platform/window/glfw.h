// The window layer's programming interface: window, input, joystick, threads,
// locks, conditions and the clock, with the 2.x token values. It reports
// version 2.4.2. Key tables hold 327 codes (0..326); glfwSetKeyDown is an
// addition of ours. The engine polls: it installs no callback.
#pragma once

// Version reported by glfwGetVersion.
#define GLFW_VERSION_MAJOR 2
#define GLFW_VERSION_MINOR 4
#define GLFW_VERSION_REVISION 2

// Key and button actions.
#define GLFW_RELEASE 0
#define GLFW_PRESS 1

// Key codes: 32..126 and 160..255 are the upper-case character of the key
// (Latin-1); 256 and above are special keys.
#define GLFW_KEY_UNKNOWN -1
#define GLFW_KEY_SPACE 32
#define GLFW_KEY_SPECIAL 256
#define GLFW_KEY_ESC (GLFW_KEY_SPECIAL + 1)
#define GLFW_KEY_F1 (GLFW_KEY_SPECIAL + 2)
#define GLFW_KEY_F2 (GLFW_KEY_SPECIAL + 3)
#define GLFW_KEY_F3 (GLFW_KEY_SPECIAL + 4)
#define GLFW_KEY_F4 (GLFW_KEY_SPECIAL + 5)
#define GLFW_KEY_F5 (GLFW_KEY_SPECIAL + 6)
#define GLFW_KEY_F6 (GLFW_KEY_SPECIAL + 7)
#define GLFW_KEY_F7 (GLFW_KEY_SPECIAL + 8)
#define GLFW_KEY_F8 (GLFW_KEY_SPECIAL + 9)
#define GLFW_KEY_F9 (GLFW_KEY_SPECIAL + 10)
#define GLFW_KEY_F10 (GLFW_KEY_SPECIAL + 11)
#define GLFW_KEY_F11 (GLFW_KEY_SPECIAL + 12)
#define GLFW_KEY_F12 (GLFW_KEY_SPECIAL + 13)
#define GLFW_KEY_F13 (GLFW_KEY_SPECIAL + 14)
#define GLFW_KEY_F14 (GLFW_KEY_SPECIAL + 15)
#define GLFW_KEY_F15 (GLFW_KEY_SPECIAL + 16)
#define GLFW_KEY_F16 (GLFW_KEY_SPECIAL + 17)
#define GLFW_KEY_F17 (GLFW_KEY_SPECIAL + 18)
#define GLFW_KEY_F18 (GLFW_KEY_SPECIAL + 19)
#define GLFW_KEY_F19 (GLFW_KEY_SPECIAL + 20)
#define GLFW_KEY_F20 (GLFW_KEY_SPECIAL + 21)
#define GLFW_KEY_F21 (GLFW_KEY_SPECIAL + 22)
#define GLFW_KEY_F22 (GLFW_KEY_SPECIAL + 23)
#define GLFW_KEY_F23 (GLFW_KEY_SPECIAL + 24)
#define GLFW_KEY_F24 (GLFW_KEY_SPECIAL + 25)
#define GLFW_KEY_F25 (GLFW_KEY_SPECIAL + 26)  // never produced
#define GLFW_KEY_UP (GLFW_KEY_SPECIAL + 27)
#define GLFW_KEY_DOWN (GLFW_KEY_SPECIAL + 28)
#define GLFW_KEY_LEFT (GLFW_KEY_SPECIAL + 29)
#define GLFW_KEY_RIGHT (GLFW_KEY_SPECIAL + 30)
#define GLFW_KEY_LSHIFT (GLFW_KEY_SPECIAL + 31)
#define GLFW_KEY_RSHIFT (GLFW_KEY_SPECIAL + 32)
#define GLFW_KEY_LCTRL (GLFW_KEY_SPECIAL + 33)
#define GLFW_KEY_RCTRL (GLFW_KEY_SPECIAL + 34)
#define GLFW_KEY_LALT (GLFW_KEY_SPECIAL + 35)
#define GLFW_KEY_RALT (GLFW_KEY_SPECIAL + 36)
#define GLFW_KEY_TAB (GLFW_KEY_SPECIAL + 37)
#define GLFW_KEY_ENTER (GLFW_KEY_SPECIAL + 38)
#define GLFW_KEY_BACKSPACE (GLFW_KEY_SPECIAL + 39)
#define GLFW_KEY_INSERT (GLFW_KEY_SPECIAL + 40)
#define GLFW_KEY_DEL (GLFW_KEY_SPECIAL + 41)
#define GLFW_KEY_PAGEUP (GLFW_KEY_SPECIAL + 42)
#define GLFW_KEY_PAGEDOWN (GLFW_KEY_SPECIAL + 43)
#define GLFW_KEY_HOME (GLFW_KEY_SPECIAL + 44)
#define GLFW_KEY_END (GLFW_KEY_SPECIAL + 45)
#define GLFW_KEY_KP_0 (GLFW_KEY_SPECIAL + 46)
#define GLFW_KEY_KP_1 (GLFW_KEY_SPECIAL + 47)
#define GLFW_KEY_KP_2 (GLFW_KEY_SPECIAL + 48)
#define GLFW_KEY_KP_3 (GLFW_KEY_SPECIAL + 49)
#define GLFW_KEY_KP_4 (GLFW_KEY_SPECIAL + 50)
#define GLFW_KEY_KP_5 (GLFW_KEY_SPECIAL + 51)
#define GLFW_KEY_KP_6 (GLFW_KEY_SPECIAL + 52)
#define GLFW_KEY_KP_7 (GLFW_KEY_SPECIAL + 53)
#define GLFW_KEY_KP_8 (GLFW_KEY_SPECIAL + 54)
#define GLFW_KEY_KP_9 (GLFW_KEY_SPECIAL + 55)
#define GLFW_KEY_KP_DIVIDE (GLFW_KEY_SPECIAL + 56)
#define GLFW_KEY_KP_MULTIPLY (GLFW_KEY_SPECIAL + 57)
#define GLFW_KEY_KP_SUBTRACT (GLFW_KEY_SPECIAL + 58)
#define GLFW_KEY_KP_ADD (GLFW_KEY_SPECIAL + 59)
#define GLFW_KEY_KP_DECIMAL (GLFW_KEY_SPECIAL + 60)
#define GLFW_KEY_KP_EQUAL (GLFW_KEY_SPECIAL + 61)  // never produced
#define GLFW_KEY_KP_ENTER (GLFW_KEY_SPECIAL + 62)
// The key whose character is a grave accent, a tilde or a superscript two.
#define GLFW_KEY_CONSOLE (GLFW_KEY_SPECIAL + 63)
// 320..326 are valid table indices that no key produces.
#define GLFW_KEY_LAST 326
#define GLFW_KEY_COUNT 327

// Mouse buttons: 0 left, 1 right, 2 middle.
#define GLFW_MOUSE_BUTTON_1 0
#define GLFW_MOUSE_BUTTON_2 1
#define GLFW_MOUSE_BUTTON_3 2
#define GLFW_MOUSE_BUTTON_LEFT GLFW_MOUSE_BUTTON_1
#define GLFW_MOUSE_BUTTON_RIGHT GLFW_MOUSE_BUTTON_2
#define GLFW_MOUSE_BUTTON_MIDDLE GLFW_MOUSE_BUTTON_3
#define GLFW_MOUSE_BUTTON_LAST GLFW_MOUSE_BUTTON_3
#define GLFW_MOUSE_BUTTON_COUNT 3

// Joysticks 0..15.
#define GLFW_JOYSTICK_1 0
#define GLFW_JOYSTICK_LAST 15

// Open modes.
#define GLFW_WINDOW 0x00010001
#define GLFW_FULLSCREEN 0x00010002

// Window parameters; 0x2000B..0x20011 are also open-window hints.
#define GLFW_OPENED 0x00020001
#define GLFW_ACTIVE 0x00020002
#define GLFW_ICONIFIED 0x00020003
#define GLFW_ACCELERATED 0x00020004
#define GLFW_RED_BITS 0x00020005
#define GLFW_GREEN_BITS 0x00020006
#define GLFW_BLUE_BITS 0x00020007
#define GLFW_ALPHA_BITS 0x00020008
#define GLFW_DEPTH_BITS 0x00020009
#define GLFW_STENCIL_BITS 0x0002000A
#define GLFW_REFRESH_RATE 0x0002000B
#define GLFW_ACCUM_RED_BITS 0x0002000C
#define GLFW_ACCUM_GREEN_BITS 0x0002000D
#define GLFW_ACCUM_BLUE_BITS 0x0002000E
#define GLFW_ACCUM_ALPHA_BITS 0x0002000F
#define GLFW_AUX_BUFFERS 0x00020010
#define GLFW_STEREO 0x00020011

// Features for glfwEnable / glfwDisable.
#define GLFW_MOUSE_CURSOR 0x00030001
#define GLFW_STICKY_KEYS 0x00030002
#define GLFW_STICKY_MOUSE_BUTTONS 0x00030003
#define GLFW_SYSTEM_KEYS 0x00030004
#define GLFW_KEY_REPEAT 0x00030005
#define GLFW_AUTO_POLL_EVENTS 0x00030006

// Thread wait modes.
#define GLFW_WAIT 0x00040001
#define GLFW_NOWAIT 0x00040002

// Joystick parameters.
#define GLFW_PRESENT 0x00050001
#define GLFW_AXES 0x00050002
#define GLFW_BUTTONS 0x00050003

// A condition wait of this many seconds or more has no time limit.
#define GLFW_INFINITY 100000.0

// Video mode: width, height, then red, blue and green bits, in this order.
typedef struct {
  int Width, Height;
  int RedBits, BlueBits, GreenBits;
} GLFWvidmode;

typedef int GLFWthread;
typedef void* GLFWmutex;
typedef void* GLFWcond;

typedef void (*GLFWwindowsizefun)(int width, int height);
typedef void (*GLFWmousebuttonfun)(int button, int action);
typedef void (*GLFWmouseposfun)(int x, int y);
typedef void (*GLFWmousewheelfun)(int position);
typedef void (*GLFWkeyfun)(int key, int action);
typedef void (*GLFWcharfun)(int character, int action);
typedef void (*GLFWthreadfun)(void* arg);

// Initialisation and information.
int glfwInit(void);
void glfwTerminate(void);
void glfwGetVersion(int* major, int* minor, int* rev);
int glfwExtensionSupported(const char* extension);
void* glfwGetProcAddress(const char* procname);
void glfwGetGLVersion(int* major, int* minor, int* rev);
int glfwGetNumberOfProcessors(void);

// Window.
int glfwOpenWindow(int width, int height, int redbits, int greenbits, int bluebits,
                   int alphabits, int depthbits, int stencilbits, int mode);
void glfwOpenWindowHint(int target, int hint);
// A picture for the next glfwOpenWindow to show in its window from the
// moment the window appears until the window's first glfwSwapBuffers, so
// that no empty window waits on the GL driver (an addition of ours). The
// part s0..s1 across and t0..t1 down (fractions of the picture, t from its
// top) is stretched over the window, each window pixel taking the texel
// under its centre. Read during that glfwOpenWindow only: the caller keeps
// the pixels until it returns. That open alone takes it (null takes it
// back); a back end that cannot show it opens the window as without it.
typedef struct {
  const unsigned int* pixels;  // width * height words 0xAARRGGBB, top row first
  int width, height;
  float s0, t0, s1, t1;
} GLFWbackdrop;
void glfwOpenWindowBackdrop(const GLFWbackdrop* backdrop);
void glfwCloseWindow(void);
void glfwSetWindowTitle(const char* title);
void glfwGetWindowSize(int* width, int* height);
void glfwSetWindowSize(int width, int height);
void glfwSetWindowPos(int x, int y);
void glfwIconifyWindow(void);
void glfwRestoreWindow(void);
void glfwSwapBuffers(void);
void glfwSwapInterval(int interval);
int glfwGetWindowParam(int param);
void glfwSetWindowSizeCallback(GLFWwindowsizefun cbfun);

// Video modes.
int glfwGetVideoModes(GLFWvidmode* list, int maxcount);
void glfwGetDesktopMode(GLFWvidmode* mode);

// Features.
void glfwEnable(int token);
void glfwDisable(int token);

// Input.
void glfwPollEvents(void);
int glfwGetKey(int key);
void glfwSetKeyDown(int key);
int glfwGetMouseButton(int button);
// Takes the frame's one reading of every key and mouse button (it consumes
// the sticky states); until the next latch, glfwGetKey and
// glfwGetMouseButton give that reading however often they are asked, so
// every reader of one frame sees the same keys. A button read down at one
// latch reads down at the next one too, so that a click however short is
// seen pressed, then held, then released. Opening a window ends latching
// until the next call.
void glfwLatchInput(void);
void glfwGetMousePos(int* xpos, int* ypos);
void glfwSetMousePos(int xpos, int ypos);
int glfwGetMouseWheel(void);
void glfwSetMouseWheel(int pos);
void glfwSetKeyCallback(GLFWkeyfun cbfun);
void glfwSetCharCallback(GLFWcharfun cbfun);
void glfwSetMouseButtonCallback(GLFWmousebuttonfun cbfun);
void glfwSetMousePosCallback(GLFWmouseposfun cbfun);
void glfwSetMouseWheelCallback(GLFWmousewheelfun cbfun);

// Joysticks.
int glfwGetJoystickParam(int joy, int param);
int glfwGetJoystickPos(int joy, float* pos, int numaxes);
int glfwGetJoystickButtons(int joy, unsigned char* buttons, int numbuttons);

// Time.
double glfwGetTime(void);
void glfwSetTime(double time);
void glfwSleep(double time);

// Threads.
GLFWthread glfwCreateThread(GLFWthreadfun fun, void* arg);
void glfwDestroyThread(GLFWthread id);
int glfwWaitThread(GLFWthread id, int waitmode);
GLFWthread glfwGetThreadID(void);

// Mutexes (recursive) and condition variables.
GLFWmutex glfwCreateMutex(void);
void glfwDestroyMutex(GLFWmutex mutex);
void glfwLockMutex(GLFWmutex mutex);
void glfwUnlockMutex(GLFWmutex mutex);
// Takes the mutex when no other thread holds it: 1 taken (also for a null
// handle, which guards nothing), 0 held elsewhere.
int glfwTryLockMutex(GLFWmutex mutex);
GLFWcond glfwCreateCond(void);
void glfwDestroyCond(GLFWcond cond);
void glfwWaitCond(GLFWcond cond, GLFWmutex mutex, double timeout);
void glfwSignalCond(GLFWcond cond);
void glfwBroadcastCond(GLFWcond cond);
