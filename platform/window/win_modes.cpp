/*
 * Chooses, switches and lists display modes for the window layer, reading them by index from the
 * host until it reports the end. A request given as channel bits is reduced to a pixel size,
 * matched against the host's modes, and split into channels again. The index found can then be
 * passed to the switch, as long as the host's list keeps its order in between.
 */
#include "platform/window/win_modes.h"

#include <cstdint>

// 16 bits give a third of 5 and a rest of 1, so 5, 6, 5; 32 bits give 8, 8, 8.
void win_BitsToChannels(int bits, int* red, int* green, int* blue) {
  if (bits == 32) bits = 24;
  int third = bits / 3, rest = bits % 3;
  *red = third + (rest == 2 ? 1 : 0);
  *green = third + (rest >= 1 ? 1 : 0);
  *blue = third;
}

int win_ClosestModeBPP(win_Host& host, int* width, int* height, int* bits, int* refresh) {
  // Kept 64-bit and started above any match, so that a request far from
  // every mode still gets the nearest one instead of overflowing.
  int64_t best = INT64_MAX;
  int64_t bestRate = INT64_MAX;
  int bestIndex = 0;
  win_DisplayMode m;
  for (int i = 0; host.EnumDisplayMode(i, &m); ++i) {
    int64_t bppDiff = m.bitsPerPel > *bits ? m.bitsPerPel - *bits : *bits - m.bitsPerPel;
    int64_t dw = m.width - *width, dh = m.height - *height;
    // One bit of depth difference weighs 33554432, more than a size error of 5792 pixels. For
    // 1024x768 at 32 bits, a 1280x1024 mode at 32 scores 131072 and beats an exact size at 16
    // bits, which scores 536870912.
    int64_t match = (bppDiff << 25) | (dw * dw + dh * dh);
    int64_t rate = static_cast<int64_t>(m.frequency - *refresh) * (m.frequency - *refresh);
    if (match < best || (match == best && *refresh >= 1 && rate < bestRate)) {
      best = match;
      bestRate = rate;
      bestIndex = i;
    }
  }
  // The loop leaves m past the best mode, so that one is read again. With no modes this fails too,
  // and the request stays unchanged.
  if (host.EnumDisplayMode(bestIndex, &m)) {
    *width = m.width;
    *height = m.height;
    *bits = m.bitsPerPel;
    *refresh = m.frequency;
  }
  return bestIndex;
}

int win_ClosestMode(win_Host& host, int* width, int* height, int* red, int* green, int* blue,
                    int* refresh) {
  int bits = *red + *green + *blue;
  if (bits < 15 || bits >= 24) bits = 32;
  int index = win_ClosestModeBPP(host, width, height, &bits, refresh);
  win_BitsToChannels(bits, red, green, blue);
  return index;
}

int win_SetDisplayMode(win_Host& host, int index, int refresh, int* width, int* height) {
  win_DisplayMode m;
  int inUse = WIN_REGISTRY_MODE;
  if (host.EnumDisplayMode(index, &m) && host.ChangeDisplayMode(&m, refresh > 0)) {
    inUse = index;
  } else if (!host.RegistryDisplayMode(&m)) {
    return inUse;  // nothing known: the size stays as asked
  }
  *width = m.width;
  *height = m.height;
  return inUse;
}

int win_ListVideoModes(win_Host& host, win_VideoMode* list, int max) {
  if (!list || max < 1) return 0;
  int count = 0;
  win_DisplayMode m;
  for (int i = 0; count < max && host.EnumDisplayMode(i, &m); ++i) {
    if (m.bitsPerPel < 15 || m.frequency < 60) continue;
    int r, g, b;
    win_BitsToChannels(m.bitsPerPel, &r, &g, &b);
    // Colour bits sit above the area, so a plain compare sorts by colour first. Refresh rate is
    // not in the key: 60 and 75 Hz versions of one size make one entry, as do its 24 and 32 bit
    // versions.
    int64_t key = (static_cast<int64_t>(r + g + b) << 25) | (static_cast<int64_t>(m.width) * m.height);
    int at = 0;
    int64_t there = 0;
    for (; at < count; ++at) {
      const win_VideoMode& e = list[at];
      there = (static_cast<int64_t>(e.RedBits + e.GreenBits + e.BlueBits) << 25) |
              (static_cast<int64_t>(e.Width) * e.Height);
      if (key <= there) break;
    }
    if (at < count && key == there) continue;
    for (int k = count; k > at; --k) list[k] = list[k - 1];
    list[at] = {m.width, m.height, r, b, g};
    ++count;
  }
  return count;
}

void win_DesktopMode(win_Host& host, win_VideoMode* mode) {
  if (!mode) return;
  int monitors = host.MonitorCount();
  win_DisplayMode m{};
  host.RegistryDisplayMode(&m);
  int width = monitors > 0 ? m.width / monitors : m.width;
  int height = m.height;
  win_BitsToChannels(m.bitsPerPel, &mode->RedBits, &mode->GreenBits, &mode->BlueBits);

  if (host.VersionCode() > WIN_VERSION_2000) {
    win_Rect r = {width, 0, 0, height};
    win_Rect work;
    if (host.NearestWorkArea(r, &work)) {
      int w = r.right - r.left, h = r.bottom - r.top;
      // Opposite edges of a centred rectangle add up to twice its centre, which is the area's size
      // when the area starts at 0. A height of 1080 in a work area of 1040 gives top -20, bottom
      // 1060 and height 1040.
      r.left = (work.right - work.left - w) / 2 + work.left;
      r.top = (work.bottom - work.top - h) / 2 + work.top;
      r.right = r.left + w;
      r.bottom = r.top + h;
      width = r.left + r.right;
      height = r.top + r.bottom;
    }
  }
  mode->Width = width;
  mode->Height = height;
}

void win_FitWindowToDesktop(const win_VideoMode& desktop, int* width, int* height, int* x, int* y) {
  if (*width > desktop.Width) *width = desktop.Width;
  if (*height > desktop.Height) *height = desktop.Height;
  *x = (desktop.Width - *width) / 2;
  *y = (desktop.Height - *height) / 2;
}
