/*
 * Carries a menu command to the web service through one replaceable function and reduces the
 * result to true or false. menus_SendF formats the command and hands it to menus_Send, which adds
 * the port and, if needed, a buffer. Sender and ports are atomics, so a worker can read them while
 * another thread sets them, though each is loaded separately and not as a matching set.
 */
#include "menus/connect/menu_request.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "net/web_request.h"

namespace {
int ClientSend(const char* host, const char* command, char* reply, int port, size_t replySize) {
  return doDivivivizSendRequest(host, command, reply, port, replySize);
}
std::atomic<MenuSendFn> s_Send{&ClientSend};
std::atomic<int> s_Port{MenuServicePort};
std::atomic<int> s_SecondPort{MenuServiceSecondPort};
}  // namespace

void menus_SetSender(MenuSendFn send) { s_Send = send ? send : &ClientSend; }
MenuSendFn menus_GetSender() { return s_Send; }

// Each port falls back by itself: (4000, 0) gives 4000 and 3510.
void menus_SetServicePorts(int port, int secondPort) {
  s_Port = port > 0 ? port : MenuServicePort;
  s_SecondPort = secondPort > 0 ? secondPort : MenuServiceSecondPort;
}
int menus_ServicePort() { return s_Port; }
int menus_ServiceSecondPort() { return s_SecondPort; }

bool menus_Send(const char* host, const char* command, char* reply, size_t replySize) {
  // The request client's reply buffer is WEB_REPLY_SIZE unless told.
  char scratch[WEB_REPLY_SIZE];
  // A caller with no use for the reply passes null, and its replySize is then ignored.
  if (!reply) {
    reply = scratch;
    replySize = sizeof scratch;
  }
  // A sender that writes nothing leaves an empty text here instead of old bytes.
  if (replySize > 0) reply[0] = 0;
  return s_Send.load()(host, command, reply, s_Port, replySize) == WEB_OK;
}

bool menus_SendF(const char* host, char* reply, size_t replySize, const char* format, ...) {
  char command[4096];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(command, sizeof command, format, args);
  va_end(args);
  // vsnprintf returns the length the whole text needs, so 4095 characters still fit and 4096 leave
  // no room for the terminator.
  if (n < 0 || n >= static_cast<int>(sizeof command)) return false;
  return menus_Send(host, command, reply, replySize);
}

bool menus_Format(char* out, size_t outSize, const char* format, ...) {
  if (!out || outSize == 0) return false;
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(out, outSize, format, args);
  va_end(args);
  return n >= 0 && static_cast<size_t>(n) < outSize;
}
