// The network between the game's chat and the chat server, for the tests
// that take it away: a loopback relay that passes every byte both ways until
// the test cuts it. While cut, as when a cable is pulled, no byte passes
// either way and new links are refused; what the server says to a cut link
// meanwhile (its goodbye) is kept for the test, and the relay notes when the
// server closes its end. Restore closes the cut links (the server has long
// forgotten them) and passes new ones again.
#pragma once
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/host_socket.h"
#include "tests/net/net_peers.h"

class ChatLinkRelay {
 public:
  explicit ChatLinkRelay(int serverPort) : m_ServerPort(serverPort) {
    m_Port = netpeers::FreeLoopbackPort();
    Listen();
    m_Thread = std::thread([this] { Run(); });
  }
  ~ChatLinkRelay() {
    m_Stop = true;
    m_Thread.join();
    std::lock_guard<std::mutex> lock(m_Lock);
    for (Link& link : m_Links) CloseLink(link);
    host_SocketClose(m_Listen);
  }
  int Port() const { return m_Port; }
  bool Listening() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Listen != host_NoSocket;
  }

  void Cut() {
    std::lock_guard<std::mutex> lock(m_Lock);
    host_SocketClose(m_Listen);
    m_Listen = host_NoSocket;
    for (Link& link : m_Links) link.cut = true;
  }
  bool Restore() {
    std::lock_guard<std::mutex> lock(m_Lock);
    for (Link& link : m_Links) CloseLink(link);
    m_Links.clear();
    return ListenLocked();
  }
  // True once the server has closed a link that was cut.
  bool ServerClosedCutLink() const { return m_ServerClosedCut.load(); }
  // What the server sent to the cut links.
  std::string HeardWhileCut() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_HeardWhileCut;
  }

 private:
  struct Link {
    host_Socket client = host_NoSocket;
    host_Socket server = host_NoSocket;
    bool cut = false;
  };

  bool Listen() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return ListenLocked();
  }
  bool ListenLocked() {
    if (m_Listen != host_NoSocket) return true;
    m_Listen = host_SocketCreateTcp4();
    host_SocketSetReuseAddress(m_Listen);
    if (host_SocketBind4(m_Listen, netpeers::kLoopback, m_Port) != 0 || host_SocketListen(m_Listen, 4) != 0) {
      host_SocketClose(m_Listen);
      m_Listen = host_NoSocket;
      return false;
    }
    return true;
  }
  static void CloseLink(Link& link) {
    host_SocketClose(link.client);
    host_SocketClose(link.server);
    link.client = link.server = host_NoSocket;
  }
  // Passes what waits on from to to; false once from closed (or broke).
  static bool Pass(host_Socket from, host_Socket to) {
    char bytes[4096];
    while (host_SocketWait(from, false, 0) > 0) {
      long n = host_SocketRecv(from, bytes, sizeof bytes);
      if (n <= 0) return false;
      netpeers::ScriptedServer::SendAll(to, std::string(bytes, static_cast<size_t>(n)));
    }
    return true;
  }
  // Keeps what the server sends to a cut link; false once it closed it.
  bool Keep(host_Socket server) {
    char bytes[4096];
    while (host_SocketWait(server, false, 0) > 0) {
      long n = host_SocketRecv(server, bytes, sizeof bytes);
      if (n <= 0) return false;
      m_HeardWhileCut.append(bytes, static_cast<size_t>(n));
    }
    return true;
  }
  void Run() {
    while (!m_Stop) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      std::lock_guard<std::mutex> lock(m_Lock);
      if (m_Listen != host_NoSocket && host_SocketWait(m_Listen, false, 0) > 0) {
        Link link;
        link.client = host_SocketAccept(m_Listen, nullptr, nullptr);
        link.server = host_SocketCreateTcp4();
        if (link.client != host_NoSocket &&
            host_SocketConnect4(link.server, netpeers::kLoopback, m_ServerPort) == 0)
          m_Links.push_back(link);
        else
          CloseLink(link);
      }
      for (Link& link : m_Links) {
        if (link.server == host_NoSocket) continue;
        if (link.cut) {
          if (!Keep(link.server)) {
            m_ServerClosedCut = true;
            host_SocketClose(link.server);
            link.server = host_NoSocket;
          }
        } else if (!Pass(link.client, link.server) || !Pass(link.server, link.client)) {
          CloseLink(link);
        }
      }
    }
  }

  int m_ServerPort;
  int m_Port = -1;
  std::mutex m_Lock;
  host_Socket m_Listen = host_NoSocket;
  std::vector<Link> m_Links;
  std::string m_HeardWhileCut;
  std::atomic<bool> m_ServerClosedCut{false};
  std::atomic<bool> m_Stop{false};
  std::thread m_Thread;
};
