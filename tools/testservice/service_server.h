// The service's listening loop: one command per connection, read up to its
// terminating zero, answered by the store with a zero-terminated reply.
//
// One thread watches every connection at once (accepting, reading, writing,
// all without blocking); only a complete command goes to a worker, which
// asks the store and hands the reply back. An idle or slow client therefore
// holds nothing but its own connection: it never takes a worker, and it is
// closed when it has not finished within ReadTimeoutMs. A reorder is handed
// to the store's reorder thread and answered when it is done: the worker goes
// back to the other commands at once.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/host_socket.h"
#include "service_store.h"

class ServiceServer {
 public:
  enum {
    MaxCommand = 65536,
    ReadTimeoutMs = 10000,   // a connection's time to send its command, and to take its reply
    MaxConnections = 4096,   // beyond this, new connections wait in the listen queue
  };

  explicit ServiceServer(ServiceStore* store) : m_Store(store) {}
  ~ServiceServer();

  // Binds and listens; port 0 takes a free port (see Port()).
  bool Listen(const char* address, int port, std::string* error);
  int Port() const { return m_Port; }
  void SetVerbose(bool on) { m_Verbose = on; }
  // Serves connections until Stop(); the commands run on the workers. Every
  // connection is closed and every worker ended before it returns.
  void Run(int workers);
  // Ends Run (from any thread; Run's thread then tidies up).
  void Stop();

 private:
  struct Connection {
    host_Socket socket = host_NoSocket;
    enum { Reading, Working, Writing } phase = Reading;
    std::string command;   // Reading: the bytes so far
    std::string reply;     // Writing: the reply and its terminating zero
    size_t sent = 0;
    int64_t deadline = 0;  // Reading and Writing; a command being answered has none
  };
  struct Job {
    uint64_t id;
    std::string text;  // the command, then its reply
  };

  void Worker();
  void Accept(int64_t now);
  void ReadFrom(uint64_t id, Connection& c, int64_t now);
  // Returns false once the connection is done with (sent whole, or failed).
  bool WriteTo(Connection& c);
  void StartReply(Connection& c, std::string reply, int64_t now);
  void TakeReplies(int64_t now);
  // A reply for connection id, from a worker or the store's reorder thread.
  void PostReply(uint64_t id, const std::string& command, const std::string& reply);
  void Wake();
  void CloseAll();

  ServiceStore* m_Store;
  host_Socket m_Listen = host_NoSocket;
  host_Socket m_Wake[2] = {host_NoSocket, host_NoSocket};  // workers and Stop write to [1]
  int m_Port = 0;
  bool m_Verbose = false;
  std::atomic<bool> m_Stopping{false};

  // Run's thread only.
  std::map<uint64_t, Connection> m_Connections;
  uint64_t m_NextId = 1;
  int64_t m_AcceptPausedUntil = 0;

  // Shared with the workers.
  std::mutex m_QueueLock;
  std::condition_variable m_QueueReady;
  std::deque<Job> m_Commands;
  std::deque<Job> m_Replies;
  std::vector<std::thread> m_Workers;

  // Where late replies go: Run's end closes it, so a reorder answered after
  // the server stopped (or went) finds nobody and is dropped.
  struct ReplyPost {
    std::mutex lock;
    ServiceServer* server = nullptr;
  };
  std::shared_ptr<ReplyPost> m_Post = std::make_shared<ReplyPost>();
};
