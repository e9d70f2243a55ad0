// A web service played by the test, in the test's own process: it listens
// on a free loopback port, answers every command with what the test's
// function returns ("error..." refuses it) and keeps the commands it saw.
#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/host_socket.h"

// Serves one client at a time on a background thread: a connection carries one command ended by a
// zero byte, gets one reply ended the same way, and is closed. The constructor binds and listens
// before it starts the thread, so Port() is settled once construction returns. The command list is
// shared with the test's thread under the mutex, the stop flag and connection count as atomics.
class FakeService {
 public:
  typedef std::function<std::string(const std::string& command)> Answer;

  explicit FakeService(Answer answer) : m_Answer(std::move(answer)) {
    m_Listen = host_SocketCreateTcp4();
    host_SocketSetReuseAddress(m_Listen);
    if (host_SocketBind4(m_Listen, 0x7F000001, 0) == 0 && host_SocketListen(m_Listen, 64) == 0)
      m_Port = host_SocketLocalPort(m_Listen);
    m_Thread = std::thread([this] { Serve(); });
  }
  ~FakeService() {
    m_Stop = true;
    // The join comes before the close because the thread still waits on the listening socket until
    // it sees the flag.
    m_Thread.join();
    host_SocketClose(m_Listen);
  }
  int Port() const { return m_Port; }
  int Connections() const { return m_Connections.load(); }
  std::vector<std::string> Commands() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Commands;
  }

 private:
  void Serve() {
    while (!m_Stop) {
      if (host_SocketWait(m_Listen, false, 20) <= 0) continue;
      host_Socket peer = host_SocketAccept(m_Listen, nullptr, nullptr);
      if (peer == host_NoSocket) continue;
      ++m_Connections;
      std::string command;
      char c;
      // A closed or silent peer also ends the command; what arrived so far is still recorded and
      // answered.
      while (host_SocketWait(peer, false, 2000) > 0 && host_SocketRecv(peer, &c, 1) == 1 && c != 0)
        command.push_back(c);
      {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Recorded before the reply is sent, so a client holding its reply finds its command in
        // Commands().
        m_Commands.push_back(command);
      }
      std::string reply = m_Answer(command);
      reply.push_back('\0');
      size_t sent = 0;
      while (sent < reply.size()) {
        long n = host_SocketSend(peer, reply.data() + sent, reply.size() - sent);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      host_SocketClose(peer);
    }
  }

  Answer m_Answer;
  host_Socket m_Listen = host_NoSocket;
  // Stays -1 when the bind or the listen fails.
  int m_Port = -1;
  std::thread m_Thread;
  std::atomic<bool> m_Stop{false};
  std::atomic<int> m_Connections{0};
  std::mutex m_Mutex;
  std::vector<std::string> m_Commands;
};
