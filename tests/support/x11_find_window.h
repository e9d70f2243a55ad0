// Finds a top-level window under an X server, by its title or as the one a
// started program has just mapped, for the tests and benchmarks that start
// the program and watch its window from outside.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <set>
#include <string>

inline Window FindNamedWindow(Display* d, Window w, const char* name) {
  char* title = nullptr;
  if (XFetchName(d, w, &title) && title) {
    bool match = std::string(title) == name;
    XFree(title);
    if (match) return w;
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = FindNamedWindow(d, children[i], name);
  if (children) XFree(children);
  return found;
}

// The top-level windows now on the display.
inline std::set<Window> TopLevelWindows(Display* d) {
  std::set<Window> out;
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
    for (unsigned i = 0; i < count; ++i) out.insert(children[i]);
  if (children) XFree(children);
  return out;
}

// A mapped top-level window that was not among `before`: a program started
// since then has shown it, whether it has its title yet or not (with no
// window manager to reparent it); 0 while there is none.
inline Window FindNewMappedWindow(Display* d, const std::set<Window>& before) {
  for (Window w : TopLevelWindows(d)) {
    XWindowAttributes a;
    if (!before.count(w) && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return w;
  }
  return 0;
}
