#include "service_server.h"

#include <chrono>
#include <cstdio>

ServiceServer::~ServiceServer() { Stop(); }

bool ServiceServer::Listen(const char* address, int port, std::string* error) {
  uint32_t ip = 0;
  if (host_ResolveIPv4(address, &ip, 1) < 1) {
    *error = std::string("cannot resolve ") + address;
    return false;
  }
  m_Listen = host_SocketCreateTcp4();
  if (m_Listen == host_NoSocket) {
    *error = "cannot create a socket";
    return false;
  }
  host_SocketSetReuseAddress(m_Listen);
  if (host_SocketBind4(m_Listen, ip, port) != 0 || host_SocketListen(m_Listen, 1024) != 0) {
    *error = "cannot listen on " + std::string(address) + ":" + std::to_string(port);
    host_SocketClose(m_Listen);
    m_Listen = host_NoSocket;
    return false;
  }
  m_Port = host_SocketLocalPort(m_Listen);
  return true;
}

void ServiceServer::Run(int workers) {
  if (workers < 1) workers = 1;
  for (int i = 0; i < workers; ++i) m_Workers.emplace_back([this] { Worker(); });
  while (!m_Stopping) {
    host_Socket peer = host_SocketAccept(m_Listen, nullptr, nullptr);
    if (peer == host_NoSocket) {
      if (m_Stopping) break;
      // Out of descriptors or a peer gone before the accept: try again shortly.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    std::lock_guard<std::mutex> guard(m_QueueLock);
    m_Queue.push_back(peer);
    m_QueueReady.notify_one();
  }
}

void ServiceServer::Stop() {
  m_Stopping = true;
  if (m_Listen != host_NoSocket) {
    host_SocketClose(m_Listen);
    m_Listen = host_NoSocket;
  }
  m_QueueReady.notify_all();
  for (std::thread& t : m_Workers)
    if (t.joinable()) t.join();
  m_Workers.clear();
  for (host_Socket s : m_Queue) host_SocketClose(s);
  m_Queue.clear();
}

void ServiceServer::Worker() {
  for (;;) {
    host_Socket s;
    {
      std::unique_lock<std::mutex> guard(m_QueueLock);
      m_QueueReady.wait(guard, [this] { return m_Stopping || !m_Queue.empty(); });
      if (m_Queue.empty()) return;
      s = m_Queue.front();
      m_Queue.pop_front();
    }
    Serve(s);
    host_SocketClose(s);
  }
}

void ServiceServer::Serve(host_Socket s) {
  const int64_t deadline = host_SocketClockMs() + ReadTimeoutMs;
  std::string command;
  char chunk[4096];
  bool complete = false;
  while (!complete) {
    int left = static_cast<int>(deadline - host_SocketClockMs());
    if (left <= 0 || host_SocketWait(s, false, left) <= 0) return;
    long n = host_SocketRecv(s, chunk, sizeof chunk);
    if (n <= 0) return;
    for (long i = 0; i < n; ++i) {
      if (chunk[i] == 0) {
        complete = true;
        break;
      }
      command.push_back(chunk[i]);
    }
    if (!complete && command.size() > MaxCommand) break;
  }
  std::string reply = complete ? m_Store->Answer(command) : "error: command too long";
  if (m_Verbose) {
    std::printf("%.200s -> %.200s\n", command.c_str(), reply.c_str());
    std::fflush(stdout);
  }
  const char* data = reply.c_str();
  size_t total = reply.size() + 1;
  size_t sent = 0;
  while (sent < total) {
    int left = static_cast<int>(deadline - host_SocketClockMs());
    if (left <= 0 || host_SocketWait(s, true, left) <= 0) return;
    long n = host_SocketSend(s, data + sent, total - sent);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}
