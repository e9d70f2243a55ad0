// Finds a top-level window by its title under an X server, for the tests and
// benchmarks that start the program and watch its window from outside.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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
