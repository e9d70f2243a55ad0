/*
 * Passes the game's commands to the web service through one replaceable function pointer, and
 * holds the small globals that the login and the online screens share. A statement is first
 * wrapped as a command, then joins the path of plain commands, where the stored host is added and
 * the current sender is called. The sender pointer is atomic, while the host and the texts are
 * plain buffers.
 */
#include "game/netsync/net_service.h"

#include <cstdio>
#include <cstring>

#include "net/web_request.h"

std::atomic<uint32_t> g_NetEnabled{0};
char g_Today[VivarTodaySize];
char g_AdMode[VivarAdModeSize] = "no";

namespace {
char g_Host[VivarServiceHostSize] = "127.0.0.1";
int ClientSend(const char* host, const char* command, char* reply, int port, size_t replySize) {
  return doDivivivizSendRequest(host, command, reply, port, replySize);
}
std::atomic<VivarNetSendFn> s_Send{&ClientSend};
}  // namespace

void vivar_NetSetSender(VivarNetSendFn send) { s_Send = send ? send : &ClientSend; }

void vivar_NetSetServiceHost(const char* host) {
  std::snprintf(g_Host, sizeof g_Host, "%s", host ? host : "");
}

const char* vivar_NetServiceHost() { return g_Host; }

int vivar_NetRequest(const char* command, char* reply, size_t replySize) {
  // A buffer of size 0 counts as no buffer, so the sender is given either a null reply with the
  // size WEB_REPLY_SIZE or a real buffer with its own size.
  if (reply && replySize == 0) reply = nullptr;
  return s_Send.load()(g_Host, command, reply, -1, reply ? replySize : static_cast<size_t>(WEB_REPLY_SIZE));
}

int vivar_NetSqlQuery(char* query, const char* statement) {
  int n = std::snprintf(query, VivarQuerySize, "doDivivivizSqlQuery(%s)", statement);
  // snprintf returns the length it wanted to write, so n equal to VivarQuerySize already means a
  // cut command. The wrapper takes 21 characters and the end mark one, which leaves 16362 for the
  // statement.
  if (n < 0 || n >= VivarQuerySize) return WEB_SEND_FAILED;
  char reply[256];
  return vivar_NetRequest(query, reply, sizeof reply);
}

void vivar_NetResetService() {
  g_NetEnabled = 0;
  std::memset(g_Today, 0, sizeof g_Today);
  std::snprintf(g_AdMode, sizeof g_AdMode, "no");
}
