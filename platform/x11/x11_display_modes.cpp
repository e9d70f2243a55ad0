// Display modes and monitors of the X11 host: XRandR when the server has it,
// otherwise the screen's current size as the one mode.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

#include "platform/x11/x11_host.h"

namespace {
::Display* Dpy(void* d) { return static_cast<::Display*>(d); }

// A mode's refresh rate; servers that give no timings (a virtual frame
// buffer) are taken as the usual 60 Hz so their modes stay listed.
int RateOf(const XRRModeInfo& m) {
  if (!m.dotClock || !m.hTotal || !m.vTotal) return 60;
  // Pixels per second over pixels per frame, blanking included: 148500000 / (2200 * 1125) gives
  // 60. The casts keep the product out of integer arithmetic.
  double rate = static_cast<double>(m.dotClock) / (static_cast<double>(m.hTotal) * m.vTotal);
  int r = static_cast<int>(rate + 0.5);
  return r >= 2 ? r : 60;
}

// True from RandR 1.2 on, the first version with the CRTC and output calls used here. Callers that
// need more test the version it leaves in major and minor.
bool HasRandR(::Display* d, int* major, int* minor) {
  int event, error;
  if (!XRRQueryExtension(d, &event, &error)) return false;
  return XRRQueryVersion(d, major, minor) && (*major > 1 || (*major == 1 && *minor >= 2));
}
}  // namespace

void x11_Host::LoadModes() {
  ::Display* d = Dpy(display_);
  modes_.clear();
  // Zero means no CRTC to drive: ApplyMode then refuses, and CurrentDisplayMode reports the
  // screen's size.
  crtc_ = output_ = savedModeId_ = 0;
  int depth = DefaultDepth(d, screen_);
  // Depth counts colour bits only, so a 24-bit screen is listed as 32 bits per pixel, while 16
  // stays 16.
  depthBits_ = depth >= 24 ? 32 : depth;
  saved_ = {DisplayWidth(d, screen_), DisplayHeight(d, screen_), depthBits_, 60};

  int major = 0, minor = 0;
  if (HasRandR(d, &major, &minor)) {
    XRRScreenResources* res = XRRGetScreenResourcesCurrent(d, root_);
    if (res) {
      RROutput primary = XRRGetOutputPrimary(d, root_);
      // The primary output, else the first one that is lit.
      for (int pass = 0; pass < 2 && !crtc_; ++pass) {
        for (int i = 0; i < res->noutput && !crtc_; ++i) {
          // The first pass skips all but the primary output; the second takes them in the server's
          // order. With no primary set, the first pass matches nothing.
          if (pass == 0 && res->outputs[i] != primary) continue;
          XRROutputInfo* out = XRRGetOutputInfo(d, res, res->outputs[i]);
          if (!out) continue;
          if (out->connection == RR_Connected && out->crtc) {
            crtc_ = out->crtc;
            output_ = res->outputs[i];
            // An output lists only mode ids; sizes and timings are in the shared table. Modes are
            // added in the output's order, which decides the first match in ChangeDisplayMode.
            for (int k = 0; k < out->nmode; ++k)
              for (int j = 0; j < res->nmode; ++j)
                if (res->modes[j].id == out->modes[k]) {
                  const XRRModeInfo& m = res->modes[j];
                  modes_.push_back({{static_cast<int>(m.width), static_cast<int>(m.height), depthBits_,
                                     RateOf(m)},
                                    m.id});
                }
          }
          XRRFreeOutputInfo(out);
        }
      }
      if (crtc_) {
        XRRCrtcInfo* c = XRRGetCrtcInfo(d, res, crtc_);
        if (c) {
          // The mode to go back to. If it is in the list, saved_ also gets its real refresh rate
          // in place of the assumed 60.
          savedModeId_ = c->mode;
          for (const Mode& m : modes_)
            if (m.id == c->mode) saved_ = m.mode;
          XRRFreeCrtcInfo(c);
        }
      }
      XRRFreeScreenResources(res);
    }
  }
  // The list is never left empty. Id 0 marks an entry that can't be switched to, only accepted as
  // already in place.
  if (modes_.empty()) modes_.push_back({saved_, 0});
}

bool x11_Host::EnumDisplayMode(int index, win_DisplayMode* mode) {
  if (index < 0 || index >= static_cast<int>(modes_.size())) return false;
  *mode = modes_[static_cast<size_t>(index)].mode;
  return true;
}

// Gives the desktop's mode as LoadModes found it, which ChangeDisplayMode leaves untouched.
bool x11_Host::RegistryDisplayMode(win_DisplayMode* mode) {
  if (!display_) return false;
  *mode = saved_;
  return true;
}

// Asks the server which mode the CRTC has now; where that can't be learned, the answer is the
// screen's size with the desktop's refresh rate.
bool x11_Host::CurrentDisplayMode(win_DisplayMode* mode) {
  if (!display_) return false;
  ::Display* d = Dpy(display_);
  *mode = {DisplayWidth(d, screen_), DisplayHeight(d, screen_), depthBits_, saved_.frequency};
  if (!crtc_) return true;
  XRRScreenResources* res = XRRGetScreenResourcesCurrent(d, root_);
  if (!res) return true;
  if (XRRCrtcInfo* c = XRRGetCrtcInfo(d, res, crtc_)) {
    for (const Mode& m : modes_)
      if (m.id == c->mode) *mode = m.mode;
    XRRFreeCrtcInfo(c);
  }
  XRRFreeScreenResources(res);
  return true;
}

bool x11_Host::ApplyMode(unsigned long id, int width, int height) {
  ::Display* d = Dpy(display_);
  if (!crtc_ || !id) return false;
  XRRScreenResources* res = XRRGetScreenResourcesCurrent(d, root_);
  if (!res) return false;
  bool ok = false;
  if (XRRCrtcInfo* c = XRRGetCrtcInfo(d, res, crtc_)) {
    // Already in this mode: success without a needless switch.
    if (c->mode == id) {
      ok = true;
    } else {
      RROutput out = output_;
      // Only the mode changes; the CRTC's present position and rotation are passed back as they
      // were.
      ok = XRRSetCrtcConfig(d, res, crtc_, CurrentTime, c->x, c->y, id, c->rotation, &out, 1) == RRSetConfigSuccess;
    }
    XRRFreeCrtcInfo(c);
  }
  XRRFreeScreenResources(res);
  XSync(d, False);
  (void)width;
  (void)height;
  return ok;
}

bool x11_Host::ChangeDisplayMode(const win_DisplayMode* mode, bool withFrequency) {
  if (!display_) return false;
  if (!mode) {
    // Back to the desktop's own mode.
    if (!modeChanged_) return true;
    bool ok = ApplyMode(savedModeId_, saved_.width, saved_.height);
    modeChanged_ = false;
    return ok;
  }
  for (const Mode& m : modes_) {
    if (m.mode.width != mode->width || m.mode.height != mode->height) continue;
    // Without withFrequency the first listed mode of that size wins, whatever its rate.
    if (withFrequency && m.mode.frequency != mode->frequency) continue;
    if (!m.id) return true;  // the screen's own size: nothing to switch
    if (!ApplyMode(m.id, m.mode.width, m.mode.height)) return false;
    // Choosing the desktop's own mode clears the flag, so a later restore has nothing to do.
    modeChanged_ = m.id != savedModeId_;
    return true;
  }
  return false;
}

int x11_Host::MonitorCount() {
  if (!display_) return -1;
  int major = 0, minor = 0;
  ::Display* d = Dpy(display_);
  // Monitor queries came with RandR 1.5; older servers count as one monitor. Without a connection
  // the result is -1.
  if (!HasRandR(d, &major, &minor) || (major == 1 && minor < 5)) return 1;
  int n = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(d, root_, True, &n);
  if (monitors) XRRFreeMonitors(monitors);
  return n > 0 ? n : 1;
}

bool x11_Host::NearestWorkArea(const win_Rect& rect, win_Rect* work) {
  if (!display_) return false;
  ::Display* d = Dpy(display_);
  // The monitors, or the whole screen as one.
  std::vector<win_Rect> monitors;
  int major = 0, minor = 0;
  if (HasRandR(d, &major, &minor) && (major > 1 || minor >= 5)) {
    int n = 0;
    if (XRRMonitorInfo* m = XRRGetMonitors(d, root_, True, &n)) {
      for (int i = 0; i < n; ++i)
        monitors.push_back({m[i].x, m[i].y, m[i].x + m[i].width, m[i].y + m[i].height});
      XRRFreeMonitors(m);
    }
  }
  if (monitors.empty()) monitors.push_back({0, 0, DisplayWidth(d, screen_), DisplayHeight(d, screen_)});

  // Nearest: the monitor whose centre is closest to the rectangle's.
  long cx = (static_cast<long>(rect.left) + rect.right) / 2, cy = (static_cast<long>(rect.top) + rect.bottom) / 2;
  const win_Rect* best = &monitors[0];
  // Negative until the first monitor is measured. With centres at x = 960 and 2880 and the
  // rectangle's at 2200, all level, the offsets are 1240 and 680, so the second wins; a tie keeps
  // the earlier one.
  long bestDistance = -1;
  for (const win_Rect& m : monitors) {
    long dx = (m.left + m.right) / 2 - cx, dy = (m.top + m.bottom) / 2 - cy;
    long distance = dx * dx + dy * dy;
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = &m;
    }
  }
  *work = *best;

  // The desktop's work area (without panels), when the window manager gives one.
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Atom workArea = XInternAtom(d, "_NET_WORKAREA", True);
  if (workArea != None &&
      XGetWindowProperty(d, root_, workArea, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 32 && count >= 4) {
    // Xlib hands 32-bit property items over as an array of long, even where long has 64 bits, so a
    // 32-bit pointer would misread them.
    long* v = reinterpret_cast<long*>(data);
    win_Rect area = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[0] + v[2]),
                     static_cast<int>(v[1] + v[3])};
    // The property can span several monitors, so only its overlap with the chosen one counts:
    // {1920, 0, 3840, 1080} and {0, 0, 3840, 1040} give {1920, 0, 3840, 1040}.
    win_Rect cut = {std::max(work->left, area.left), std::max(work->top, area.top),
                    std::min(work->right, area.right), std::min(work->bottom, area.bottom)};
    // With no overlap the whole monitor stands as the work area.
    if (cut.right > cut.left && cut.bottom > cut.top) *work = cut;
  }
  if (data) XFree(data);
  return true;
}
