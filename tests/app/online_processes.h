// Processes of the online display tests that play through service and chat
// outages: an X server of its own per program, a program process (this test
// binary run again with a gtest filter, in a folder of its own beside its
// data), and the local web service and chat server on ports that survive a
// restart, so that the test can stop either and bring it back where the
// programs look for it.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "net/web_request.h"
#include "platform/posix/host_child_process.h"
#include "platform/posix/host_socket.h"
#include "tests/net/net_peers.h"

namespace onlineproc {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// An X server of its own on a display number it chooses.
struct XServer {
  pid_t pid = -1;
  int number = -1;
  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      close(fds[0]);
      int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, 2);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1200x24", "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string text;
    auto end = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < end && text.find('\n') == std::string::npos) {
      pollfd p = {fds[0], POLLIN, 0};
      if (poll(&p, 1, 200) > 0) {
        char buffer[32];
        ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
      }
    }
    close(fds[0]);
    if (text.find('\n') == std::string::npos) return false;
    number = std::atoi(text.c_str());
    return true;
  }
  ~XServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

// A program process: the binary at exe run with a gtest filter in folder,
// its output collected, its standard input open for the test's words.
struct Program {
  pid_t pid = -1;
  int out = -1, in = -1;
  std::string text;
  int status = -1;

  bool Start(const fs::path& folder, const fs::path& exe, const std::string& filter,
             const std::map<std::string, std::string>& env) {
    int fds[2], inFds[2];
    if (pipe(fds) != 0 || pipe(inFds) != 0) return false;
    pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      dup2(fds[1], 1);
      dup2(fds[1], 2);
      dup2(inFds[0], 0);
      for (int fd : {fds[0], fds[1], inFds[0], inFds[1]}) close(fd);
      if (chdir(folder.c_str()) != 0) _exit(126);
      for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
      std::string path = exe.string(), gtest = "--gtest_filter=" + filter;
      char* argv[] = {&path[0], &gtest[0], nullptr};
      execv(path.c_str(), argv);
      _exit(127);
    }
    close(fds[1]);
    close(inFds[0]);
    in = inFds[1];
    out = fds[0];
    fcntl(out, F_SETFL, O_NONBLOCK);
    return true;
  }
  // One line to the program's standard input.
  void Say(const std::string& word) {
    std::string line = word + "\n";
    if (in >= 0 && write(in, line.data(), line.size()) < 0) {
    }
  }
  void Drain() {
    char buffer[4096];
    ssize_t n;
    while (out >= 0 && (n = read(out, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  }
  bool Ended() {
    Drain();
    if (pid <= 0) return true;
    int s = 0;
    if (waitpid(pid, &s, WNOHANG) == pid) {
      pid = -1;
      status = WIFEXITED(s) ? WEXITSTATUS(s) : 1000 + (WIFSIGNALED(s) ? WTERMSIG(s) : 0);
      Drain();
      return true;
    }
    return false;
  }
  // The reported lines ("@@ [t] what ...") starting with what.
  std::vector<std::string> Lines(const std::string& what) const {
    std::vector<std::string> lines;
    size_t at = 0;
    while ((at = text.find("] " + what, at)) != std::string::npos) {
      size_t end = text.find('\n', at);
      lines.push_back(text.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2));
      at = end == std::string::npos ? text.size() : end;
    }
    return lines;
  }
  ~Program() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (out >= 0) close(out);
    if (in >= 0) close(in);
  }
};

// A child peer that comes back on its first port after a stop.
class RestartablePeer : public netpeers::ChildPeer {
 public:
  virtual ~RestartablePeer() = default;
  // Starts on a free port; false when it never answered.
  bool Start() {
    return StartOnFreePort([this](int port) { return Argv(port); }, [this](int port) { return Ready(port); },
                           m_Log);
  }
  // Starts again on the port of the first start; false when it does not
  // answer there within 10 s.
  bool Restart() {
    if (m_Port <= 0) return false;
    std::vector<std::string> args = Argv(m_Port);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    for (auto end = Clock::now() + std::chrono::seconds(10); Clock::now() < end;) {
      m_Child = host_ChildStart(argv.data(), m_Log.c_str());
      if (m_Child <= 0) return false;
      for (int waited = 0; waited < 2000 && host_ChildRunning(m_Child); waited += 20) {
        if (Ready(m_Port)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      Stop();  // the port may still be held a moment: again
    }
    return false;
  }

 protected:
  virtual std::vector<std::string> Argv(int port) = 0;
  virtual bool Ready(int port) = 0;
  std::string m_Log = netpeers::TempPath("vivar-peer") + ".log";
};

// The local web service over a database file, so that a restart keeps the
// players' rows.
class ServiceOnPort : public RestartablePeer {
 public:
  explicit ServiceOnPort(const std::string& db) : m_Db(db) {}

 protected:
  std::vector<std::string> Argv(int port) override {
    return {std::string(VIVAR_BINARY_DIR) + "/tools/testservice/vivar_testservice", "--port", std::to_string(port),
            "--db", m_Db, "--workers", "32"};
  }
  bool Ready(int port) override {
    char reply[WEB_REPLY_SIZE];
    return doDivivivizSendRequest("127.0.0.1", "ping", reply, port) == WEB_OK;
  }

 private:
  std::string m_Db;
};

// Debian's ngircd in the foreground with the game's channel.
class ChatServerOnPort : public RestartablePeer {
 public:
  ~ChatServerOnPort() {
    Stop();
    std::error_code ec;
    fs::remove(m_Config, ec);
  }

 protected:
  std::vector<std::string> Argv(int port) override {
    std::ofstream conf(m_Config, std::ios::trunc);
    conf << "[Global]\nName = irc.vivar.test\nInfo = Vivar test server\n"
            "AdminInfo1 = Vivar tests\nAdminInfo2 = loopback\nAdminEMail = tests@vivar.invalid\n"
            "Listen = 127.0.0.1\nPorts = "
         << port
         << "\nMotdPhrase = \"Bienvenue\"\n"
            "[Limits]\nMaxNickLength = 15\n"
            "[Options]\nDNS = no\nIdent = no\nPAM = no\n"
            "[Channel]\nName = #vivar\nTopic = Bonjour\n";
    return {"/usr/sbin/ngircd", "-n", "-f", m_Config};
  }
  bool Ready(int port) override { return netpeers::CanConnect(port); }

 private:
  std::string m_Config = netpeers::TempPath("vivar-ngircd") + ".conf";
};

// The nicks on a channel as the chat server lists them (NAMES), asked by a
// client of the test's own; empty when the server does not answer within
// a few seconds.
inline std::vector<std::string> ChannelNames(int port, const std::string& channel) {
  std::vector<std::string> names;
  host_Socket s = host_SocketCreateTcp4();
  if (s == host_NoSocket || host_SocketConnect4(s, netpeers::kLoopback, port) != 0) {
    host_SocketClose(s);
    return names;
  }
  netpeers::ScriptedServer::SendAll(s, "NICK watcher" + std::to_string(getpid() % 10000) + "\r\nUSER w 0 * :w\r\n");
  bool asked = false;
  std::string pending;
  for (auto end = Clock::now() + std::chrono::seconds(5); Clock::now() < end;) {
    if (host_SocketWait(s, false, 200) <= 0) continue;
    char buffer[2048];
    long n = host_SocketRecv(s, buffer, sizeof buffer);
    if (n <= 0) break;
    pending.append(buffer, static_cast<size_t>(n));
    size_t eol;
    bool done = false;
    while ((eol = pending.find("\r\n")) != std::string::npos) {
      std::string line = pending.substr(0, eol);
      pending.erase(0, eol + 2);
      if (line.compare(0, 5, "PING ") == 0) netpeers::ScriptedServer::SendAll(s, "PONG " + line.substr(5) + "\r\n");
      if (!asked && line.find(" 001 ") != std::string::npos) {
        netpeers::ScriptedServer::SendAll(s, "NAMES " + channel + "\r\n");
        asked = true;
      }
      if (line.find(" 353 ") != std::string::npos) {
        size_t colon = line.find(" :");
        std::string list = colon == std::string::npos ? "" : line.substr(colon + 2);
        for (size_t at = 0; at < list.size();) {
          size_t space = list.find(' ', at);
          std::string name = list.substr(at, space == std::string::npos ? std::string::npos : space - at);
          if (!name.empty() && (name[0] == '@' || name[0] == '+')) name.erase(0, 1);
          if (!name.empty()) names.push_back(name);
          at = space == std::string::npos ? list.size() : space + 1;
        }
      }
      if (line.find(" 366 ") != std::string::npos) done = true;
    }
    if (done) break;
  }
  netpeers::ScriptedServer::SendAll(s, "QUIT\r\n");
  host_SocketClose(s);
  return names;
}

}  // namespace onlineproc
