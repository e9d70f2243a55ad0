// The floor for the program's start to its first frame: the least an Xlib +
// GLX program does to present one (display, visual, window, context, one
// clear, one swap), in the program's clear colour and at the program's window
// size. bench_startup times it the same way as the program and asks it to
// close the same way (the window manager's delete message).
// Usage: glx_first_frame [window name [width height]]
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* name = argc > 1 ? argv[1] : "glx_first_frame";
  const int width = argc > 3 ? std::atoi(argv[2]) : 640, height = argc > 3 ? std::atoi(argv[3]) : 480;
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "glx_first_frame: no X display\n");
    return 1;
  }
  int attributes[] = {GLX_RGBA,      GLX_DOUBLEBUFFER, GLX_RED_SIZE,   8, GLX_GREEN_SIZE, 8,
                      GLX_BLUE_SIZE, 8,                GLX_DEPTH_SIZE, 24, None};
  XVisualInfo* visual = glXChooseVisual(d, DefaultScreen(d), attributes);
  if (!visual) {
    std::fprintf(stderr, "glx_first_frame: no double-buffered RGB visual\n");
    return 1;
  }
  const Window root = RootWindow(d, visual->screen);
  XSetWindowAttributes wa = {};
  wa.colormap = XCreateColormap(d, root, visual->visual, AllocNone);
  wa.event_mask = StructureNotifyMask;
  const Window w = XCreateWindow(d, root, 0, 0, width > 0 ? width : 640, height > 0 ? height : 480, 0, visual->depth, InputOutput, visual->visual,
                                 CWColormap | CWEventMask | CWBorderPixel, &wa);
  XStoreName(d, w, name);
  Atom close = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, w, &close, 1);
  XMapWindow(d, w);
  GLXContext context = glXCreateContext(d, visual, nullptr, True);
  if (!context || !glXMakeCurrent(d, w, context)) {
    std::fprintf(stderr, "glx_first_frame: no GL context\n");
    return 1;
  }
  // Drawn once the window is on screen, so the frame is not lost.
  XEvent e;
  do XNextEvent(d, &e);
  while (e.type != MapNotify);
  glClearColor(0.0f, 0.25f, 0.125f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glXSwapBuffers(d, w);
  XFlush(d);
  for (;;) {
    XNextEvent(d, &e);
    if (e.type == ClientMessage && Atom(e.xclient.data.l[0]) == close) break;
  }
  glXMakeCurrent(d, None, nullptr);
  glXDestroyContext(d, context);
  XDestroyWindow(d, w);
  XFree(visual);
  XCloseDisplay(d);
  return 0;
}
