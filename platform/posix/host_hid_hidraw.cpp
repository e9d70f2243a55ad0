// hidraw devices: listed from /dev in number order, opened non-blocking so a
// read never hangs once poll has said yes.
#include "platform/posix/host_hid_hidraw.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char kDeviceFolder[] = "/dev";
const char kDevicePrefix[] = "hidraw";

// An open device, owning both its descriptors. The eventfd is polled beside the device so that
// Wake can end a WaitInput that is still blocking.
class HidRawDevice : public host_HidDevice {
 public:
  HidRawDevice(int fd, int wakeFd) : m_Fd(fd), m_WakeFd(wakeFd) {}
  ~HidRawDevice() override {
    close(m_Fd);
    close(m_WakeFd);
  }

  int WaitInput(int milliseconds) override {
    pollfd fds[2] = {{m_Fd, POLLIN, 0}, {m_WakeFd, POLLIN, 0}};
    int rc;
    do {
      // A signal restarts the poll with the full timeout, so the total wait can exceed
      // milliseconds.
      rc = poll(fds, 2, milliseconds);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0) return host_HidWaitFailed;
    if (rc == 0) return host_HidWaitTimeout;
    // A wake wins over waiting input, which stays queued for the next call. The read resets the
    // counter, so several wakes before it count as one.
    if (fds[1].revents & POLLIN) {
      uint64_t count;
      if (read(m_WakeFd, &count, sizeof count) < 0 && errno != EAGAIN) return host_HidWaitFailed;
      return host_HidWaitWoken;
    }
    if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return host_HidWaitFailed;
    return host_HidWaitReady;
  }

  int Read(uint8_t* report, int size) override {
    ssize_t n;
    do {
      n = read(m_Fd, report, static_cast<size_t>(size));
    } while (n < 0 && errno == EINTR);
    if (n >= 0) return static_cast<int>(n);
    // 0 means no report is waiting; -1 is a real failure.
    return errno == EAGAIN ? 0 : -1;
  }

  bool Write(const uint8_t* report, int size) override {
    ssize_t n;
    do {
      n = write(m_Fd, report, static_cast<size_t>(size));
    } while (n < 0 && errno == EINTR);
    return n == size;
  }

  int SetOutputReport(const uint8_t* report, int size) override {
    // The request may write its answer back into the buffer: hand it a copy.
    uint8_t buffer[64];
    if (size <= 0 || size > static_cast<int>(sizeof buffer)) return host_HidOutputFailed;
    std::memcpy(buffer, report, static_cast<size_t>(size));
    // The request code itself encodes the size, so it must match the bytes copied above.
    if (ioctl(m_Fd, HIDIOCSOUTPUT(size), buffer) >= 0) return host_HidOutputSent;
    switch (errno) {
      case EAGAIN:
      case EBUSY:
      // Unlike Read and Write, an interrupted request is not repeated here but reported as busy.
      case EINTR:
        return host_HidOutputBusy;
      case ENOTTY:
      case ENOSYS:
      case EOPNOTSUPP:
        return host_HidOutputUnsupported;
      default:
        return host_HidOutputFailed;
    }
  }

  void Wake() override {
    uint64_t one = 1;
    if (write(m_WakeFd, &one, sizeof one) < 0) {
      // The counter is full only after 2^64 wakes: a wake is pending anyway.
    }
  }

 private:
  int m_Fd;
  int m_WakeFd;
};

// hidrawN -> N, -1 for other names.
int DeviceNumber(const char* name) {
  size_t prefix = sizeof kDevicePrefix - 1;
  if (std::strncmp(name, kDevicePrefix, prefix) != 0 || !name[prefix]) return -1;
  int number = 0;
  for (const char* p = name + prefix; *p; ++p) {
    // The bound is tested before multiplying, so the result never exceeds 1000009 and cannot
    // overflow int. "hidraw12" goes 0, 1, 12; "hidraw1a" is refused.
    if (*p < '0' || *p > '9' || number > 100000) return -1;
    number = number * 10 + (*p - '0');
  }
  return number;
}

class HidRawHost : public host_HidHost {
 public:
  int ListDevices(host_HidDeviceInfo* list, int max) override {
    std::vector<int> numbers;
    if (DIR* dir = opendir(kDeviceFolder)) {
      while (dirent* entry = readdir(dir)) {
        int number = DeviceNumber(entry->d_name);
        if (number >= 0) numbers.push_back(number);
      }
      closedir(dir);
    }
    // readdir promises no order; sorting numbers rather than names puts hidraw2 before hidraw10.
    std::sort(numbers.begin(), numbers.end());
    int count = 0;
    for (int number : numbers) {
      if (count >= max) break;
      // The slot is filled in place but counted only at the end: a device skipped below leaves its
      // path there, and the next one overwrites it. Entries past the returned count mean nothing.
      host_HidDeviceInfo& info = list[count];
      std::snprintf(info.path, sizeof info.path, "%s/%s%d", kDeviceFolder, kDevicePrefix, number);
      // Asking for the numbers needs a descriptor; one we may not open is
      // one we could not use either.
      int fd = open(info.path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;
      hidraw_devinfo raw{};
      int rc = ioctl(fd, HIDIOCGRAWINFO, &raw);
      close(fd);
      if (rc < 0) continue;
      // The kernel's fields are signed 16-bit; the cast keeps numbers from 0x8000 up positive.
      info.vendor = static_cast<uint16_t>(raw.vendor);
      info.product = static_cast<uint16_t>(raw.product);
      ++count;
    }
    return count;
  }

  host_HidDevice* Open(const char* path) override {
    if (!path) return nullptr;
    // Needs write access too, so a device that ListDevices could open for reading may still fail
    // here.
    int fd = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd < 0) {
      close(fd);
      return nullptr;
    }
    // The device takes over both descriptors and closes them when the caller deletes it.
    return new HidRawDevice(fd, wakeFd);
  }

  bool HasSetOutputReport() override { return true; }
};

}  // namespace

host_HidHost* host_HidRawHost() {
  // One shared host, built on the first call; callers must not delete it.
  static HidRawHost host;
  return &host;
}
