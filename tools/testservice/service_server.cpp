/*
 * Runs a poll loop that owns every connection, while worker threads pass complete commands to the
 * store. A connection goes from Reading to Working to Writing and is closed once its reply is
 * sent. Commands and replies cross between threads in two queues under m_QueueLock, tagged with
 * the connection's id, and a byte on the wake-up pair tells the loop that replies wait. Listen
 * must succeed before Run, which otherwise returns at once.
 */
#include "service_server.h"

#include <cstdio>

namespace {
const int kWouldBlock = 10035;  // host_SocketLastError's number for "nothing waiting"
}

ServiceServer::~ServiceServer() {
  Stop();
  CloseAll();
  for (host_Socket& s : m_Wake) {
    if (s != host_NoSocket) host_SocketClose(s);
    s = host_NoSocket;
  }
}

bool ServiceServer::Listen(const char* address, int port, std::string* error) {
  uint32_t ip = 0;
  if (host_ResolveIPv4(address, &ip, 1) < 1) {
    *error = std::string("cannot resolve ") + address;
    return false;
  }
  // Kept for the object's whole life: CloseAll leaves the pair open, and a second Listen uses it
  // again.
  if (m_Wake[0] == host_NoSocket && !host_SocketPair(m_Wake)) {
    *error = "cannot create the wake-up pair";
    return false;
  }
  // Both ends must not block: Run drains one until it is empty, and a worker writing to a full
  // pair would otherwise hang.
  host_SocketSetBlocking(m_Wake[0], false);
  host_SocketSetBlocking(m_Wake[1], false);
  m_Listen = host_SocketCreateTcp4();
  if (m_Listen == host_NoSocket) {
    *error = "cannot create a socket";
    return false;
  }
  host_SocketSetReuseAddress(m_Listen);
  if (host_SocketBind4(m_Listen, ip, port) != 0 || host_SocketListen(m_Listen, 1024) != 0 ||
      host_SocketSetBlocking(m_Listen, false) != 0) {
    *error = "cannot listen on " + std::string(address) + ":" + std::to_string(port);
    host_SocketClose(m_Listen);
    m_Listen = host_NoSocket;
    return false;
  }
  m_Port = host_SocketLocalPort(m_Listen);
  return true;
}

void ServiceServer::Run(int workers) {
  if (m_Listen == host_NoSocket) return;
  if (workers < 1) workers = 1;
  {
    // Set before the first worker starts, since a reply that finds no server here is dropped.
    std::lock_guard<std::mutex> guard(m_Post->lock);
    m_Post->server = this;
  }
  for (int i = 0; i < workers; ++i) m_Workers.emplace_back([this] { Worker(); });
  std::vector<host_PollEntry> entries;
  std::vector<uint64_t> ids;
  while (!m_Stopping) {
    int64_t now = host_SocketClockMs();
    // What to wait for, and until when: the nearest deadline.
    entries.clear();
    ids.clear();
    int64_t next = now + 1000;
    const bool accepting = now >= m_AcceptPausedUntil && m_Connections.size() < MaxConnections;
    // The first two places are fixed, so connection i of ids sits at entries[i + 2]. While
    // accepting is paused the listen place is kept with no socket in it, so the numbering holds.
    entries.push_back({m_Wake[0], HOST_POLL_READ, 0});
    entries.push_back({accepting ? m_Listen : host_NoSocket, HOST_POLL_READ, 0});
    if (!accepting && m_AcceptPausedUntil > now && m_AcceptPausedUntil < next) next = m_AcceptPausedUntil;
    for (auto& [id, c] : m_Connections) {
      if (c.phase == Connection::Working) continue;
      entries.push_back({c.socket, c.phase == Connection::Reading ? HOST_POLL_READ : HOST_POLL_WRITE, 0});
      ids.push_back(id);
      if (c.deadline < next) next = c.deadline;
    }
    // A deadline 300 ms ahead waits 300, one already past waits 0, and with none near the wait is
    // 1000.
    int wait = static_cast<int>(next > now ? next - now : 0);
    if (host_SocketPoll(entries.data(), static_cast<int>(entries.size()), wait) < 0) break;
    now = host_SocketClockMs();
    if (entries[0].ready) {
      char drain[256];
      // Drained before the replies are taken: one posted after that leaves its byte in the pair
      // and wakes the next poll.
      while (host_SocketRecv(m_Wake[0], drain, sizeof drain) > 0) {
      }
      TakeReplies(now);
    }
    if (entries[1].ready) Accept(now);
    for (size_t i = 0; i < ids.size(); ++i) {
      auto it = m_Connections.find(ids[i]);
      if (it == m_Connections.end()) continue;
      Connection& c = it->second;
      const int ready = entries[i + 2].ready;
      bool keep = true;
      if (ready && c.phase == Connection::Reading)
        ReadFrom(ids[i], c, now);
      else if (ready && c.phase == Connection::Writing)
        keep = WriteTo(c);
      // Too slow to send its command or to take its reply: let it go.
      if (keep && c.phase != Connection::Working && now >= c.deadline) keep = false;
      if (!keep) {
        host_SocketClose(c.socket);
        m_Connections.erase(it);
      }
    }
  }
  {
    // Stop sets the flag without this lock, so a worker that had just tested it could sleep
    // through the notice. Setting it again under the lock, then notifying, reaches that worker
    // too.
    std::lock_guard<std::mutex> guard(m_QueueLock);
    m_Stopping = true;
  }
  m_QueueReady.notify_all();
  for (std::thread& t : m_Workers)
    if (t.joinable()) t.join();
  m_Workers.clear();
  {
    // Taking this lock waits for a reply being posted from the store's thread; after it no
    // callback touches this object.
    std::lock_guard<std::mutex> guard(m_Post->lock);
    m_Post->server = nullptr;
  }
  CloseAll();
}

void ServiceServer::Accept(int64_t now) {
  // Take what is waiting, a bounded number per round so that the
  // connections already in hand keep moving.
  for (int n = 0; n < 64 && m_Connections.size() < MaxConnections; ++n) {
    host_Socket peer = host_SocketAccept(m_Listen, nullptr, nullptr);
    if (peer == host_NoSocket) {
      // Nothing more waiting, or out of descriptors: then listen again shortly.
      if (host_SocketLastError() != kWouldBlock) m_AcceptPausedUntil = now + 50;
      return;
    }
    host_SocketSetBlocking(peer, false);
    // Ids only count up, so a late reply cannot reach a newer connection.
    Connection& c = m_Connections[m_NextId++];
    c.socket = peer;
    c.deadline = now + ReadTimeoutMs;
  }
}

void ServiceServer::ReadFrom(uint64_t id, Connection& c, int64_t now) {
  char chunk[4096];
  long n = host_SocketRecv(c.socket, chunk, sizeof chunk);
  if (n <= 0) {
    c.deadline = now;  // gone, or failed: closed by the caller
    return;
  }
  for (long i = 0; i < n; ++i) {
    if (chunk[i] != 0) {
      c.command.push_back(chunk[i]);
      continue;
    }
    // The first zero ends the command; bytes after it in the chunk are dropped.
    c.phase = Connection::Working;
    {
      std::lock_guard<std::mutex> guard(m_QueueLock);
      m_Commands.push_back({id, std::move(c.command)});
    }
    m_QueueReady.notify_one();
    c.command.clear();
    return;
  }
  if (c.command.size() > MaxCommand) StartReply(c, "error: command too long", now);
}

void ServiceServer::StartReply(Connection& c, std::string reply, int64_t now) {
  c.reply = std::move(reply);
  c.reply.push_back('\0');
  c.sent = 0;
  c.command.clear();
  c.phase = Connection::Writing;
  c.deadline = now + ReadTimeoutMs;
}

// A partial send keeps the connection: of 10000 bytes with 4000 taken, the next call starts at
// 4000. The deadline is not moved, so the whole reply must go within one ReadTimeoutMs.
bool ServiceServer::WriteTo(Connection& c) {
  long n = host_SocketSend(c.socket, c.reply.data() + c.sent, c.reply.size() - c.sent);
  if (n <= 0) return false;
  c.sent += static_cast<size_t>(n);
  return c.sent < c.reply.size();
}

void ServiceServer::TakeReplies(int64_t now) {
  std::deque<Job> done;
  {
    std::lock_guard<std::mutex> guard(m_QueueLock);
    // Swapped out so that workers wait only for the swap; a reply whose connection is gone is
    // skipped.
    done.swap(m_Replies);
  }
  for (Job& job : done) {
    auto it = m_Connections.find(job.id);
    if (it != m_Connections.end()) StartReply(it->second, std::move(job.text), now);
  }
}

void ServiceServer::Worker() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> guard(m_QueueLock);
      m_QueueReady.wait(guard, [this] { return m_Stopping || !m_Commands.empty(); });
      if (m_Stopping) return;
      job = std::move(m_Commands.front());
      m_Commands.pop_front();
    }
    // The callback owns a share of the post, not of the server, so it may run after the server is
    // gone. It holds post->lock while PostReply takes m_QueueLock; never take the two in the other
    // order.
    std::shared_ptr<ReplyPost> post = m_Post;
    const uint64_t id = job.id;
    const std::string& command = job.text;
    m_Store->AnswerLater(command, [post, id, command](const std::string& reply) {
      std::lock_guard<std::mutex> guard(post->lock);
      if (post->server) post->server->PostReply(id, command, reply);
    });
  }
}

void ServiceServer::PostReply(uint64_t id, const std::string& command, const std::string& reply) {
  if (m_Verbose) {
    std::printf("%.200s -> %.200s\n", command.c_str(), reply.c_str());
    std::fflush(stdout);
  }
  {
    std::lock_guard<std::mutex> guard(m_QueueLock);
    m_Replies.push_back({id, reply});
  }
  // Only after the reply is queued, or the loop could wake, find nothing and sleep on.
  Wake();
}

void ServiceServer::Wake() {
  const char one = 1;
  host_SocketSend(m_Wake[1], &one, 1);  // a full pair already means "wake up"
}

void ServiceServer::Stop() {
  m_Stopping = true;
  if (m_Wake[1] != host_NoSocket) Wake();
  m_QueueReady.notify_all();
}

// Takes no lock, so it may run only when no worker or late reply can reach the queues.
void ServiceServer::CloseAll() {
  for (auto& [id, c] : m_Connections) host_SocketClose(c.socket);
  m_Connections.clear();
  m_Commands.clear();
  m_Replies.clear();
  if (m_Listen != host_NoSocket) host_SocketClose(m_Listen);
  m_Listen = host_NoSocket;
}
