#include "platform/x11/x11_gamma.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <unistd.h>

#include <cstdlib>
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

// The connection the gamma calls share, opened by the first and kept: a
// connection's set-up costs more than the gamma requests themselves, and
// start-up reads the ramp twice and writes it once. It is opened again when
// DISPLAY names another server, and in a child process, which must not
// talk over its parent's connection.
struct GammaConnection {
  Display* d = nullptr;
  pid_t pid = 0;
  char name[128] = {};  // DISPLAY when it was opened; a longer name is never matched
  bool randr = false;   // RandR 1.2 or later: gamma by CRTC
};

GammaConnection& Connection() {
  const char* env = std::getenv("DISPLAY");
  if (!env) env = "";
  // No destructor runs at exit: the ramp is put back from an exit handler.
  static GammaConnection c;
  const bool fits = std::strlen(env) < sizeof c.name;
  if (c.d && c.pid == getpid() && fits && std::strcmp(c.name, env) == 0) return c;
  if (c.d && c.pid == getpid()) XCloseDisplay(c.d);
  c = GammaConnection();
  c.pid = getpid();
  if (fits) std::strcpy(c.name, env);
  c.d = XOpenDisplay(nullptr);
  int event, error, major = 0, minor = 0;
  c.randr = c.d && XRRQueryExtension(c.d, &event, &error) && XRRQueryVersion(c.d, &major, &minor) &&
            (major > 1 || (major == 1 && minor >= 2));
  return c;
}

// The first lit CRTC of the display and its gamma size, looked up again at
// each call (outputs come and go).
struct Crtc {
  Display* d = nullptr;
  RRCrtc crtc = 0;
  int size = 0;
  Crtc() {
    GammaConnection& c = Connection();
    if (!c.d || !c.randr) return;
    d = c.d;
    XRRScreenResources* res = XRRGetScreenResourcesCurrent(d, DefaultRootWindow(d));
    if (!res) return;
    for (int i = 0; i < res->ncrtc && !crtc; ++i) {
      int n = XRRGetCrtcGammaSize(d, res->crtcs[i]);
      if (n > 1) {
        crtc = res->crtcs[i];
        size = n;
      }
    }
    XRRFreeScreenResources(res);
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
