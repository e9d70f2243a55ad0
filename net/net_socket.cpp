/*
 * Wraps one TCP socket handle and turns the results of the host socket calls into the NETSOCK
 * codes. The object owns its handle: Create, Attach and the destructor close the one held before,
 * and Accept does the same to the peer it fills. Connect, Bind and Listen work on the handle as it
 * is, so Create or Attach comes first; a server then goes through Bind, Listen and Accept.
 */
#include "net/net_socket.h"

#include <cstdio>
#include <cstring>

namespace {
void CopyText(char* out, size_t size, const char* text) {
  if (!out || size == 0) return;
  std::snprintf(out, size, "%s", text);
}

const int kAddressFamilyIPv4 = 2;
// The socket layer's number for "nothing to read yet" on a non-blocking socket.
const int kWouldBlock = 10035;
}  // namespace

NetSocket::NetSocket() : m_Handle(host_NoSocket), m_BoundPort(0) { std::memset(&m_Address, 0, sizeof m_Address); }

NetSocket::NetSocket(host_Socket handle) : m_Handle(handle), m_BoundPort(0) {
  std::memset(&m_Address, 0, sizeof m_Address);
}

NetSocket::~NetSocket() { Close(); }

bool NetSocket::Create() {
  Close();
  m_Handle = host_SocketCreateTcp4();
  return m_Handle != host_NoSocket;
}

void NetSocket::Attach(host_Socket handle) {
  Close();
  m_Handle = handle;
}

// The handle is reset after closing, so a second call, or the destructor after an explicit Close,
// does nothing. The bound port and the stored address keep their last values.
bool NetSocket::Close() {
  if (m_Handle != host_NoSocket) {
    host_SocketClose(m_Handle);
    m_Handle = host_NoSocket;
  }
  return true;
}

int NetSocket::Connect(const char* host, int port, int timeoutMs) {
  if (!host || !*host) return NETSOCK_INVALID_ADDRESS;
  if (port <= 0 || port > 65535) return NETSOCK_INVALID_PORT;
  uint32_t address = 0;
  if (host_ResolveIPv4(host, &address, 1) < 1) return NETSOCK_HOST_NOT_FOUND;
  // The target is stored before the attempt, so Address() names it even when the connection then
  // fails.
  m_Address.family = kAddressFamilyIPv4;
  m_Address.address = address;
  m_Address.port = port;
  const int r = timeoutMs >= 0 ? host_SocketConnect4Timed(m_Handle, address, port, timeoutMs)
                               : host_SocketConnect4(m_Handle, address, port);
  if (r != 0) return NETSOCK_CONNECT_REFUSED;
  return NETSOCK_SUCCESS;
}

int NetSocket::Bind(int port, const char* localAddress) {
  if (port <= 0 || port > 65535) return NETSOCK_INVALID_PORT;
  uint32_t address = 0;
  // Without a local address, address stays 0, which binds to every interface. A name that does not
  // resolve is reported as NETSOCK_BIND_FAILED, not as NETSOCK_HOST_NOT_FOUND.
  if (localAddress && *localAddress && host_ResolveIPv4(localAddress, &address, 1) < 1)
    return NETSOCK_BIND_FAILED;
  // Address reuse has an effect on the bind only if it is set beforehand.
  host_SocketSetReuseAddress(m_Handle);
  if (host_SocketBind4(m_Handle, address, port) != 0) return NETSOCK_BIND_FAILED;
  m_BoundPort = port;
  return NETSOCK_SUCCESS;
}

int NetSocket::Listen(int backlog) {
  return host_SocketListen(m_Handle, backlog) == 0 ? NETSOCK_SUCCESS : NETSOCK_LISTEN_FAILED;
}

bool NetSocket::Accept(NetSocket* peer) {
  if (!peer) return false;
  uint32_t address = 0;
  int port = 0;
  host_Socket s = host_SocketAccept(m_Handle, &address, &port);
  // The peer gives up its old socket even when the accept failed; it then holds host_NoSocket and
  // the result is false.
  peer->Close();
  peer->m_Handle = s;
  peer->m_Address.family = kAddressFamilyIPv4;
  peer->m_Address.address = address;
  peer->m_Address.port = port;
  return s != host_NoSocket;
}

bool NetSocket::IsReadable() { return host_SocketSelectRead(m_Handle, 1) != 0; }

bool NetSocket::HasData() {
  char byte;
  return host_SocketPeek(m_Handle, &byte, 1) > 0;
}

int NetSocket::Waiting() {
  if (m_Handle == host_NoSocket) return NETSOCK_READ_FAILED;
  char byte;
  long n = host_SocketPeek(m_Handle, &byte, 1);
  if (n > 0) return NETSOCK_DATA_WAITING;
  if (n == 0) return NETSOCK_PEER_CLOSED;
  // The error number belongs to the failed peek just above, so no other socket call may come
  // between the two.
  return host_SocketLastError() == kWouldBlock ? NETSOCK_NOTHING_WAITING : NETSOCK_READ_FAILED;
}

long NetSocket::Recv(void* buffer, size_t size) { return host_SocketRecv(m_Handle, buffer, size); }

// Discards waiting input one byte at a time. The result is that of the last Recv, not a total:
// five waiting bytes normally give 1, and no data gives 0.
long NetSocket::Drain() {
  long last = 0;
  char byte;
  while (HasData()) last = Recv(&byte, 1);
  return last;
}

long NetSocket::Send(const void* buffer, size_t size) { return host_SocketSend(m_Handle, buffer, size); }

bool NetSocket::GetLocalAddress(char* text, size_t size) {
  char name[81];
  if (!host_GetHostName(name, sizeof name)) return false;
  uint32_t addresses[64];
  int n = host_ResolveIPv4(name, addresses, 64);
  if (n < 1) return false;
  // Takes the last address found: with three addresses, addresses[2] is the one written.
  host_IPv4ToText(addresses[n - 1], text, size);
  return true;
}

bool NetSocket::GetPeerAddress(char* text, size_t size) {
  uint32_t address = 0;
  int port = 0;
  if (!host_SocketPeer4(m_Handle, &address, &port)) return false;
  m_Address.family = kAddressFamilyIPv4;
  m_Address.address = address;
  m_Address.port = port;
  host_IPv4ToText(address, text, size);
  return true;
}

// text is both input and output: the host name in it is replaced by the dotted address or by
// "<Unknown>", cut to size.
void NetSocket::ResolveHost(char* text, size_t size) {
  if (!text || size == 0) return;
  uint32_t address = 0;
  if (host_ResolveIPv4(text, &address, 1) < 1) {
    CopyText(text, size, "<Unknown>");
    return;
  }
  host_IPv4ToText(address, text, size);
}

bool NetSocket::SetBlocking(bool blocking) { return host_SocketSetBlocking(m_Handle, blocking) == 0; }

void NetSocket::LastErrorText(char* text, size_t size) {
  CopyText(text, size, NetSocket_ErrorText(host_SocketLastError()));
}
