#include "platform/x11/x11_host.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <time.h>

#include <cstring>
#include <system_error>

#include "platform/gl/gl_loader.h"
#include "platform/posix/host_library_thread.h"
#include "platform/x11/x11_backdrop.h"
#include "platform/x11/x11_keysyms.h"

namespace {
::Display* Dpy(void* d) { return static_cast<::Display*>(d); }

// Errors from calls that may be refused (focus on a window being unmapped,
// a pointer grab) are expected; they must not end the program.
int (*g_previousHandler)(::Display*, XErrorEvent*) = nullptr;
int IgnoreError(::Display*, XErrorEvent*) { return 0; }
struct IgnoreErrors {
  ::Display* d;
  explicit IgnoreErrors(::Display* dpy) : d(dpy) {
    XSync(d, False);
    g_previousHandler = XSetErrorHandler(IgnoreError);
  }
  ~IgnoreErrors() {
    XSync(d, False);
    XSetErrorHandler(g_previousHandler);
  }
};

// How long a new window may take to be shown before it is used anyway.
const double kMapWaitSeconds = 1.0;

double NowSeconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A key message's X keycode and modifier state back as an X key event.
XKeyEvent KeyEventOf(::Display* d, const win_Msg& msg) {
  XKeyEvent e;
  std::memset(&e, 0, sizeof e);
  e.type = (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) ? KeyRelease : KeyPress;
  e.display = d;
  e.keycode = static_cast<unsigned>((msg.lParam >> 16) & 0xFF);
  e.state = msg.hostState;
  return e;
}

// The GLX attribute list of one attempt at a visual for format f: each
// later attempt gives up more of the extras (accumulation and aux buffers,
// then alpha and stencil, then depth).
const int kVisualAttempts = 4;
const int kVisualAttributesMax = 40;
void VisualAttributes(const win_PixelFormat& f, int attempt, int* a) {
  int n = 0;
  a[n++] = GLX_RGBA;
  a[n++] = GLX_DOUBLEBUFFER;
  a[n++] = GLX_RED_SIZE; a[n++] = f.red > 0 ? 1 : 0;
  a[n++] = GLX_GREEN_SIZE; a[n++] = f.green > 0 ? 1 : 0;
  a[n++] = GLX_BLUE_SIZE; a[n++] = f.blue > 0 ? 1 : 0;
  if (attempt < 3) {
    a[n++] = GLX_DEPTH_SIZE; a[n++] = f.depth > 0 ? 1 : 0;
  }
  if (attempt < 2) {
    a[n++] = GLX_ALPHA_SIZE; a[n++] = f.alpha > 0 ? 1 : 0;
    a[n++] = GLX_STENCIL_SIZE; a[n++] = f.stencil > 0 ? 1 : 0;
  }
  if (attempt < 1) {
    a[n++] = GLX_ACCUM_RED_SIZE; a[n++] = f.accumRed > 0 ? 1 : 0;
    a[n++] = GLX_ACCUM_GREEN_SIZE; a[n++] = f.accumGreen > 0 ? 1 : 0;
    a[n++] = GLX_ACCUM_BLUE_SIZE; a[n++] = f.accumBlue > 0 ? 1 : 0;
    a[n++] = GLX_ACCUM_ALPHA_SIZE; a[n++] = f.accumAlpha > 0 ? 1 : 0;
    a[n++] = GLX_AUX_BUFFERS; a[n++] = f.auxBuffers > 0 ? f.auxBuffers : 0;
  }
  if (f.stereo) a[n++] = GLX_STEREO;
  a[n++] = None;
}

const long kEventMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                        PointerMotionMask | StructureNotifyMask | FocusChangeMask | ExposureMask;
}  // namespace

x11_Host::~x11_Host() { Disconnect(); }

bool x11_Host::Connect() {
  if (display_) return true;
  // The GL warm-up's thread shares the connection: Xlib's locks on before
  // it is opened (the library may have them on already).
  const bool threads = XInitThreads() != 0;
  ::Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  display_ = d;
  screen_ = DefaultScreen(d);
  root_ = RootWindow(d, screen_);
  // The driver's load is the longest step of a start: it begins before
  // this thread's own round trips below.
  if (threads) StartGLWarmUp();
  Bool detectable = False;
  // Held keys then repeat presses only, without releases in between.
  XkbSetDetectableAutoRepeat(d, True, &detectable);
  // Both atoms in one round trip.
  char* names[2] = {const_cast<char*>("WM_PROTOCOLS"), const_cast<char*>("WM_DELETE_WINDOW")};
  Atom atoms[2] = {0, 0};
  XInternAtoms(d, names, 2, False, atoms);
  atomProtocols_ = atoms[0];
  atomDelete_ = atoms[1];
  LoadModes();
  return true;
}

void x11_Host::StartGLWarmUp() {
  ::Display* d = Dpy(display_);
  const int screen = screen_;
  warmDone_ = false;
  // This thread's own load of the GL library and its look-ups come first:
  // made while the driver loads, they would wait for the whole of its load.
  vrPreloadGLSystemLibrary();
  try {
    warmUp_ = std::thread([this, d, screen] {
      // The driver's own start-up (LLVM's static objects among it) runs here
      // while the program sets up its heap: it takes from the C runtime.
      host_MarkLibraryThread();
      win_PixelFormat plain = {};
      plain.red = plain.green = plain.blue = 8;
      plain.depth = 24;
      int a[kVisualAttributesMax];
      VisualAttributes(plain, 0, a);
      XVisualInfo* vi = glXChooseVisual(d, screen, a);
      if (vi) {
        warmVisualId_ = vi->visualid;
        warmContext_ = glXCreateContext(d, vi, nullptr, True);
        XFree(vi);
      }
      // Done with the display: the thread's own exit (the driver's
      // thread-local clean-up, milliseconds of it) is nobody's wait.
      std::lock_guard<std::mutex> lock(warmMutex_);
      warmDone_ = true;
      warmDoneSignal_.notify_all();
    });
  } catch (const std::system_error&) {
    // No thread: the first window starts the driver itself.
  }
}

void x11_Host::WaitGLWarmUp() {
  if (!warmUp_.joinable()) return;
  std::unique_lock<std::mutex> lock(warmMutex_);
  warmDoneSignal_.wait(lock, [this] { return warmDone_; });
}

void x11_Host::JoinGLWarmUp() {
  if (warmUp_.joinable()) warmUp_.join();
}

void x11_Host::DropWarmContext() {
  if (warmContext_) glXDestroyContext(Dpy(display_), static_cast<GLXContext>(warmContext_));
  warmContext_ = nullptr;
  warmVisualId_ = 0;
}

void x11_Host::Disconnect() {
  if (!display_) return;
  JoinGLWarmUp();
  DropWarmContext();
  DestroyGLWindow();
  if (modeChanged_) ChangeDisplayMode(nullptr, false);
  if (blankCursor_) XFreeCursor(Dpy(display_), blankCursor_);
  blankCursor_ = 0;
  XCloseDisplay(Dpy(display_));
  display_ = nullptr;
  modes_.clear();
  queue_.clear();
}

bool x11_Host::CreateGLWindow(const win_WindowSpec& spec) {
  if (!display_ || window_) return false;
  ::Display* d = Dpy(display_);
  const win_PixelFormat& f = spec.format;

  // The backdrop's pixmap is made while the driver may still be loading.
  if (spec.backdrop) backdrop_ = x11_MakeBackdropPixmap(d, screen_, *spec.backdrop, spec.width, spec.height);
  // The warm-up's driver start and context first.
  WaitGLWarmUp();
  // Asked sizes are minimums to GLX; like the desktop's closest-format
  // choice, give up the extras before giving up the window.
  XVisualInfo* vi = nullptr;
  for (int attempt = 0; attempt < kVisualAttempts && !vi; ++attempt) {
    int a[kVisualAttributesMax];
    VisualAttributes(f, attempt, a);
    vi = glXChooseVisual(d, screen_, a);
  }
  if (!vi) {
    DropBackdrop();
    return false;
  }
  if (backdrop_ && !x11_BackdropFits(d, screen_, vi)) DropBackdrop();

  XSetWindowAttributes attr;
  std::memset(&attr, 0, sizeof attr);
  colormap_ = XCreateColormap(d, root_, vi->visual, AllocNone);
  attr.colormap = colormap_;
  attr.event_mask = kEventMask;
  attr.border_pixel = 0;
  attr.background_pixmap = backdrop_;
  window_ = XCreateWindow(d, root_, spec.x, spec.y, static_cast<unsigned>(spec.width),
                          static_cast<unsigned>(spec.height), 0, vi->depth, InputOutput, vi->visual,
                          CWColormap | CWEventMask | CWBorderPixel | (backdrop_ ? CWBackPixmap : 0), &attr);
  if (!window_) {
    DropBackdrop();
    XFreeColormap(d, colormap_);
    colormap_ = 0;
    XFree(vi);
    return false;
  }
  visual_ = vi;
  fullscreen_ = spec.fullscreen;
  width_ = spec.width;
  height_ = spec.height;
  XStoreName(d, window_, "");
  Atom protocols[1] = {atomDelete_};
  XSetWMProtocols(d, window_, protocols, 1);
  // No maximise box: the window keeps its size unless the program changes it.
  SetSizeHints(spec.width, spec.height, true, spec.x, spec.y, true);

  if (fullscreen_) {
    // Borderless, over the whole screen and above the other windows.
    struct {
      unsigned long flags, functions, decorations;
      long inputMode;
      unsigned long status;
    } motif = {2, 0, 0, 0, 0};
    Atom motifAtom = XInternAtom(d, "_MOTIF_WM_HINTS", False);
    XChangeProperty(d, window_, motifAtom, motifAtom, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&motif), 5);
    Atom state[2] = {XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False),
                     XInternAtom(d, "_NET_WM_STATE_ABOVE", False)};
    XChangeProperty(d, window_, XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(state), 2);
  }

  // The warm-up's context serves when it was made for this visual: a
  // context depends on nothing else here (no shared lists, direct).
  if (warmContext_ && warmVisualId_ == vi->visualid) {
    context_ = warmContext_;
    warmContext_ = nullptr;
  } else {
    DropWarmContext();
    context_ = glXCreateContext(d, vi, nullptr, True);
  }
  if (!context_) {
    DestroyGLWindow();
    return false;
  }

  XMapRaised(d, window_);
  // The context made current while the server maps the window: the driver
  // sets up the window's buffers meanwhile.
  if (!glXMakeCurrent(d, window_, static_cast<GLXContext>(context_))) {
    DestroyGLWindow();
    return false;
  }
  // Wait (a bounded time) until the window is shown before drawing into it,
  // woken as soon as the server sends anything rather than at fixed steps.
  XEvent ev;
  const double deadline = NowSeconds() + kMapWaitSeconds;
  XFlush(d);
  while (!mapped_) {
    if (XCheckTypedWindowEvent(d, window_, MapNotify, &ev)) {
      mapped_ = true;
      break;
    }
    const double left = deadline - NowSeconds();
    if (left <= 0) break;
    pollfd p = {ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left * 1000) + 1);
  }
  {
    IgnoreErrors guard(d);
    XSetInputFocus(d, window_, RevertToParent, CurrentTime);
  }
  return true;
}

void x11_Host::DestroyGLWindow() {
  if (!display_) return;
  ::Display* d = Dpy(display_);
  if (context_) {
    glXMakeCurrent(d, None, nullptr);
    glXDestroyContext(d, static_cast<GLXContext>(context_));
    context_ = nullptr;
  }
  if (window_) {
    XUngrabPointer(d, CurrentTime);
    XDestroyWindow(d, window_);
    window_ = 0;
  }
  DropBackdrop();
  if (colormap_) {
    XFreeColormap(d, colormap_);
    colormap_ = 0;
  }
  if (visual_) {
    XFree(visual_);
    visual_ = nullptr;
  }
  XSync(d, True);  // the dead window's events go with it
  queue_.clear();
  mapped_ = iconic_ = false;
}

bool x11_Host::DescribePixelFormat(win_PixelFormat* f) {
  if (!display_ || !visual_) return false;
  ::Display* d = Dpy(display_);
  XVisualInfo* vi = static_cast<XVisualInfo*>(visual_);
  auto get = [&](int attribute) {
    int v = 0;
    return glXGetConfig(d, vi, attribute, &v) == 0 ? v : 0;
  };
  f->red = get(GLX_RED_SIZE);
  f->green = get(GLX_GREEN_SIZE);
  f->blue = get(GLX_BLUE_SIZE);
  f->alpha = get(GLX_ALPHA_SIZE);
  f->depth = get(GLX_DEPTH_SIZE);
  f->stencil = get(GLX_STENCIL_SIZE);
  f->accumRed = get(GLX_ACCUM_RED_SIZE);
  f->accumGreen = get(GLX_ACCUM_GREEN_SIZE);
  f->accumBlue = get(GLX_ACCUM_BLUE_SIZE);
  f->accumAlpha = get(GLX_ACCUM_ALPHA_SIZE);
  f->auxBuffers = get(GLX_AUX_BUFFERS);
  f->stereo = get(GLX_STEREO) ? 1 : 0;
  int caveat = 0;
  bool slow = glXGetConfig(d, vi, GLX_VISUAL_CAVEAT_EXT, &caveat) == 0 && caveat == GLX_SLOW_VISUAL_EXT;
  f->accelerated = slow ? 0 : 1;
  return true;
}

void x11_Host::SetSizeHints(int width, int height, bool fixed, int x, int y, bool placed) {
  XSizeHints* h = XAllocSizeHints();
  if (!h) return;
  h->flags = placed ? (PPosition | USPosition) : 0;
  h->x = x;
  h->y = y;
  if (fixed) {
    h->flags |= PMinSize | PMaxSize;
    h->min_width = h->max_width = width;
    h->min_height = h->max_height = height;
  }
  XSetWMNormalHints(Dpy(display_), window_, h);
  XFree(h);
}

void x11_Host::SetWindowTitle(const char* title) {
  if (!window_) return;
  XStoreName(Dpy(display_), window_, title ? title : "");
  XFlush(Dpy(display_));
}

void x11_Host::MoveWindow(int x, int y) {
  if (!window_) return;
  XMoveWindow(Dpy(display_), window_, x, y);
  XFlush(Dpy(display_));
}

void x11_Host::ResizeWindow(int width, int height) {
  if (!window_ || width <= 0 || height <= 0) return;
  SetSizeHints(width, height, true, 0, 0, false);
  // The layer takes the new size at once; the server's confirmation of the
  // same size is not news.
  width_ = width;
  height_ = height;
  XResizeWindow(Dpy(display_), window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFlush(Dpy(display_));
}

void x11_Host::SwapBuffers() {
  if (!window_) return;
  glXSwapBuffers(Dpy(display_), window_);
  // The program's own frame is on screen: exposures no longer paint the
  // backdrop, and the server lets its pixmap go.
  if (backdrop_) {
    XSetWindowBackgroundPixmap(Dpy(display_), window_, None);
    DropBackdrop();
  }
}

bool x11_Host::ShowsBackdrop() { return window_ && backdrop_; }

void x11_Host::DropBackdrop() {
  if (backdrop_ && display_) XFreePixmap(Dpy(display_), backdrop_);
  backdrop_ = 0;
}

const char* x11_Host::PlatformExtensions() {
  WaitGLWarmUp();
  return display_ ? glXQueryExtensionsString(Dpy(display_), screen_) : nullptr;
}

void* x11_Host::GetProcAddress(const char* name) {
  if (!name) return nullptr;
  if (std::strcmp(name, "wglSwapIntervalEXT") == 0) {
    // The GLX counterpart with the same form: one interval argument.
    const char* ext = PlatformExtensions();
    if (vrGLExtInList("GLX_MESA_swap_control", ext))
      name = "glXSwapIntervalMESA";
    else if (vrGLExtInList("GLX_SGI_swap_control", ext))
      name = "glXSwapIntervalSGI";
    else
      return nullptr;
  }
  return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

// --- messages ---

void x11_Host::ReadEvents() {
  if (!display_) return;
  ::Display* d = Dpy(display_);
  while (XPending(d)) {
    XEvent ev;
    XNextEvent(d, &ev);
    Translate(&ev);
  }
}

void x11_Host::Translate(void* event) {
  XEvent& ev = *static_cast<XEvent*>(event);
  if (!window_ || ev.xany.window != window_) return;
  auto post = [this](unsigned message, uintptr_t wParam, intptr_t lParam, unsigned time = 0,
                     unsigned state = 0) { queue_.push_back({message, wParam, lParam, time, state}); };
  switch (ev.type) {
    case KeyPress:
    case KeyRelease: {
      XKeyEvent& k = ev.xkey;
      KeySym sym = XLookupKeysym(&k, 0);
      // The keypad's digits with Num Lock on.
      if (sym >= XK_KP_Space && sym <= XK_KP_Equal && (k.state & Mod2Mask)) {
        KeySym shifted = XLookupKeysym(&k, 1);
        if (shifted >= XK_KP_Space && shifted <= XK_KP_9) sym = shifted;
      }
      x11_VirtualKey vk = x11_KeysymToVirtualKey(sym);
      if (!vk.vk) return;
      bool release = ev.type == KeyRelease;
      bool sys = (vk.vk == VK_MENU || (k.state & Mod1Mask)) && !(k.state & ControlMask);
      unsigned message = release ? (sys ? WM_SYSKEYUP : WM_KEYUP) : (sys ? WM_SYSKEYDOWN : WM_KEYDOWN);
      intptr_t data = 1 | (static_cast<intptr_t>(k.keycode & 0xFF) << 16) |
                      (vk.extended ? static_cast<intptr_t>(KF_EXTENDED_BIT) : 0) |
                      (release ? static_cast<intptr_t>(3u << 30) : 0);
      post(message, static_cast<uintptr_t>(vk.vk), data, static_cast<unsigned>(k.time), k.state);
      break;
    }
    case ButtonPress:
    case ButtonRelease: {
      XButtonEvent& b = ev.xbutton;
      bool press = ev.type == ButtonPress;
      intptr_t pos = win_MakeLong(static_cast<unsigned>(b.x), static_cast<unsigned>(b.y));
      switch (b.button) {
        case Button1: post(press ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, pos); break;
        case Button2: post(press ? WM_MBUTTONDOWN : WM_MBUTTONUP, 0, pos); break;
        case Button3: post(press ? WM_RBUTTONDOWN : WM_RBUTTONUP, 0, pos); break;
        case Button4:  // one wheel step away from the user
          if (press) post(WM_MOUSEWHEEL, static_cast<uintptr_t>(120u << 16), pos);
          break;
        case Button5:
          if (press) post(WM_MOUSEWHEEL, static_cast<uintptr_t>((0x10000u - 120u) << 16), pos);
          break;
        default: break;
      }
      break;
    }
    case MotionNotify:
      post(WM_MOUSEMOVE, 0,
           win_MakeLong(static_cast<unsigned>(ev.xmotion.x), static_cast<unsigned>(ev.xmotion.y)));
      break;
    case FocusIn:
    case FocusOut:
      // Focus moved by a grab, or onto the pointer, is not a change of window.
      if (ev.xfocus.mode == NotifyGrab || ev.xfocus.mode == NotifyUngrab) break;
      if (ev.xfocus.detail == NotifyPointer) break;
      post(WM_ACTIVATE, ev.type == FocusIn ? WA_ACTIVE : WA_INACTIVE, 0);
      break;
    case UnmapNotify:
      if (mapped_) {
        iconic_ = true;
        post(WM_ACTIVATE, WA_INACTIVE | (1u << 16), 0);
      }
      break;
    case MapNotify:
      mapped_ = true;
      if (iconic_) {
        iconic_ = false;
        post(WM_ACTIVATE, WA_ACTIVE, 0);
      }
      break;
    case ConfigureNotify:
      if (ev.xconfigure.width != width_ || ev.xconfigure.height != height_) {
        width_ = ev.xconfigure.width;
        height_ = ev.xconfigure.height;
        post(WM_SIZE, 0, win_MakeLong(static_cast<unsigned>(width_), static_cast<unsigned>(height_)));
      }
      break;
    case ClientMessage:
      if (ev.xclient.message_type == atomProtocols_ &&
          static_cast<unsigned long>(ev.xclient.data.l[0]) == atomDelete_)
        post(WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
}

bool x11_Host::PeekMessage(win_Msg* msg, bool remove) {
  if (queue_.empty()) ReadEvents();
  if (queue_.empty()) return false;
  *msg = queue_.front();
  if (remove) queue_.pop_front();
  return true;
}

void x11_Host::PostQuitMessage() { queue_.push_back({WM_QUIT, 0, 0, 0, 0}); }

// --- keyboard ---

int x11_Host::ToAscii(const win_Msg& msg) {
  if (!display_) return 0;
  XKeyEvent e = KeyEventOf(Dpy(display_), msg);
  char buf[8];
  KeySym sym = 0;
  int n = XLookupString(&e, buf, sizeof buf, &sym, nullptr);
  return n == 1 ? static_cast<unsigned char>(buf[0]) : 0;
}

int x11_Host::ToUnicode(const win_Msg& msg, unsigned* chars, int max) {
  if (!display_ || max < 1) return 0;
  XKeyEvent e = KeyEventOf(Dpy(display_), msg);
  char buf[16];
  KeySym sym = 0;
  int n = XLookupString(&e, buf, sizeof buf, &sym, nullptr);
  if (n <= 0) {
    unsigned c = x11_KeysymCharacter(sym);
    if (!c) return 0;
    chars[0] = c;
    return 1;
  }
  int count = 0;
  for (int i = 0; i < n && count < max; ++i) chars[count++] = static_cast<unsigned char>(buf[i]);
  return count;
}

unsigned x11_Host::KeyCharacter(const win_Msg& msg) {
  if (!display_) return 0;
  KeyCode code = static_cast<KeyCode>((msg.lParam >> 16) & 0xFF);
  KeySym sym = XkbKeycodeToKeysym(Dpy(display_), code, 0, 0);
  if (unsigned dead = x11_DeadKeyCharacter(sym)) return dead;
  return x11_KeysymCharacter(sym);
}

int x11_Host::ScanCodeOf(int vk) {
  if (!display_) return 0;
  KeySym sym = vk == VK_RSHIFT ? XK_Shift_R : vk == VK_LSHIFT ? XK_Shift_L : 0;
  return sym ? XKeysymToKeycode(Dpy(display_), sym) & 0xFF : 0;
}

bool x11_Host::AsyncKeyDown(int vk) {
  if (!display_) return false;
  int code = ScanCodeOf(vk);
  if (!code) return false;
  char keys[32];
  XQueryKeymap(Dpy(display_), keys);
  return (keys[code / 8] >> (code % 8)) & 1;
}

// --- the window ---

void x11_Host::MinimizeWindow() {
  if (!window_) return;
  XIconifyWindow(Dpy(display_), window_, screen_);
  XFlush(Dpy(display_));
}

void x11_Host::RestoreWindow() {
  if (!window_) return;
  ::Display* d = Dpy(display_);
  XMapRaised(d, window_);
  IgnoreErrors guard(d);
  XSetInputFocus(d, window_, RevertToParent, CurrentTime);
}

void x11_Host::ShowCursor(bool show) {
  if (!window_) return;
  ::Display* d = Dpy(display_);
  if (show) {
    XUndefineCursor(d, window_);
  } else {
    if (!blankCursor_) {
      char none = 0;
      Pixmap p = XCreateBitmapFromData(d, window_, &none, 1, 1);
      XColor black;
      std::memset(&black, 0, sizeof black);
      blankCursor_ = XCreatePixmapCursor(d, p, p, &black, &black, 0, 0);
      XFreePixmap(d, p);
    }
    XDefineCursor(d, window_, blankCursor_);
  }
  XFlush(d);
}

void x11_Host::CaptureMouse(bool capture) {
  if (!window_) return;
  ::Display* d = Dpy(display_);
  if (capture) {
    IgnoreErrors guard(d);
    XGrabPointer(d, window_, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, window_, None, CurrentTime);
  } else {
    XUngrabPointer(d, CurrentTime);
    XFlush(d);
  }
}

void x11_Host::SetCursorPos(int x, int y) {
  if (!window_) return;
  XWarpPointer(Dpy(display_), None, window_, 0, 0, 0, 0, x, y);
  XFlush(Dpy(display_));
}
