// The local web service (tools/testservice, beside this program's build
// tree) for the benchmarks that talk to it: started on a free loopback port
// with an in-memory database, and waited for until it answers "ping".
#pragma once
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "net/web_request.h"
#include "platform/posix/host_child_process.h"
#include "platform/posix/host_socket.h"

inline std::string benchServiceBinary() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  self[n] = 0;
  std::string path(self);
  return path.substr(0, path.rfind('/')) + "/../tools/testservice/vivar_testservice";
}

// The service's child id, its port in *port; 0 when it did not start or
// answer within 5 s (the child, if any, stopped then).
inline int benchStartService(int* port) {
  host_Socket s = host_SocketCreateTcp4();
  host_SocketBind4(s, 0x7F000001, 0);
  *port = host_SocketLocalPort(s);
  host_SocketClose(s);
  std::string binary = benchServiceBinary();
  std::string portText = std::to_string(*port);
  const char* argv[] = {binary.c_str(), "--port", portText.c_str(), "--db", ":memory:", nullptr};
  int child = host_ChildStart(argv, "/dev/null");
  char reply[64];
  bool up = false;
  for (int i = 0; i < 250 && child > 0 && !up; ++i) {
    up = doDivivivizSendRequest("127.0.0.1", "ping", reply, *port) == WEB_OK;
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!up) {
    if (child > 0) host_ChildStop(child, 3000);
    return 0;
  }
  return child;
}
