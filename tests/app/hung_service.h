// A web service that hangs: it listens on a loopback port, accepts every
// connection and reads what comes, and never answers, as a service process
// stopped in the middle of its work (SIGSTOP) looks to its clients once the
// kernel has taken their connection. Until told to hang (Answering(false))
// it may answer every command with "ok", so that a lobby can open (a host's
// table made) before the service stops. Header-only, for the display tests.
//
// ServiceRelay puts a loopback relay in front of a working service, each
// command's answer passed on at once, a set delay after the command came
// (a slow service), or never while hung.
#pragma once
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/host_socket.h"

// A listener on a free loopback port and its port; host_NoSocket when none
// could be had.
inline host_Socket ListenOnLoopback(int* port) {
  host_Socket s = host_SocketCreateTcp4();
  if (s != host_NoSocket && (host_SocketBind4(s, 0x7F000001, 0) != 0 || host_SocketListen(s, 64) != 0)) {
    host_SocketClose(s);
    s = host_NoSocket;
  }
  *port = s == host_NoSocket ? 0 : host_SocketLocalPort(s);
  return s;
}

class HungService {
 public:
  HungService() = default;
  HungService(const HungService&) = delete;
  HungService& operator=(const HungService&) = delete;
  ~HungService() { Stop(); }

  // Listens on a free loopback port; false when none could be had.
  bool Start() {
    m_Listener = ListenOnLoopback(&m_Port);
    if (m_Listener == host_NoSocket) return false;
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

class ServiceRelay {
 public:
  explicit ServiceRelay(int servicePort) : m_ServicePort(servicePort) {}
  ServiceRelay(const ServiceRelay&) = delete;
  ServiceRelay& operator=(const ServiceRelay&) = delete;
  ~ServiceRelay() { Stop(); }

  // Listens on a free loopback port; false when none could be had.
  bool Start() {
    m_Listener = ListenOnLoopback(&m_Port);
    if (m_Listener == host_NoSocket) return false;
    m_Run = 1;
    m_Thread = std::thread([this] { Accept(); });
    return m_Port > 0;
  }
  int Port() const { return m_Port; }
  // Each answer given this long after its command came (0: at once).
  void Late(double seconds) { m_LateMs = static_cast<int>(seconds * 1000.0); }
  // While hung no answer is given (the commands already in are held too).
  void Hang(bool on) { m_Hung = on ? 1 : 0; }
  // One command asked of the service on port straight (the request layer's
  // own call would make its port the program's); true with its answer.
  static bool Ask(int port, const std::string& command, std::string* reply) {
    reply->clear();
    host_Socket s = host_SocketCreateTcp4();
    bool whole = false;
    if (s != host_NoSocket && host_SocketConnect4(s, 0x7F000001, port) == 0 &&
        host_SocketSend(s, command.c_str(), command.size() + 1) == static_cast<long>(command.size() + 1)) {
      char buffer[4096];
      for (long n; !whole && host_SocketWait(s, false, AnswerMilliseconds) > 0 &&
                   (n = host_SocketRecv(s, buffer, sizeof buffer)) > 0;)
        for (long i = 0; i < n && !whole; ++i) {
          if (buffer[i] == 0)
            whole = true;
          else
            *reply += buffer[i];
        }
    }
    if (s != host_NoSocket) host_SocketClose(s);
    return whole;
  }
  // Commands passed on to the service so far.
  int Passed() const { return m_Passed.load(); }
  // Stops listening and ends every connection (each held one closed unanswered).
  void Stop() {
    m_Run = 0;
    if (m_Thread.joinable()) m_Thread.join();
    std::vector<Link> links;
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      links.swap(m_Links);
    }
    for (Link& link : links) link.thread.join();
    if (m_Listener != host_NoSocket) host_SocketClose(m_Listener);
    m_Listener = host_NoSocket;
  }

 private:
  enum { LookMicroseconds = 20000, LookMilliseconds = 20, AnswerMilliseconds = 10000 };
  using Clock = std::chrono::steady_clock;
  struct Link {
    std::thread thread;
    std::shared_ptr<std::atomic<int>> done;  // set by the thread at its end
  };

  void Accept() {
    while (m_Run.load()) {
      if (host_SocketSelectRead(m_Listener, LookMicroseconds) <= 0) continue;
      uint32_t address = 0;
      int port = 0;
      host_Socket s = host_SocketAccept(m_Listener, &address, &port);
      if (s == host_NoSocket) continue;
      std::lock_guard<std::mutex> lock(m_Lock);
      // The links that ended are joined, so that a long run keeps few.
      for (size_t i = 0; i < m_Links.size();) {
        if (!m_Links[i].done->load()) {
          ++i;
          continue;
        }
        m_Links[i].thread.join();
        m_Links.erase(m_Links.begin() + static_cast<long>(i));
      }
      auto done = std::make_shared<std::atomic<int>>(0);
      m_Links.push_back({std::thread([this, s, done] {
                           Pass(s);
                           *done = 1;
                         }),
                         done});
    }
  }
  // One command: read whole (up to its zero), asked of the service, its
  // answer sent back when due.
  void Pass(host_Socket client) {
    std::string command;
    char buffer[4096];
    bool whole = false;
    while (m_Run.load() && !whole) {
      if (host_SocketWait(client, false, LookMilliseconds) <= 0) continue;
      const long n = host_SocketRecv(client, buffer, sizeof buffer);
      if (n <= 0) break;
      for (long i = 0; i < n && !whole; ++i) {
        if (buffer[i] == 0)
          whole = true;
        else
          command += buffer[i];
      }
    }
    const Clock::time_point came = Clock::now();
    if (whole) {
      std::string reply;
      WaitWhileHung();
      const bool answered = m_Run.load() && Ask(m_ServicePort, command, &reply);
      m_Passed.fetch_add(1);
      while (m_Run.load() && Clock::now() - came < std::chrono::milliseconds(m_LateMs.load()))
        std::this_thread::sleep_for(std::chrono::milliseconds(LookMilliseconds));
      WaitWhileHung();
      if (m_Run.load() && answered) host_SocketSend(client, reply.c_str(), reply.size() + 1);
    }
    host_SocketClose(client);
  }
  void WaitWhileHung() {
    while (m_Run.load() && m_Hung.load()) std::this_thread::sleep_for(std::chrono::milliseconds(LookMilliseconds));
  }

  int m_ServicePort;
  host_Socket m_Listener = host_NoSocket;
  int m_Port = 0;
  std::atomic<int> m_Run{0};
  std::atomic<int> m_Hung{0};
  std::atomic<int> m_LateMs{0};
  std::atomic<int> m_Passed{0};
  std::mutex m_Lock;
  std::vector<Link> m_Links;
  std::thread m_Thread;
};
