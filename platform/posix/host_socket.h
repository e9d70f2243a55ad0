// TCP sockets of the host, behind a small interface: handles, IPv4 and
// name look-ups, connects and waits with time-outs, and the last error given
// as the desktop socket layer's error number (10061 for a refused connect...).
#pragma once
#include <cstddef>
#include <cstdint>

typedef int host_Socket;
const host_Socket host_NoSocket = -1;

// Socket-layer start and end: nothing to do on this host; both give 0.
int host_SocketStartup();
int host_SocketCleanup();

// IPv4 stream socket, host_NoSocket on failure.
host_Socket host_SocketCreateTcp4();
void host_SocketClose(host_Socket s);
// Closes with a reset instead of an orderly end (the peer's next read fails).
void host_SocketCloseReset(host_Socket s);
// Two connected local stream sockets (no network involved); false on failure.
bool host_SocketPair(host_Socket pair[2]);

// IPv4 addresses are in host byte order here; ports are plain numbers.
// Resolves a name or a dotted address to its IPv4 addresses (at most max);
// returns how many were found, 0 when none.
int host_ResolveIPv4(const char* name, uint32_t* addresses, int max);
void host_IPv4ToText(uint32_t address, char* text, size_t size);
bool host_GetHostName(char* text, size_t size);

// 0 on success, -1 on failure (the last error tells why).
int host_SocketConnect4(host_Socket s, uint32_t address, int port);
// The same within the time: a connection not made by then fails with the
// last error "Connection timed out". The socket keeps its blocking mode.
int host_SocketConnect4Timed(host_Socket s, uint32_t address, int port, int milliseconds);
// address 0 binds to every local address.
int host_SocketBind4(host_Socket s, uint32_t address, int port);
int host_SocketListen(host_Socket s, int backlog);
// Blocks on a blocking socket; the peer's address and port when asked.
host_Socket host_SocketAccept(host_Socket s, uint32_t* address, int* port);
bool host_SocketPeer4(host_Socket s, uint32_t* address, int* port);
// The port a socket is bound to (after a bind to port 0), -1 on failure.
int host_SocketLocalPort(host_Socket s);
int host_SocketSetBlocking(host_Socket s, bool blocking);
int host_SocketSetReuseAddress(host_Socket s);

// Counts as recv/send give them; sending never raises a broken-pipe signal.
long host_SocketRecv(host_Socket s, void* buffer, size_t size);
long host_SocketPeek(host_Socket s, void* buffer, size_t size);  // never blocks
long host_SocketSend(host_Socket s, const void* buffer, size_t size);
// select for reading with the given time-out: >0 ready, 0 not, <0 error.
int host_SocketSelectRead(host_Socket s, long microseconds);
// Waits until the socket can be read (write = false) or written: 1 ready,
// 0 the time ran out (the last error is then "Connection timed out"), -1 error.
int host_SocketWait(host_Socket s, bool write, int milliseconds);
// Waits on many sockets at once. Each entry names a socket (host_NoSocket:
// the entry is passed over) and what to wait for; ready is set to what the
// socket can do now (HOST_POLL_ERROR for an error or a hang-up, which a read
// then reports). Returns how many entries are ready, 0 when the time ran out
// (or a signal came), -1 on error. milliseconds < 0 waits without end.
enum { HOST_POLL_READ = 1, HOST_POLL_WRITE = 2, HOST_POLL_ERROR = 4 };
struct host_PollEntry {
  host_Socket socket;
  int want;   // HOST_POLL_READ and/or HOST_POLL_WRITE
  int ready;  // set by the call
};
int host_SocketPoll(host_PollEntry* entries, int count, int milliseconds);

// Resolved stream addresses of any family, as a list.
struct host_AddrList;
// 0 on success, otherwise a resolver code for host_ResolveErrorText.
int host_ResolveStream(const char* host, const char* port, host_AddrList** list);
const char* host_ResolveErrorText(int code);
int host_AddrCount(const host_AddrList* list);
host_Socket host_SocketCreateFor(const host_AddrList* list, int index);
// Connects within the time; the socket is left blocking unless nonBlocking.
int host_SocketConnectTimed(host_Socket s, const host_AddrList* list, int index, int milliseconds,
                            bool nonBlocking);
void host_AddrFree(host_AddrList* list);

// The last socket error as the desktop socket layer numbers it (10000 +
// the classic BSD number; 0 for none; other errors keep their host number).
int host_SocketLastError();
// Prints "label: <text of the last error>" on standard error.
void host_SocketPrintError(const char* label);
// A steady millisecond clock for time-outs.
int64_t host_SocketClockMs();
