#include "platform/x11/x11_gamma.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>

namespace {
// The ramp kept for a server without gamma support.
struct KeptRamp {
  uint16_t ramp[3 * 256];
  KeptRamp() {
    for (int i = 0; i < 256; ++i) ramp[i] = ramp[256 + i] = ramp[512 + i] = static_cast<uint16_t>(i * 257);
  }
};
KeptRamp& Kept() {
  static KeptRamp kept;
  return kept;
}

// The gamma of the first lit CRTC of the display, as a display context made
// for one call: opened, used and closed.
struct Crtc {
  Display* d = nullptr;
  XRRScreenResources* res = nullptr;
  RRCrtc crtc = 0;
  int size = 0;
  Crtc() {
    d = XOpenDisplay(nullptr);
    if (!d) return;
    int event, error, major = 0, minor = 0;
    if (!XRRQueryExtension(d, &event, &error) || !XRRQueryVersion(d, &major, &minor) ||
        (major == 1 && minor < 2))
      return;
    res = XRRGetScreenResourcesCurrent(d, DefaultRootWindow(d));
    if (!res) return;
    for (int i = 0; i < res->ncrtc && !crtc; ++i) {
      int n = XRRGetCrtcGammaSize(d, res->crtcs[i]);
      if (n > 1) {
        crtc = res->crtcs[i];
        size = n;
      }
    }
  }
  ~Crtc() {
    if (res) XRRFreeScreenResources(res);
    if (d) XCloseDisplay(d);
  }
};
}  // namespace

int host_GetDeviceGammaRamp(uint16_t* ramp) {
  if (!ramp) return 0;
  Crtc c;
  if (c.crtc) {
    if (XRRCrtcGamma* g = XRRGetCrtcGamma(c.d, c.crtc)) {
      // Resampled to 256 entries when the CRTC has another size.
      for (int i = 0; i < 256; ++i) {
        int k = i * (g->size - 1) / 255;
        ramp[i] = g->red[k];
        ramp[256 + i] = g->green[k];
        ramp[512 + i] = g->blue[k];
      }
      XRRFreeGamma(g);
      return 1;
    }
  }
  std::memcpy(ramp, Kept().ramp, sizeof Kept().ramp);
  return 1;
}

int host_SetDeviceGammaRamp(const uint16_t* ramp) {
  if (!ramp) return 0;
  std::memcpy(Kept().ramp, ramp, sizeof Kept().ramp);
  Crtc c;
  if (!c.crtc) return 1;
  XRRCrtcGamma* g = XRRAllocGamma(c.size);
  if (!g) return 1;
  for (int k = 0; k < c.size; ++k) {
    int i = c.size > 1 ? k * 255 / (c.size - 1) : 0;
    g->red[k] = ramp[i];
    g->green[k] = ramp[256 + i];
    g->blue[k] = ramp[512 + i];
  }
  XRRSetCrtcGamma(c.d, c.crtc, g);
  XSync(c.d, False);
  XRRFreeGamma(g);
  return 1;
}
