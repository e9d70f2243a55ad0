// A web service that hangs: it listens on a loopback port, accepts every
// connection and reads what comes, and never answers, as a service process
// stopped in the middle of its work (SIGSTOP) looks to its clients once the
// kernel has taken their connection. Until told to hang (Answering(false))
// it may answer every command with "ok", so that a lobby can open (a host's
// table made) before the service stops. Header-only, for the display tests.
#pragma once
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/posix/host_socket.h"

class HungService {
 public:
  HungService() = default;
  HungService(const HungService&) = delete;
  HungService& operator=(const HungService&) = delete;
  ~HungService() { Stop(); }

  // Listens on a free loopback port; false when none could be had.
  bool Start() {
    const uint32_t loopback = 0x7F000001;
    m_Listener = host_SocketCreateTcp4();
    if (m_Listener == host_NoSocket || host_SocketBind4(m_Listener, loopback, 0) != 0 ||
        host_SocketListen(m_Listener, 64) != 0) {
      Stop();
      return false;
    }
    m_Port = host_SocketLocalPort(m_Listener);
    m_Run = 1;
    m_Thread = std::thread([this] { Serve(); });
    return m_Port > 0;
  }
  int Port() const { return m_Port; }
  // Connections taken so far.
  int Accepted() const { return m_Accepted.load(); }
  // While on (off from the start), each command is answered "ok" and its
  // connection closed; once off, nothing is answered any more.
  void Answering(bool on) { m_Answering = on ? 1 : 0; }
  // Closes the listener and every connection taken.
  void Stop() {
    m_Run = 0;
    if (m_Thread.joinable()) m_Thread.join();
    for (host_Socket s : m_Held) host_SocketClose(s);
    m_Held.clear();
    if (m_Listener != host_NoSocket) host_SocketClose(m_Listener);
    m_Listener = host_NoSocket;
  }

 private:
  void Serve() {
    enum { WaitMicroseconds = 20000 };
    while (m_Run.load()) {
      if (host_SocketSelectRead(m_Listener, WaitMicroseconds) > 0) {
        uint32_t address = 0;
        int port = 0;
        host_Socket s = host_SocketAccept(m_Listener, &address, &port);
        if (s != host_NoSocket) {
          host_SocketSetBlocking(s, false);
          m_Held.push_back(s);
          m_Accepted.fetch_add(1);
        }
      }
      // What the clients send is read and dropped; nothing goes back, but
      // while answering, a whole command (zero-terminated) gets "ok".
      char buffer[4096];
      for (size_t i = 0; i < m_Held.size();) {
        host_Socket s = m_Held[i];
        bool whole = false;
        long n = 0;
        while (host_SocketPeek(s, buffer, 1) > 0 && (n = host_SocketRecv(s, buffer, sizeof buffer)) > 0)
          if (std::memchr(buffer, 0, static_cast<size_t>(n))) whole = true;
        if (whole && m_Answering.load()) {
          static const char kOk[] = "ok";
          host_SocketSend(s, kOk, sizeof kOk);
          host_SocketClose(s);
          m_Held.erase(m_Held.begin() + static_cast<long>(i));
          continue;
        }
        ++i;
      }
    }
  }

  host_Socket m_Listener = host_NoSocket;
  int m_Port = 0;
  std::atomic<int> m_Run{0};
  std::atomic<int> m_Accepted{0};
  std::atomic<int> m_Answering{0};
  std::vector<host_Socket> m_Held;
  std::thread m_Thread;
};
