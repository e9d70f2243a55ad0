// The service's listening loop: one command per connection, read up to its
// terminating zero, answered by the store with a zero-terminated reply.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/host_socket.h"
#include "service_store.h"

class ServiceServer {
 public:
  enum { MaxCommand = 65536, ReadTimeoutMs = 10000 };

  explicit ServiceServer(ServiceStore* store) : m_Store(store) {}
  ~ServiceServer();

  // Binds and listens; port 0 takes a free port (see Port()).
  bool Listen(const char* address, int port, std::string* error);
  int Port() const { return m_Port; }
  void SetVerbose(bool on) { m_Verbose = on; }
  // Accepts connections until Stop(); the commands run on the workers.
  void Run(int workers);
  void Stop();

 private:
  void Worker();
  void Serve(host_Socket s);

  ServiceStore* m_Store;
  host_Socket m_Listen = host_NoSocket;
  int m_Port = 0;
  bool m_Verbose = false;
  std::atomic<bool> m_Stopping{false};
  std::mutex m_QueueLock;
  std::condition_variable m_QueueReady;
  std::deque<host_Socket> m_Queue;
  std::vector<std::thread> m_Workers;
};
