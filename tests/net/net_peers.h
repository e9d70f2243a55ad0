// Loopback peers for the network tests: free ports on 127.0.0.1, the local
// web service and the chat server as child programs, and a scripted one-shot
// server that plays a misbehaving service.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "net/web_request.h"
#include "platform/posix/host_child_process.h"
#include "platform/posix/host_socket.h"

namespace netpeers {

const uint32_t kLoopback = 0x7F000001;

// A port that nothing listens on right now (the kernel's pick).
inline int FreeLoopbackPort() {
  host_Socket s = host_SocketCreateTcp4();
  int port = -1;
  if (s != host_NoSocket && host_SocketBind4(s, kLoopback, 0) == 0) port = host_SocketLocalPort(s);
  host_SocketClose(s);
  return port;
}

inline bool CanConnect(int port) {
  host_Socket s = host_SocketCreateTcp4();
  bool ok = s != host_NoSocket && host_SocketConnect4(s, kLoopback, port) == 0;
  host_SocketClose(s);
  return ok;
}

inline std::string TempPath(const std::string& stem) {
  std::random_device rd;
  return (std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(rd()) + std::to_string(rd())))
      .string();
}

// A child program listening on a port of its own. A suite that runs the
// program in its own process leaves its peers to the process's end (the
// program holds its connections till then): whatever peer is still running
// at exit is stopped then, so none outlives the test.
class ChildPeer {
 public:
  ChildPeer() {
    static const bool stopsAtExit = std::atexit(StopLeftRunning) == 0;
    (void)stopsAtExit;
    std::lock_guard<std::mutex> lock(LiveLock());
    Live().insert(this);
  }
  ChildPeer(const ChildPeer&) = delete;
  ChildPeer& operator=(const ChildPeer&) = delete;
  ~ChildPeer() {
    Stop();
    std::lock_guard<std::mutex> lock(LiveLock());
    Live().erase(this);
  }
  int Port() const { return m_Port; }
  bool Running() const { return m_Child > 0; }
  void Stop() {
    if (m_Child > 0) host_ChildStop(m_Child, 3000);
    m_Child = -1;
  }

 protected:
  // Starts argv (built for the port) until one start answers, trying fresh
  // ports when another test took the first one meanwhile.
  bool StartOnFreePort(const std::function<std::vector<std::string>(int)>& argvFor,
                       const std::function<bool(int)>& ready, const std::string& log) {
    for (int attempt = 0; attempt < 5; ++attempt) {
      int port = FreeLoopbackPort();
      if (port <= 0) continue;
      std::vector<std::string> args = argvFor(port);
      std::vector<const char*> argv;
      for (const std::string& a : args) argv.push_back(a.c_str());
      argv.push_back(nullptr);
      m_Child = host_ChildStart(argv.data(), log.c_str());
      if (m_Child <= 0) return false;
      for (int waited = 0; waited < 5000 && host_ChildRunning(m_Child); waited += 20) {
        if (ready(port)) {
          m_Port = port;
          return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      Stop();
    }
    return false;
  }

  int m_Child = -1;
  int m_Port = -1;

 private:
  // Kept for the process's life: the exit handler reads them after the
  // statics are gone.
  static std::set<ChildPeer*>& Live() {
    static std::set<ChildPeer*>* live = new std::set<ChildPeer*>;
    return *live;
  }
  static std::mutex& LiveLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
  }
  static void StopLeftRunning() {
    std::lock_guard<std::mutex> lock(LiveLock());
    for (ChildPeer* peer : Live()) peer->Stop();
  }
};

// The local web service, on a free port, over a database of its own.
class ServicePeer : public ChildPeer {
 public:
  explicit ServicePeer(const std::string& db = ":memory:") : m_Db(db) {}
  bool Start() {
    const std::string binary = std::string(VIVAR_BINARY_DIR) + "/tools/testservice/vivar_testservice";
    return StartOnFreePort(
        [&](int port) {
          return std::vector<std::string>{binary, "--port", std::to_string(port), "--db", m_Db, "--workers", "32"};
        },
        [](int port) {
          char reply[WEB_REPLY_SIZE];
          return doDivivivizSendRequest("127.0.0.1", "ping", reply, port) == WEB_OK;
        },
        TempPath("vivar-service") + ".log");
  }

 private:
  std::string m_Db;
};

// Debian's ngircd in the foreground with a configuration of the test's own.
class IrcdPeer : public ChildPeer {
 public:
  ~IrcdPeer() {
    Stop();
    std::error_code ec;
    std::filesystem::remove(m_Config, ec);
  }
  bool Start(const std::string& extraGlobal = "") {
    m_Config = TempPath("vivar-ngircd") + ".conf";
    return StartOnFreePort(
        [&](int port) {
          std::ofstream conf(m_Config, std::ios::trunc);
          conf << "[Global]\nName = irc.vivar.test\nInfo = Vivar test server\n"
                  "AdminInfo1 = Vivar tests\nAdminInfo2 = loopback\nAdminEMail = tests@vivar.invalid\n"
                  "Listen = 127.0.0.1\nPorts = "
               << port << "\nMotdPhrase = \"Bienvenue\"\n" << extraGlobal
               << "[Limits]\nMaxNickLength = 15\nPingTimeout = 2\nPongTimeout = 1\n"
                  "[Options]\nDNS = no\nIdent = no\nPAM = no\n"
                  "[Channel]\nName = #vivar\nTopic = Bonjour\n";
          return std::vector<std::string>{"/usr/sbin/ngircd", "-n", "-f", m_Config};
        },
        CanConnect, m_Config + ".log");
  }

 private:
  std::string m_Config;
};

// One scripted connection at a time on a free port: each accepted peer gets
// the handler, which reads and answers as the test wants.
class ScriptedServer {
 public:
  typedef std::function<void(host_Socket)> Handler;

  explicit ScriptedServer(Handler handler, int connections = 1) : m_Handler(std::move(handler)) {
    m_Listen = host_SocketCreateTcp4();
    host_SocketSetReuseAddress(m_Listen);
    if (host_SocketBind4(m_Listen, kLoopback, 0) == 0 && host_SocketListen(m_Listen, 16) == 0)
      m_Port = host_SocketLocalPort(m_Listen);
    m_Thread = std::thread([this, connections] {
      for (int i = 0; i < connections; ++i) {
        if (host_SocketWait(m_Listen, false, 10000) <= 0) break;
        host_Socket peer = host_SocketAccept(m_Listen, nullptr, nullptr);
        if (peer == host_NoSocket) break;
        m_Handler(peer);
        host_SocketClose(peer);
      }
    });
  }
  ~ScriptedServer() {
    m_Thread.join();
    host_SocketClose(m_Listen);
  }
  int Port() const { return m_Port; }

  // Reads up to and including the first zero byte (or until the peer closes).
  static std::string ReadCommand(host_Socket s) {
    std::string text;
    char c;
    while (host_SocketWait(s, false, 5000) > 0 && host_SocketRecv(s, &c, 1) == 1) {
      text.push_back(c);
      if (c == 0) break;
    }
    return text;
  }
  // Reads one line up to its line feed (not kept).
  static std::string ReadLine(host_Socket s) {
    std::string text;
    char c;
    while (host_SocketWait(s, false, 5000) > 0 && host_SocketRecv(s, &c, 1) == 1) {
      if (c == '\n') break;
      text.push_back(c);
    }
    return text;
  }
  static void SendAll(host_Socket s, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      long n = host_SocketSend(s, bytes.data() + sent, bytes.size() - sent);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

 private:
  Handler m_Handler;
  host_Socket m_Listen = host_NoSocket;
  int m_Port = -1;
  std::thread m_Thread;
};

}  // namespace netpeers
