// The base callbacks: each logs its own name and what it received. Received
// texts are always passed as arguments, never used as a format.
#include <cstdarg>
#include <cstdio>

#include "net/irc_client.h"

// The base callbacks all end here, so a subclass overriding this one method redirects their
// output. Text past 4095 characters is cut, and a null format logs the name with an empty text.
void IrcClient::Log(const char* name, const char* format, ...) {
  char text[LogSize] = "";
  if (format) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
  }
  std::printf("%s: %s\n", name ? name : "", text);
  // Flushed per message, so the log is current even when standard output is a pipe or a file and
  // therefore buffered in blocks.
  std::fflush(stdout);
}

// A null pointer or a code outside the list logs nothing; the default branch returns before a null
// text could reach Log.
void IrcClient::OnSocketError(const int* code) {
  if (!code) return;
  const char* text = nullptr;
  switch (*code) {
    case NETSOCK_GENERAL_ERROR: text = "*** Socket Error: A general error (-1) occured."; break;
    case NETSOCK_INVALID_SOCKET: text = "*** Socket Error: Invalid socket handle detected."; break;
    case NETSOCK_INVALID_ADDRESS: text = "*** Socket Error: Invalid IP/address specified."; break;
    case NETSOCK_INVALID_PORT: text = "*** Socket Error: Invalid port specified."; break;
    case NETSOCK_HOST_NOT_FOUND: text = "*** Socket Error: Could not look up host (DNS)."; break;
    case NETSOCK_NOT_CREATED: text = "*** Socket Error: Could not create socket!"; break;
    case NETSOCK_CONNECT_REFUSED: text = "*** Socket Error: Could not connect to host, connection refused."; break;
    case NETSOCK_BIND_FAILED: text = "*** Socket Error: Could not bind socket to port."; break;
    case NETSOCK_LISTEN_FAILED: text = "*** Socket Error: Could not listen on port."; break;
    case NETSOCK_SOCKOPT_FAILED: text = "*** Socket Error: Could not execute setsockopt()."; break;
    default: return;
  }
  Log("OnSocketError", "%s", text);
}

void IrcClient::OnErrorLogMessage(const char* text) { Log("OnErrorLogMessage", "%s", text); }
void IrcClient::OnInfoLogMessage(const char* text) { Log("OnInfoLogMessage", "%s", text); }
// Nick "ann" with text "hi" logs "OnChannelMessage: <ann> hi".
void IrcClient::OnChannelMessage(const char* nick, const char* text) {
  Log("OnChannelMessage", "<%s> %s", nick, text);
}
void IrcClient::OnNotice(const char* sender, const char* text) { Log("OnNotice", "%s: %s", sender, text); }
// Dispatch calls this with the numeric and the text ErrorText gave for it, not with the server's
// own wording.
void IrcClient::OnErrorMessage(int code, const char* text) { Log("OnErrorMessage", "ERROR (%d): %s", code, text); }
void IrcClient::OnNoticeAuth(const char* text) { Log("OnNoticeAuth", "%s", text); }
// HandlePing has already sent the PONG by now, so an override need not answer the server.
void IrcClient::OnPing() { Log("OnPing", "%s", "PING? PONG!"); }
void IrcClient::OnMOTDStart(const char* text) { Log("OnMOTDStart", "%s", text); }
void IrcClient::OnMOTD(const char* text) { Log("OnMOTD", "%s", text); }
void IrcClient::OnMOTDEnd(const char* text) { Log("OnMOTDEnd", "%s", text); }
void IrcClient::OnListStart(const char* text) { Log("OnListStart", "%s", text); }
void IrcClient::OnList(const char* text) { Log("OnList", "%s", text); }
void IrcClient::OnListEnd(const char* text) { Log("OnListEnd", "%s", text); }
void IrcClient::OnUsersStart(const char* text) { Log("OnUsersStart", "%s", text); }
void IrcClient::OnUsers(const char* text) { Log("OnUsers", "%s", text); }
void IrcClient::OnNoUsers(const char* text) { Log("OnNoUsers", "%s", text); }
void IrcClient::OnUsersEnd(const char* text) { Log("OnUsersEnd", "%s", text); }
void IrcClient::OnNoTopic(const char* channel) { Log("OnNoTopic", "No topic is set in %s\n", channel); }
// The topic is an empty string, not null, when the reply carried no ':'.
void IrcClient::OnTopic(const char* channel, const char* topic) {
  Log("OnTopic", "Topic in %s is: %s\n", channel, topic);
}
void IrcClient::OnInfo(const char* text) { Log("OnInfo", "%s", text); }
void IrcClient::OnEndOfInfo(const char* text) { Log("OnEndOfInfo", "%s", text); }
// Runs as the last step of Connect, after the login lines and any ident exchange, while m_Host and
// m_Port still hold the target.
void IrcClient::OnConnect() { Log("OnConnect", "*** Connected to %s:%d", m_Host, m_Port); }
// Disconnect has closed the sockets and cleared host and port before this call, so an override
// cannot read from Host() which server was left.
void IrcClient::OnDisconnect() { Log("OnDisconnect", "%s", "*** Disconnected"); }
void IrcClient::OnRunIdentServer() { Log("OnRunIdentServer", "%s", "Running Identd ..."); }
void IrcClient::OnIdentRequest(const char* text) { Log("OnIdentRequest", "%s", text); }
// Receives the reply as built, and is skipped when the ident peer was lost before its request
// ended.
void IrcClient::OnIdentReply(const char* text) { Log("OnIdentReply", "%s", text); }
