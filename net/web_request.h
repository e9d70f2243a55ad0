// The web-service request client: one TCP connection per command, the
// command sent with its terminating zero, one zero-terminated reply read back.
#pragma once
#include <cstddef>

enum {
  WEB_REPLY_SIZE = 8192,   // the caller's reply buffer (at most 8,191 bytes arrive)
  WEB_DEFAULT_PORT = 3500,
  WEB_HTTP_REPLY_MAX = 4096
};

// Results of a request.
enum {
  WEB_OK = 0,              // a reply, neither "timeout" nor "error..."
  WEB_REFUSED_REPLY = 1,   // "timeout" (buffer untouched) or "error..." (copied)
  WEB_SEND_FAILED = -1,
  WEB_STARTUP_FAILED = -2,
  WEB_HOST_UNKNOWN = -3,
  WEB_CONNECT_FAILED = -4,
  WEB_RECV_FAILED = -5
};

// Sets the default and current port, and the second port.
void doDivivivizSetRequestPorts(int port, int secondPort);
// The port the next request with port -1 goes to.
int doDivivivizGetRequestPort();

// Sends one command and reads its reply. reply may be null; otherwise it
// holds replySize bytes and a longer reply is cut to fit. port -1 keeps the
// current port, any other value becomes the current port.
int doDivivivizSendRequest(const char* host, const char* command, char* reply, int port,
                           size_t replySize = WEB_REPLY_SIZE);
// The same exchange over non-blocking sockets.
int doDivivivizNetRequest2(const char* host, const char* command, char* reply, int port,
                           size_t replySize = WEB_REPLY_SIZE);

// A silent or unreachable service fails after this many seconds (connect,
// send and reply together); 10 s unless set. A value of 0 or less restores it.
void doDivivivizSetRequestTimeout(double seconds);
double doDivivivizGetRequestTimeout();

// For tests: the calling thread is watched (on) or no longer (off), and
// every request a watched thread makes is counted, so a test can show that
// the window's thread never waits on the service, whatever the machine's pace.
void web_WatchThisThread(bool on);
unsigned web_WatchedThreadRequests();

// HTTP/1.0 GET of /path with a form body on port 80; the reply (at most
// 4,096 characters, from the blank line that ends the headers) goes into
// reply, which holds at least 4,097 bytes. 0 with data or after a receive
// error (reply empty), 1 when the peer closed without data, -2/-4 as above.
int doDivivivizHttpGet(const char* host, const char* path, const char* body, char* reply);
// The same on another port.
int web_HttpGetOnPort(const char* host, int port, const char* path, const char* body, char* reply);
