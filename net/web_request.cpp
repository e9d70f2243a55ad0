/*
 * Sends one command or one HTTP GET over a fresh TCP connection and waits for the answer. Both
 * command functions run through Exchange and differ only in its non-blocking flag; the HTTP path
 * has its own sequence. Each request turns the shared timeout into one deadline, and every later
 * wait gets just the time still left. Once host_SocketStartup has succeeded, every way out calls
 * host_SocketCleanup, mostly through Finish. Port and timeout settings are atomics shared by all
 * threads.
 */
#include "net/web_request.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/posix/host_socket.h"

namespace {
const int kDefaultTimeoutMs = 10000;

std::atomic<int> g_CurrentPort{WEB_DEFAULT_PORT};
std::atomic<int> g_DefaultPort{WEB_DEFAULT_PORT};
std::atomic<int> g_SecondPort{WEB_DEFAULT_PORT};
std::atomic<int> g_TimeoutMs{kDefaultTimeoutMs};
// One flag per thread, while the counter it feeds is shared by all threads.
thread_local bool t_Watched = false;
std::atomic<unsigned> g_WatchedRequests{0};

// Gives 0 once the deadline has passed, never a negative number, which a wait could take for "no
// limit".
int Remaining(int64_t deadline) {
  int64_t left = deadline - host_SocketClockMs();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Ends a request: the socket closed, the socket layer released.
int Finish(host_Socket s, int result) {
  host_SocketClose(s);
  host_SocketCleanup();
  return result;
}

int Exchange(const char* host, const char* command, char* reply, int port, size_t replySize, bool nonBlocking) {
  // Counted before anything can fail, so requests that never reach the service count too.
  if (t_Watched) g_WatchedRequests.fetch_add(1);
  if (host_SocketStartup() != 0) {
    std::fprintf(stderr, "WSAStartup failed.\n");
    return WEB_STARTUP_FAILED;
  }
  // The port sticks: after a request with port 80, one with port -1 also goes to 80, until a
  // request or doDivivivizSetRequestPorts sets another.
  if (port != -1) g_CurrentPort = port;
  char portText[16];
  std::snprintf(portText, sizeof portText, "%d", g_CurrentPort.load());
  if (!command) command = "";

  host_AddrList* list = nullptr;
  int r = host ? host_ResolveStream(host, portText, &list) : -1;
  if (r != 0 || !list) {
    std::fprintf(stderr, "getaddrinfo: %s\n", host ? host_ResolveErrorText(r) : "no host name");
    host_SocketCleanup();
    return WEB_HOST_UNKNOWN;
  }

  // The time starts after the name lookup, so a slow lookup does not use up the time for connect,
  // send and reply.
  const int64_t deadline = host_SocketClockMs() + g_TimeoutMs.load();
  host_Socket s = host_NoSocket;
  // Tries the addresses in order until one connects. They share the deadline, so a silent first
  // address leaves less time for the next.
  for (int i = 0, n = host_AddrCount(list); i < n; ++i) {
    s = host_SocketCreateFor(list, i);
    if (s == host_NoSocket) {
      host_SocketPrintError("client: socket");
      continue;
    }
    if (host_SocketConnectTimed(s, list, i, Remaining(deadline), nonBlocking) != 0) {
      host_SocketClose(s);
      s = host_NoSocket;
      host_SocketPrintError("client: connect");
      continue;
    }
    break;
  }
  host_AddrFree(list);
  if (s == host_NoSocket) {
    std::fprintf(stderr, "client: failed to connect\n");
    host_SocketCleanup();
    return WEB_CONNECT_FAILED;
  }

  // The command goes out with its terminating zero.
  const size_t total = std::strlen(command) + 1;
  size_t sent = 0;
  // A send may take only part of the data, so the loop goes on from sent. "abc" needs 4 bytes in
  // all, and an empty command still sends its zero.
  while (sent < total) {
    long n = -1;
    if (host_SocketWait(s, true, Remaining(deadline)) > 0) n = host_SocketSend(s, command + sent, total - sent);
    if (n < 1) {
      host_SocketPrintError("send");
      return Finish(s, WEB_SEND_FAILED);
    }
    sent += static_cast<size_t>(n);
  }

  // The reply is complete when a receive ends with a zero byte.
  char buffer[WEB_REPLY_SIZE];
  std::memset(buffer, 0xFF, sizeof buffer);
  // One byte is kept back so that buffer[got] is still inside the array when got reaches 8191.
  const size_t room = WEB_REPLY_SIZE - 1;
  size_t got = 0;
  for (;;) {
    long n = -1;
    // A reply that fills the room without ending in a zero is a failure, not a cut reply.
    if (got >= room) {
      errno = EMSGSIZE;
    } else if (host_SocketWait(s, false, Remaining(deadline)) > 0) {
      n = host_SocketRecv(s, buffer + got, room - got);
      if (n == 0) errno = ECONNRESET;
    }
    if (n < 1) {
      host_SocketPrintError("recv");
      return Finish(s, WEB_RECV_FAILED);
    }
    got += static_cast<size_t>(n);
    // Only the last byte of what has arrived is tested; a zero in the middle of a receive does not
    // end the reply, though the text copied below stops at it.
    if (buffer[got - 1] == 0) break;
  }

  // Must be exactly "timeout", and leaves before the copy, so the caller's buffer is untouched.
  // "error" below needs to match only as a prefix, and that reply is copied.
  if (std::strcmp(buffer, "timeout") == 0) return Finish(s, WEB_REFUSED_REPLY);
  buffer[got] = 0;
  if (reply && replySize > 0) {
    size_t length = std::strlen(buffer);
    // With replySize 4, "hello" arrives as "hel" and its terminating zero.
    if (length > replySize - 1) length = replySize - 1;
    std::memcpy(reply, buffer, length);
    reply[length] = 0;
  }
  int result = std::strncmp(buffer, "error", 5) == 0 ? WEB_REFUSED_REPLY : WEB_OK;
  return Finish(s, result);
}
}  // namespace

void doDivivivizSetRequestPorts(int port, int secondPort) {
  g_DefaultPort = port;
  g_CurrentPort = port;
  g_SecondPort = secondPort;
}

int doDivivivizGetRequestPort() { return g_CurrentPort.load(); }

int doDivivivizSendRequest(const char* host, const char* command, char* reply, int port, size_t replySize) {
  return Exchange(host, command, reply, port, replySize, false);
}

int doDivivivizNetRequest2(const char* host, const char* command, char* reply, int port, size_t replySize) {
  return Exchange(host, command, reply, port, replySize, true);
}

void doDivivivizSetRequestTimeout(double seconds) {
  // Written as a negated test so that NaN restores the default as well.
  if (!(seconds > 0.0)) {
    g_TimeoutMs = kDefaultTimeoutMs;
    return;
  }
  double ms = seconds * 1000.0;
  // Keeps the value between 1 ms and one hour, which also keeps the cast to int in range: 2.5 s
  // gives 2500, 0.0005 s gives 1, and 7200 s gives 3600000.
  g_TimeoutMs = ms > 3600000.0 ? 3600000 : (ms < 1.0 ? 1 : static_cast<int>(ms));
}

double doDivivivizGetRequestTimeout() { return g_TimeoutMs.load() / 1000.0; }

void web_WatchThisThread(bool on) { t_Watched = on; }
// The count is never reset, so a caller compares the values before and after.
unsigned web_WatchedThreadRequests() { return g_WatchedRequests.load(); }

int web_HttpGetOnPort(const char* host, int port, const char* path, const char* body, char* reply) {
  if (t_Watched) g_WatchedRequests.fetch_add(1);
  if (host_SocketStartup() != 0) {
    std::fprintf(stderr, "WSAStartup failed.\n");
    return WEB_STARTUP_FAILED;
  }
  if (!path) path = "";
  if (!body) body = "";
  const int64_t deadline = host_SocketClockMs() + g_TimeoutMs.load();
  host_Socket s = host_SocketCreateTcp4();
  if (s == host_NoSocket) {
    host_SocketPrintError("ERROR opening socket");
    std::fprintf(stderr, "client: failed to connect\n");
    host_SocketCleanup();
    return WEB_CONNECT_FAILED;
  }
  uint32_t address = 0;
  // The socket already exists here, so this and later failures leave through Finish, which closes
  // it. An unknown host is reported as WEB_CONNECT_FAILED, unlike in Exchange.
  if (!host || host_ResolveIPv4(host, &address, 1) < 1) {
    std::fprintf(stderr, "ERROR, no such host\n");
    std::fprintf(stderr, "client: failed to connect\n");
    return Finish(s, WEB_CONNECT_FAILED);
  }
  char addressText[32];
  // The timed connect takes an address list, so the address found is written as text and resolved
  // again to get one.
  host_IPv4ToText(address, addressText, sizeof addressText);
  host_AddrList* list = nullptr;
  char portText[16];
  std::snprintf(portText, sizeof portText, "%d", port);
  bool connected = host_ResolveStream(addressText, portText, &list) == 0 &&
                   host_SocketConnectTimed(s, list, 0, Remaining(deadline), false) == 0;
  host_AddrFree(list);
  if (!connected) {
    std::fprintf(stderr, "client: failed to connect\n");
    return Finish(s, WEB_CONNECT_FAILED);
  }
  std::printf("client: connecting to %s\n", host);
  std::fflush(stdout);

  char request[WEB_HTTP_REPLY_MAX + 1];
  std::snprintf(request, sizeof request,
                "GET /%s HTTP/1.0\r\nHost: %s\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                "Content-length: %d\r\n\r\n%s",
                path, host, static_cast<int>(std::strlen(body)), body);
  size_t total = std::strlen(request);
  size_t sent = 0;
  while (sent < total) {
    long n = -1;
    if (host_SocketWait(s, true, Remaining(deadline)) > 0) n = host_SocketSend(s, request + sent, total - sent);
    // A failed send only ends the loop; the receive below decides the result.
    if (n < 1) break;
    sent += static_cast<size_t>(n);
  }

  // One receive into a large buffer.
  const size_t bigSize = 1 << 20;
  char* big = new char[bigSize + 1];
  long n = -1;
  if (host_SocketWait(s, false, Remaining(deadline)) > 0) n = host_SocketRecv(s, big, bigSize);
  // Exactly 0 means that the peer closed without data, and reply is left as it was. A timeout or
  // receive error leaves n negative, which empties reply and still returns WEB_OK.
  if (n == 0) {
    delete[] big;
    return Finish(s, WEB_REFUSED_REPLY);
  }
  if (reply) reply[0] = 0;
  if (n > 0) {
    big[n] = 0;
    // The copy starts at the blank line itself, so the body begins at reply + 4. Without a blank
    // line reply stays empty.
    const char* start = std::strstr(big, "\r\n\r\n");
    if (start && reply) std::snprintf(reply, WEB_HTTP_REPLY_MAX + 1, "%s", start);
  }
  delete[] big;
  return Finish(s, WEB_OK);
}

int doDivivivizHttpGet(const char* host, const char* path, const char* body, char* reply) {
  return web_HttpGetOnPort(host, 80, path, body, reply);
}
