#include "net/irc_client.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "net/web_request.h"

namespace {
// Copies as much of the text as fits, always terminated.
void CopyCut(char* out, size_t size, const char* text) {
  if (!out || size == 0) return;
  size_t n = text ? strnlen(text, size - 1) : 0;
  if (n) std::memcpy(out, text, n);
  out[n] = 0;
}
}  // namespace

void IrcLogin::Clear() {
  std::memset(nick, 0, sizeof nick);
  std::memset(user, 0, sizeof user);
  std::memset(password, 0, sizeof password);
  std::memset(realname, 0, sizeof realname);
  std::memset(identUserId, 0, sizeof identUserId);
  identPort = 113;
  runIdentServer = 0;
}

void IrcLineBuffer::Clear() {
  std::memset(command, 0, sizeof command);
  std::memset(slots, 0, sizeof slots);
  count = 0;
}

IrcClient::IrcClient() : m_Login(nullptr), m_Port(0), m_Connected(0), m_PendingLength(0) {
  m_Host[0] = 0;
  m_Pending[0] = 0;
  m_IdentBindAddress[0] = 0;
  Disconnect();
}

IrcClient::~IrcClient() {
  // The callbacks of a subclass are gone by now; the base ones run here.
  Disconnect();
  m_ServerSocket.Close();
  m_IdentSocket.Close();
}

bool IrcClient::StartupWinsock() {
  host_SocketStartup();
  return true;
}

bool IrcClient::CleanupWinsock() {
  host_SocketCleanup();
  return true;
}

bool IrcClient::IsChannelName(const char* text) { return text && (text[0] == '&' || text[0] == '#'); }

void IrcClient::SetIdentBindAddress(const char* address) { CopyCut(m_IdentBindAddress, sizeof m_IdentBindAddress, address); }

void IrcClient::ReportSocketError(int code) { OnSocketError(&code); }

void IrcClient::Disconnect() {
  if (!m_Connected) return;
  m_ServerSocket.Close();
  m_IdentSocket.Close();
  m_Login = nullptr;
  m_Port = 0;
  std::memset(m_Host, 0, sizeof m_Host);
  m_PendingLength = 0;
  OnDisconnect();
  m_Connected = 0;
}

bool IrcClient::Connect(const char* host, int port, IrcLogin* login) {
  if (!host) {
    ReportSocketError(NETSOCK_INVALID_ADDRESS);
    return false;
  }
  if (port < 1) {
    ReportSocketError(NETSOCK_INVALID_PORT);
    return false;
  }
  if (!login) return false;
  Disconnect();
  m_Login = login;
  m_Port = port;
  CopyCut(m_Host, sizeof m_Host, host);
  m_Connected = 1;
  m_PendingLength = 0;

  if (!m_ServerSocket.Create()) {
    ReportSocketError(NETSOCK_NOT_CREATED);
    Disconnect();
    return false;
  }
  // An unreachable chat host fails within the web requests' time-out, not
  // the system's minutes of connect retries.
  const int timeoutMs = static_cast<int>(doDivivivizGetRequestTimeout() * 1000.0);
  int code = m_ServerSocket.Connect(m_Host, port, timeoutMs);
  if (code != NETSOCK_SUCCESS) {
    ReportSocketError(code);
    Disconnect();
    return false;
  }
  m_ServerSocket.SetBlocking(false);

  if (login->password[0]) SendFormatted("PASS %s", login->password);
  SendFormatted("USER %s 0 * :%s", login->nick, login->realname);
  SendFormatted("NICK %s", login->nick);

  if (login->runIdentServer && !IdentServer()) {
    // A failed login must not leave the client marked as connected.
    Disconnect();
    return false;
  }
  OnConnect();
  return true;
}

bool IrcClient::IdentServer() {
  m_IdentSocket.Close();
  OnRunIdentServer();
  if (!m_IdentSocket.Create()) {
    ReportSocketError(NETSOCK_NOT_CREATED);
    Disconnect();
    return false;
  }
  int port = m_Login ? m_Login->identPort : 113;
  if (port < 1) port = 113;
  int code = m_IdentSocket.Bind(port, m_IdentBindAddress[0] ? m_IdentBindAddress : nullptr);
  if (code == NETSOCK_SUCCESS) code = m_IdentSocket.Listen(5);
  if (code != NETSOCK_SUCCESS) {
    ReportSocketError(code);
    Disconnect();
    return false;
  }

  NetSocket peer;
  m_IdentSocket.Accept(&peer);
  char request[LineSize];
  size_t length = 0;
  bool readError = false;
  bool lost = false;
  for (;;) {
    char byte = 0;
    long n = peer.Recv(&byte, 1);
    if (n != 1) {
      lost = true;
      readError = n < 0;
      break;
    }
    if (byte == 13) break;
    if (length + 1 < sizeof request) request[length++] = byte;
  }
  request[length] = 0;

  if (lost) {
    OnErrorLogMessage("Lost connection to ident server!");
  } else {
    OnIdentRequest(request);
    if (m_Login && !m_Login->identUserId[0])
      CopyCut(m_Login->identUserId, sizeof m_Login->identUserId, m_Login->nick);
    char reply[LineSize + 64];
    std::snprintf(reply, sizeof reply, "%s : USERID : UNIX : %s", request, m_Login ? m_Login->identUserId : "");
    size_t total = std::strlen(reply);
    size_t sent = 0;
    while (sent < total) {
      long n = peer.Send(reply + sent, total - sent);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    OnIdentReply(reply);
  }
  peer.Close();
  m_IdentSocket.Close();
  return !readError;
}

bool IrcClient::SendLine(char* text, size_t size) {
  if (!text || size < 2) return false;
  size_t length = strnlen(text, size);
  if (length > size - 2) length = size - 2;
  text[length] = '\n';
  text[length + 1] = 0;
  size_t total = length + 1;
  size_t sent = 0;
  while (sent < total) {
    long n = m_ServerSocket.Send(text + sent, total - sent);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool IrcClient::SendFormatted(const char* format, ...) {
  char line[LineSize];
  std::memset(line, 0, sizeof line);
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  return SendLine(line, sizeof line);
}

bool IrcClient::PrivMsg(const char* target, const char* text) {
  return SendFormatted("PRIVMSG %s :%s", target ? target : "", text ? text : "");
}

bool IrcClient::SendCommand(const char* text) {
  if (!text || text[0] != '/') return false;
  // 511 characters of command, its line feed and the terminating zero.
  char line[LineSize + 1];
  std::memset(line, 0, sizeof line);
  CopyCut(line, LineSize, text + 1);
  SendLine(line, sizeof line);
  return true;
}

bool IrcClient::Poll() {
  IrcLineBuffer record;
  while (m_ServerSocket.HasData()) {
    char byte = 0;
    long n = m_ServerSocket.Recv(&byte, 1);
    if (n < 0) {
      Disconnect();
      return true;
    }
    if (n == 0) return true;
    if (byte != 10) {
      // A line longer than the buffer is cut; the rest waits for its line feed.
      if (m_PendingLength < LineSize - 1) m_Pending[m_PendingLength++] = byte;
      continue;
    }
    m_Pending[m_PendingLength] = 0;
    char line[LineSize];
    std::memcpy(line, m_Pending, static_cast<size_t>(m_PendingLength) + 1);
    m_PendingLength = 0;
    if (!ParseLine(line, sizeof line, &record)) return false;
    if (!HandlePing(&record)) return false;
    if (!Dispatch(line, sizeof line, &record)) return false;
  }
  return true;
}
