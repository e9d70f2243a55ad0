/*
 * Runs the link of a chat client: Connect logs in, then the owner calls Poll repeatedly to read
 * without blocking. Bytes go from the socket into m_Inbox, TakeLine gathers them into m_Pending,
 * and a finished line passes through ParseLine, HandlePing and Dispatch to the virtual callbacks.
 * Outgoing lines end in SendLine. A broken link found while sending, polling or watching for
 * silence goes through LinkLost to Disconnect. m_Connected guards these paths, so StartLink must
 * set it before anything is sent or torn down.
 */
#include "net/irc_client.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "net/web_request.h"

namespace {
// Copies as much of the text as fits, always terminated.
void CopyCut(char* out, size_t size, const char* text) {
  // A null text gives an empty string; a 15-byte field keeps at most 14 characters.
  if (!out || size == 0) return;
  size_t n = text ? strnlen(text, size - 1) : 0;
  if (n) std::memcpy(out, text, n);
  out[n] = 0;
}

// The socket layer's number for a send that would have to wait.
const int kWouldBlock = 10035;
}  // namespace

void IrcLogin::Clear() {
  // Fields are wiped one by one because the class has virtual functions: a memset over the whole
  // object would destroy its virtual table pointer.
  std::memset(nick, 0, sizeof nick);
  std::memset(user, 0, sizeof user);
  std::memset(password, 0, sizeof password);
  std::memset(realname, 0, sizeof realname);
  std::memset(identUserId, 0, sizeof identUserId);
  identPort = 113;
  runIdentServer = 0;
}

void IrcLineBuffer::Clear() {
  // raw is left alone here, since CopyRaw overwrites and terminates it right after each Clear in
  // the parsers.
  std::memset(command, 0, sizeof command);
  std::memset(slots, 0, sizeof slots);
  count = 0;
}

IrcClient::IrcClient()
    : m_Login(nullptr),
      m_Port(0),
      m_Connected(0),
      m_PendingLength(0),
      m_Skipping(false),
      m_InboxStart(0),
      m_InboxEnd(0),
      m_PollBytes(PollByteBudget),
      m_PollSeconds(kPollSeconds),
      m_PingAfter(kQuietPingSeconds),
      m_DropAfter(kQuietDropSeconds),
      m_LastHeard(0.0),
      m_PingSentAt(0.0),
      m_LastPoll{},
      m_Polls(0) {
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
  // Makes repeated calls harmless and gives one OnDisconnect per link, however many failure paths
  // arrive here.
  if (!m_Connected) return;
  m_ServerSocket.Close();
  m_IdentSocket.Close();
  m_Login = nullptr;
  m_Port = 0;
  std::memset(m_Host, 0, sizeof m_Host);
  m_PendingLength = 0;
  m_Skipping = false;
  m_InboxStart = m_InboxEnd = 0;
  OnDisconnect();
  m_Connected = 0;
}

void IrcClient::StartLink() {
  m_Connected = 1;
  m_PendingLength = 0;
  m_Skipping = false;
  m_InboxStart = m_InboxEnd = 0;
  m_LastHeard = Clock();
  m_PingSentAt = 0.0;
}

// Any earlier link is ended first. No login, host or port is set, so Host() stays empty and Port()
// 0 on such a link.
void IrcClient::ConnectedThrough(host_Socket handle) {
  Disconnect();
  m_ServerSocket.Attach(handle);
  m_ServerSocket.SetBlocking(false);
  StartLink();
}

// Bad arguments are refused before the old link is touched; from Disconnect on, the previous
// connection is gone even if the new one fails.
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
  // Marked connected before the socket exists, because Disconnect and SendLine do nothing
  // otherwise. A failed attempt therefore also reports OnDisconnect.
  StartLink();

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
  // Only after the connect, so that later reads and sends cannot stall the caller's frame.
  m_ServerSocket.SetBlocking(false);

  // The password has to precede USER and NICK in the login, and is left out when empty.
  if (login->password[0]) SendFormatted("PASS %s", login->password);
  SendFormatted("USER %s 0 * :%s", login->nick, login->realname);
  SendFormatted("NICK %s", login->nick);
  // A link that broke during the login lines was disconnected by the send.
  if (!m_Connected) return false;

  if (login->runIdentServer && !IdentServer()) {
    // A failed login must not leave the client marked as connected.
    Disconnect();
    return false;
  }
  OnConnect();
  return true;
}

// Serves one ident request: listens, reads the query up to its carriage return, answers with the
// user id and closes both sockets. Only a setup failure or a read error gives false; a peer that
// closes early is logged but still counts as success.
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
    // Bytes beyond 511 are read but not stored, which keeps room for the terminating zero.
    if (length + 1 < sizeof request) request[length++] = byte;
  }
  request[length] = 0;

  if (lost) {
    OnErrorLogMessage("Lost connection to ident server!");
  } else {
    OnIdentRequest(request);
    // An empty id is filled from the nick, cut to 9 characters, and stays in the caller's login
    // afterwards.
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

// Writes the line feed and the zero into the caller's own buffer, so the text must be modifiable.
// With size 512 at most 510 characters survive.
bool IrcClient::SendLine(char* text, size_t size) {
  if (!text || size < 2) return false;
  size_t length = strnlen(text, size);
  if (length > size - 2) length = size - 2;
  text[length] = '\n';
  text[length + 1] = 0;
  if (!m_Connected) return false;
  size_t total = length + 1;
  size_t sent = 0;
  // The socket may accept only part of the line, so the rest is offered again from where it
  // stopped.
  while (sent < total) {
    long n = m_ServerSocket.Send(text + sent, total - sent);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    // A full send buffer only loses this line; any other failure is a
    // broken link, and the owner must learn it is down.
    if (n < 0 && host_SocketLastError() != kWouldBlock) LinkLost("Lost connection to the server while sending!");
    return false;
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

// The slash is removed and the rest goes out unchanged: "/JOIN #a" sends "JOIN #a". Text without a
// slash is refused.
bool IrcClient::SendCommand(const char* text) {
  if (!text || text[0] != '/') return false;
  // 511 characters of command, its line feed and the terminating zero.
  char line[LineSize + 1];
  std::memset(line, 0, sizeof line);
  CopyCut(line, LineSize, text + 1);
  return SendLine(line, sizeof line);
}

double IrcClient::Clock() {
  using namespace std::chrono;
  // A steady clock, so changes to the system time cannot trigger or delay the silence watch.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void IrcClient::SetPollBudget(size_t bytes, double seconds) {
  // A budget of 0 bytes would stop Poll before its first read, hence the minimum of 1.
  m_PollBytes = bytes > 0 ? bytes : 1;
  m_PollSeconds = seconds > 0.0 ? seconds : 0.0;
}

void IrcClient::SetKeepAlive(double pingAfter, double dropAfter) {
  m_PingAfter = pingAfter;
  m_DropAfter = dropAfter;
}

void IrcClient::LinkLost(const char* why) {
  // The first report of a loss disconnects, so a second one for the same link stays silent.
  if (!m_Connected) return;
  OnErrorLogMessage(why);
  Disconnect();
}

bool IrcClient::TakeLine(bool* dropped) {
  *dropped = false;
  const char* start = m_Inbox + m_InboxStart;
  const size_t waiting = m_InboxEnd - m_InboxStart;
  const char* feed = static_cast<const char*>(std::memchr(start, '\n', waiting));
  const size_t take = feed ? static_cast<size_t>(feed - start) : waiting;
  // The line feed is consumed but not stored: "ab\ncd" takes 2 bytes, moves the start by 3 and
  // leaves "cd" for the next call.
  m_InboxStart += feed ? take + 1 : take;
  if (!m_Skipping) {
    // Strictly less, so a line of 511 bytes still fits with its zero.
    if (static_cast<size_t>(m_PendingLength) + take < LineSize) {
      std::memcpy(m_Pending + m_PendingLength, start, take);
      m_PendingLength += static_cast<int>(take);
    } else {
      // Longer than the buffer: the whole line goes, up to its line feed.
      m_Skipping = true;
      m_PendingLength = 0;
    }
  }
  if (!feed) return false;
  if (m_Skipping) {
    m_Skipping = false;
    *dropped = true;
  }
  m_Pending[m_PendingLength] = 0;
  return true;
}

// With the defaults, a link silent for over 60 seconds gets a PING, and is dropped when over 30
// more pass without a byte. m_PingSentAt above 0 marks the second stage; Poll resets it on
// received bytes.
void IrcClient::WatchSilence(double now) {
  if (!m_Connected || m_PingAfter <= 0.0) return;
  if (m_PingSentAt > 0.0) {
    // Measured from the PING, so that a frame loop that stood still does
    // not drop a link before the server could answer.
    if (now - m_PingSentAt > m_DropAfter) LinkLost("The server has not answered for too long: disconnected.");
  } else if (now - m_LastHeard > m_PingAfter) {
    m_PingSentAt = now;
    SendFormatted("PING :%s", m_Host);
  }
}

bool IrcClient::Poll() {
  m_LastPoll = IrcPollStats{};
  ++m_Polls;
  const double start = Clock();
  IrcLineBuffer record;
  bool result = true;
  while (m_Connected) {
    // The socket is read only once the inbox is used up, so lines left by a poll that ran out of
    // time come first and do not count as bytes read again.
    if (m_InboxStart == m_InboxEnd) {
      m_InboxStart = m_InboxEnd = 0;
      if (m_LastPoll.bytesRead >= m_PollBytes) {
        m_LastPoll.budgetSpent = true;
        break;
      }
      const int waiting = m_ServerSocket.Waiting();
      if (waiting == NETSOCK_NOTHING_WAITING) break;
      if (waiting != NETSOCK_DATA_WAITING) {
        LinkLost(waiting == NETSOCK_PEER_CLOSED ? "Connection closed by the server!" : "Lost connection to the server!");
        break;
      }
      // Never 0 after the check above. The default 16384 bytes allow four full reads of the
      // 4096-byte inbox.
      size_t room = m_PollBytes - m_LastPoll.bytesRead;
      if (room > sizeof m_Inbox) room = sizeof m_Inbox;
      long n = m_ServerSocket.Recv(m_Inbox, room);
      if (n <= 0) {
        LinkLost("Lost connection to the server!");
        break;
      }
      m_InboxEnd = static_cast<size_t>(n);
      m_LastPoll.bytesRead += m_InboxEnd;
      m_LastHeard = Clock();
      m_PingSentAt = 0.0;
    }
    bool dropped = false;
    if (!TakeLine(&dropped)) continue;
    if (dropped) {
      ++m_LastPoll.linesDropped;
      continue;
    }
    char line[LineSize];
    // The handlers get a copy, and m_PendingLength is reset before they run, so the next line
    // starts empty even if this one is refused.
    std::memcpy(line, m_Pending, static_cast<size_t>(m_PendingLength) + 1);
    m_PendingLength = 0;
    ++m_LastPoll.linesHandled;
    // The order matters: HandlePing needs the split made by ParseLine, while Dispatch clears the
    // record and splits the line again its own way.
    if (!ParseLine(line, sizeof line, &record) || !HandlePing(&record) || !Dispatch(line, sizeof line, &record)) {
      result = false;
      break;
    }
    // Checked after a line is handled, so even a budget of 0 seconds makes progress by one line.
    if (Clock() - start >= m_PollSeconds) {
      m_LastPoll.budgetSpent = true;
      break;
    }
  }
  const double end = Clock();
  m_LastPoll.seconds = end - start;
  // Last, so that bytes which arrived during a long pause between polls are counted before the
  // silence is judged.
  WatchSilence(end);
  return result;
}
