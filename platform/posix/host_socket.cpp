/*
 * Wraps POSIX sockets, name lookup and readiness waits behind plain integers, with IPv4 addresses
 * and ports in host byte order at the interface. There are two routes to a connection: an IPv4
 * number passed directly, or a list from host_ResolveStream whose entries are picked by index,
 * first to create a socket and then to connect it. Both timed connects share host_SocketWait,
 * which measures against the steady clock. Socket failures leave their reason in errno, which
 * host_SocketLastError translates, so it has to be read before another call changes it.
 */
#include "platform/posix/host_socket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

// Owns the chain returned by getaddrinfo. host_ResolveStream creates it and host_AddrFree releases
// both the chain and this holder.
struct host_AddrList {
  addrinfo* head;
};

namespace {
sockaddr_in MakeAddress4(uint32_t address, int port) {
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(address);
  return a;
}

// Walks index links from the head and gives null for a negative index or one past the end.
// Creating and connecting both look up through here, so the same index means the same address in
// each.
const addrinfo* AddrAt(const host_AddrList* list, int index) {
  if (!list || index < 0) return nullptr;
  const addrinfo* ai = list->head;
  while (ai && index-- > 0) ai = ai->ai_next;
  return ai;
}
}  // namespace

// POSIX sockets need no process-wide setup or teardown, so both calls simply report success.
int host_SocketStartup() { return 0; }
int host_SocketCleanup() { return 0; }

host_Socket host_SocketCreateTcp4() {
  int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  return s < 0 ? host_NoSocket : s;
}

void host_SocketClose(host_Socket s) {
  if (s != host_NoSocket) close(s);
}

void host_SocketCloseReset(host_Socket s) {
  if (s == host_NoSocket) return;
  linger l;
  // Lingering for zero seconds makes close drop unsent data and reset a TCP connection instead of
  // ending it in the normal way.
  l.l_onoff = 1;
  l.l_linger = 0;
  setsockopt(s, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  close(s);
}

// Gives two connected local stream sockets, both for the caller to close. On failure pair is left
// untouched.
bool host_SocketPair(host_Socket pair[2]) {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return false;
  pair[0] = fds[0];
  pair[1] = fds[1];
  return true;
}

int host_ResolveIPv4(const char* name, uint32_t* addresses, int max) {
  if (!name || !*name || max < 1) return 0;
  addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  // Without a socket type, getaddrinfo may list the same address once for each type, and the
  // duplicates would use up the caller's max slots.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* head = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &head) != 0 || !head) return 0;
  int n = 0;
  for (addrinfo* ai = head; ai && n < max; ai = ai->ai_next) {
    if (ai->ai_family != AF_INET) continue;
    addresses[n++] = ntohl(reinterpret_cast<sockaddr_in*>(ai->ai_addr)->sin_addr.s_addr);
  }
  freeaddrinfo(head);
  return n;
}

void host_IPv4ToText(uint32_t address, char* text, size_t size) {
  if (!text || size == 0) return;
  std::snprintf(text, size, "%u.%u.%u.%u", (address >> 24) & 255, (address >> 16) & 255,
                (address >> 8) & 255, address & 255);
}

bool host_GetHostName(char* text, size_t size) {
  if (!text || size == 0) return false;
  if (gethostname(text, size) != 0) return false;
  // POSIX leaves open whether a truncated name is terminated, so the last byte is forced to zero.
  text[size - 1] = 0;
  return true;
}

int host_SocketConnect4(host_Socket s, uint32_t address, int port) {
  sockaddr_in a = MakeAddress4(address, port);
  return connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? 0 : -1;
}

// Connects in non-blocking mode so that the wait can be bounded, then puts the original flags back
// on success and failure alike. A timeout returns -1 with errno ETIMEDOUT from host_SocketWait.
int host_SocketConnect4Timed(host_Socket s, uint32_t address, int port, int milliseconds) {
  const int flags = fcntl(s, F_GETFL, 0);
  if (flags < 0 || fcntl(s, F_SETFL, flags | O_NONBLOCK) != 0) return -1;
  sockaddr_in a = MakeAddress4(address, port);
  int r = 0;
  if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    r = -1;
    if (errno == EINPROGRESS && host_SocketWait(s, true, milliseconds) > 0) {
      int error = 0;
      socklen_t n = sizeof error;
      // Becoming writable means the attempt has ended, not that it succeeded; SO_ERROR holds the
      // outcome.
      if (getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &n) == 0 && error == 0)
        r = 0;
      else
        errno = error ? error : errno;
    }
  }
  // Restoring the flags may change errno, so the connect's reason is kept across it.
  const int saved = errno;
  fcntl(s, F_SETFL, flags);
  errno = saved;
  return r;
}

int host_SocketBind4(host_Socket s, uint32_t address, int port) {
  sockaddr_in a = MakeAddress4(address, port);
  return bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? 0 : -1;
}

int host_SocketListen(host_Socket s, int backlog) { return listen(s, backlog) == 0 ? 0 : -1; }

host_Socket host_SocketAccept(host_Socket s, uint32_t* address, int* port) {
  sockaddr_in a;
  socklen_t n = sizeof a;
  int peer;
  do {
    peer = accept4(s, reinterpret_cast<sockaddr*>(&a), &n, SOCK_CLOEXEC);
  } while (peer < 0 && errno == EINTR);
  if (peer < 0) return host_NoSocket;
  // A peer that is not IPv4 gives 0 for both address and port.
  if (address) *address = a.sin_family == AF_INET ? ntohl(a.sin_addr.s_addr) : 0;
  if (port) *port = a.sin_family == AF_INET ? ntohs(a.sin_port) : 0;
  return peer;
}

// Both outputs stay untouched on failure. A socket from host_SocketPair is not IPv4 and so gives
// false.
bool host_SocketPeer4(host_Socket s, uint32_t* address, int* port) {
  sockaddr_in a;
  socklen_t n = sizeof a;
  if (getpeername(s, reinterpret_cast<sockaddr*>(&a), &n) != 0 || a.sin_family != AF_INET) return false;
  if (address) *address = ntohl(a.sin_addr.s_addr);
  if (port) *port = ntohs(a.sin_port);
  return true;
}

// After a bind to port 0, this tells which port the system chose.
int host_SocketLocalPort(host_Socket s) {
  sockaddr_in a;
  socklen_t n = sizeof a;
  if (getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0 || a.sin_family != AF_INET) return -1;
  return ntohs(a.sin_port);
}

int host_SocketSetBlocking(host_Socket s, bool blocking) {
  int flags = fcntl(s, F_GETFL, 0);
  if (flags < 0) return -1;
  flags = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
  return fcntl(s, F_SETFL, flags) == 0 ? 0 : -1;
}

// Has to come before the bind to have effect; it lets a server take its port again while old
// connections on it are still in TIME_WAIT.
int host_SocketSetReuseAddress(host_Socket s) {
  int on = 1;
  return setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 ? 0 : -1;
}

// For a nonzero size, 0 means the peer has finished sending and -1 is an error, including no data
// yet on a non-blocking socket.
long host_SocketRecv(host_Socket s, void* buffer, size_t size) {
  ssize_t n;
  do {
    n = recv(s, buffer, size, 0);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

// The bytes stay queued for the next host_SocketRecv, and the call does not wait even on a
// blocking socket: with nothing queued it gives -1 with EAGAIN.
long host_SocketPeek(host_Socket s, void* buffer, size_t size) {
  return static_cast<long>(recv(s, buffer, size, MSG_PEEK | MSG_DONTWAIT));
}

long host_SocketSend(host_Socket s, const void* buffer, size_t size) {
  ssize_t n;
  do {
    // Without MSG_NOSIGNAL, sending to a closed peer would raise SIGPIPE, which ends the process
    // by default. The count sent may be less than size, and the caller must send the rest.
    n = send(s, buffer, size, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

int host_SocketSelectRead(host_Socket s, long microseconds) {
  // FD_SET on a descriptor of FD_SETSIZE or above would write outside the set, so such a socket is
  // refused first.
  if (s < 0 || s >= FD_SETSIZE) {
    errno = EBADF;
    return -1;
  }
  fd_set set;
  FD_ZERO(&set);
  FD_SET(s, &set);
  timeval tv;
  // 2500000 microseconds become 2 seconds and 500000 microseconds.
  tv.tv_sec = microseconds / 1000000;
  tv.tv_usec = microseconds % 1000000;
  return select(s + 1, &set, nullptr, nullptr, &tv);
}

int host_SocketPoll(host_PollEntry* entries, int count, int milliseconds) {
  if (count < 0 || (count > 0 && !entries)) return -1;
  std::vector<pollfd> fds(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    fds[i].fd = entries[i].socket;  // negative descriptors are passed over by poll
    fds[i].events = static_cast<short>(((entries[i].want & HOST_POLL_READ) ? POLLIN : 0) |
                                       ((entries[i].want & HOST_POLL_WRITE) ? POLLOUT : 0));
    fds[i].revents = 0;
  }
  int r = poll(fds.data(), static_cast<nfds_t>(count), milliseconds < 0 ? -1 : milliseconds);
  // A signal during the wait is reported like a timeout, with no entries ready.
  if (r < 0) return errno == EINTR ? 0 : -1;
  for (int i = 0; i < count; ++i) {
    const short got = fds[i].revents;
    // poll reports errors, hang-ups and bad descriptors whether or not they were asked for, so
    // HOST_POLL_ERROR can appear beside or without the wanted bits.
    entries[i].ready = ((got & POLLIN) ? HOST_POLL_READ : 0) | ((got & POLLOUT) ? HOST_POLL_WRITE : 0) |
                       ((got & (POLLERR | POLLHUP | POLLNVAL)) ? HOST_POLL_ERROR : 0);
  }
  return r;
}

// Returns 1 when poll reports anything, errors included, 0 on timeout with errno ETIMEDOUT, and -1
// on failure. A negative time means no wait here, whereas host_SocketPoll takes it as no limit.
int host_SocketWait(host_Socket s, bool write, int milliseconds) {
  if (milliseconds < 0) milliseconds = 0;
  pollfd p;
  p.fd = s;
  p.events = write ? POLLOUT : POLLIN;
  p.revents = 0;
  int64_t deadline = host_SocketClockMs() + milliseconds;
  for (;;) {
    // The remaining time is worked out afresh after each signal: a 500 ms wait interrupted at 200
    // ms polls for another 300, so signals cannot stretch it.
    int left = static_cast<int>(deadline - host_SocketClockMs());
    if (left < 0) left = 0;
    int r = poll(&p, 1, left);
    if (r > 0) return 1;
    if (r == 0) {
      errno = ETIMEDOUT;
      return 0;
    }
    if (errno != EINTR) return -1;
  }
}

// The result is getaddrinfo's own code, for host_ResolveErrorText, not an errno value. On failure
// *list is null; on success the caller releases it with host_AddrFree. AF_UNSPEC admits both IPv4
// and IPv6 addresses.
int host_ResolveStream(const char* host, const char* port, host_AddrList** list) {
  *list = nullptr;
  addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* head = nullptr;
  int r = getaddrinfo(host, port, &hints, &head);
  if (r != 0) return r;
  *list = new host_AddrList{head};
  return 0;
}

const char* host_ResolveErrorText(int code) { return gai_strerror(code); }

int host_AddrCount(const host_AddrList* list) {
  int n = 0;
  for (const addrinfo* ai = list ? list->head : nullptr; ai; ai = ai->ai_next) ++n;
  return n;
}

// Takes family, type and protocol from the entry, so the socket fits the address that
// host_SocketConnectTimed later uses for the same index.
host_Socket host_SocketCreateFor(const host_AddrList* list, int index) {
  const addrinfo* ai = AddrAt(list, index);
  if (!ai) {
    errno = EINVAL;
    return host_NoSocket;
  }
  int s = socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
  return s < 0 ? host_NoSocket : s;
}

// Switches the socket to non-blocking for the attempt and, on success, leaves it that way only if
// nonBlocking is set. A failure does not close the socket; that stays with the caller.
int host_SocketConnectTimed(host_Socket s, const host_AddrList* list, int index, int milliseconds,
                            bool nonBlocking) {
  const addrinfo* ai = AddrAt(list, index);
  if (!ai) {
    errno = EINVAL;
    return -1;
  }
  if (host_SocketSetBlocking(s, false) != 0) return -1;
  if (connect(s, ai->ai_addr, ai->ai_addrlen) != 0) {
    if (errno != EINPROGRESS) return -1;
    int w = host_SocketWait(s, true, milliseconds);
    if (w <= 0) return -1;
    int error = 0;
    socklen_t n = sizeof error;
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &n) != 0) return -1;
    if (error != 0) {
      // The connect's failure arrives as an option value, so it is stored in errno where
      // host_SocketLastError looks.
      errno = error;
      return -1;
    }
  }
  if (!nonBlocking && host_SocketSetBlocking(s, true) != 0) return -1;
  return 0;
}

void host_AddrFree(host_AddrList* list) {
  if (!list) return;
  if (list->head) freeaddrinfo(list->head);
  delete list;
}

int host_SocketLastError() {
  int e = errno;
  switch (e) {
    case 0: return 0;
    case EINTR: return 10004;
    case EBADF: return 10009;
    case EACCES: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE: return 10024;
    // EAGAIN has the same value on Linux, so this case covers it too.
    case EWOULDBLOCK: return 10035;
    case EINPROGRESS: return 10036;
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EPFNOSUPPORT: return 10046;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    case ECONNRESET: return 10054;
    case ENOBUFS: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case ETOOMANYREFS: return 10059;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case ELOOP: return 10062;
    case ENAMETOOLONG: return 10063;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    case ENOTEMPTY: return 10066;
    case EUSERS: return 10068;
    case EDQUOT: return 10069;
    case ESTALE: return 10070;
    case EREMOTE: return 10071;
    // An errno without a case passes through unchanged: EPIPE comes back as 32 on Linux.
    default: return e;
  }
}

void host_SocketPrintError(const char* label) {
  int e = errno;
  std::fprintf(stderr, "%s: %s\n", label ? label : "", std::strerror(e));
  std::fflush(stderr);
  // Printing may change errno; putting it back lets the caller still ask host_SocketLastError for
  // the reason.
  errno = e;
}

// The steady clock does not jump when the system time is set, which host_SocketWait's deadlines
// rely on. Its starting point is arbitrary, so only differences between two readings mean
// anything.
int64_t host_SocketClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
