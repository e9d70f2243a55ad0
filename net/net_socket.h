// NetSocket: one TCP socket of the chat client, with the socket result codes
// and the texts of the desktop socket layer's error numbers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/posix/host_socket.h"

// Socket result codes, shared with the chat client.
enum {
  NETSOCK_GENERAL_ERROR = -1,
  NETSOCK_INVALID_SOCKET = 0,
  NETSOCK_INVALID_ADDRESS = 1,
  NETSOCK_INVALID_PORT = 2,
  NETSOCK_HOST_NOT_FOUND = 3,
  NETSOCK_NOT_CREATED = 4,
  NETSOCK_CONNECT_REFUSED = 5,
  NETSOCK_BIND_FAILED = 6,
  NETSOCK_LISTEN_FAILED = 7,
  NETSOCK_SOCKOPT_FAILED = 8,
  NETSOCK_SUCCESS = 9
};

// What NetSocket::Waiting finds on a socket.
enum {
  NETSOCK_NOTHING_WAITING = 0,
  NETSOCK_DATA_WAITING = 1,
  NETSOCK_PEER_CLOSED = 2,
  NETSOCK_READ_FAILED = 3
};

// IPv4 address as the socket layer keeps it: family, port, address.
struct NetSocketAddress {
  int family;
  int port;
  uint32_t address;  // host byte order
};

class NetSocket {
 public:
  NetSocket();
  explicit NetSocket(host_Socket handle);
  virtual ~NetSocket();

  bool Create();
  // Closes any handle and takes this one over.
  void Attach(host_Socket handle);
  bool Close();
  // Looks host up and connects; with timeoutMs >= 0 a connection not made
  // within that many milliseconds fails (NETSOCK_CONNECT_REFUSED, the last
  // error "Connection timed out"), else it waits as long as the system does.
  int Connect(const char* host, int port, int timeoutMs = -1);
  // Binds to every local address unless a dotted local address is given.
  int Bind(int port, const char* localAddress = nullptr);
  int Listen(int backlog);
  bool Accept(NetSocket* peer);
  bool IsReadable();
  bool HasData();
  // What a read would find now, without waiting or taking anything: bytes
  // (NETSOCK_DATA_WAITING), nothing yet, the peer's orderly end, or a broken
  // link. HasData cannot tell the last three apart.
  int Waiting();
  long Recv(void* buffer, size_t size);
  long Drain();
  long Send(const void* buffer, size_t size);
  bool GetLocalAddress(char* text, size_t size);
  bool GetPeerAddress(char* text, size_t size);
  static void ResolveHost(char* text, size_t size);
  bool SetBlocking(bool blocking);
  static void LastErrorText(char* text, size_t size);

  host_Socket Handle() const { return m_Handle; }
  int BoundPort() const { return m_BoundPort; }
  const NetSocketAddress& Address() const { return m_Address; }

 private:
  NetSocket(const NetSocket&) = delete;
  NetSocket& operator=(const NetSocket&) = delete;

  host_Socket m_Handle;
  int m_BoundPort;
  NetSocketAddress m_Address;
};

// Text of one error number of the desktop socket layer; "Unknown error" for
// numbers it does not know.
const char* NetSocket_ErrorText(int code);
