// Which HID host is in use: a test's own, or the hidraw host.
#include "platform/hid/host_hid.h"

#include <atomic>

#include "platform/posix/host_hid_hidraw.h"

namespace {
std::atomic<host_HidHost*> g_host{nullptr};
}  // namespace

host_HidHost* host_HidGetHost() {
  host_HidHost* host = g_host.load();
  return host ? host : host_HidRawHost();
}

void host_HidSetHost(host_HidHost* host) { g_host.store(host); }
