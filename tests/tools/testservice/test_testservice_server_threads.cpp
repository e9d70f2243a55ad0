// The service's server in-process: its watching thread, its workers and the
// clients all at once, then a stop from another thread. Run under
// ThreadSanitizer, this checks the hand-over of commands and replies.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "net/web_request.h"
#include "platform/posix/host_socket.h"
#include "service_server.h"
#include "service_store.h"

namespace {
TEST(ServiceServerThreads, ClientsIdlePeersAndAStopFromAnotherThread) {
  ServiceStore store;
  std::string error;
  ASSERT_TRUE(store.Open(":memory:", &error)) << error;
  ServiceServer server(&store);
  ASSERT_TRUE(server.Listen("127.0.0.1", 0, &error)) << error;
  std::thread run([&] { server.Run(4); });

  // A few connections that never finish their command.
  std::vector<host_Socket> idle;
  for (int i = 0; i < 8; ++i) {
    host_Socket s = host_SocketCreateTcp4();
    ASSERT_EQ(host_SocketConnect4(s, 0x7F000001, server.Port()), 0);
    host_SocketSend(s, "pi", 2);
    idle.push_back(s);
  }
  std::atomic<int> wrong{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < 8; ++c)
    clients.emplace_back([&, c] {
      std::vector<char> reply(WEB_REPLY_SIZE);
      const std::string id = "C" + std::to_string(c);
      for (int i = 0; i < 20; ++i) {
        const std::string value = std::to_string(c * 100 + i);
        const std::string insert = "doDivivivizSqlQuery(INSERT INTO players3 VALUES('" + id + value +
                                   "','n','1','1','1','1','" + value + "','0','0','d','ip','ld','0','0','m','0','0','0'))";
        const std::string read = "doDivivivizGetEntrySQL(players3,score,where id='" + id + value + "')";
        if (doDivivivizSendRequest("127.0.0.1", insert.c_str(), reply.data(), server.Port()) != WEB_OK ||
            doDivivivizSendRequest("127.0.0.1", read.c_str(), reply.data(), server.Port()) != WEB_OK ||
            std::string(reply.data()) != value)
          ++wrong;
      }
    });
  for (std::thread& t : clients) t.join();
  EXPECT_EQ(wrong.load(), 0);

  // Stopped while connections are still open: Run ends and closes them.
  server.Stop();
  run.join();
  for (host_Socket s : idle) {
    char c;
    EXPECT_EQ(host_SocketWait(s, false, 2000), 1);
    EXPECT_EQ(host_SocketRecv(s, &c, 1), 0) << "closed by the service";
    host_SocketClose(s);
  }
}
}  // namespace
