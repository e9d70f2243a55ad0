// The program's end while the login runs: the engine's shutdown asks its
// threads to stop, and the login worker leaves after the request in
// flight, sending nothing more and leaving no result to take over.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "menus/connect/connect_login.h"
#include "menus/connect/menu_request.h"
#include "menus/workers/worker_copy.h"
#include "net/web_request.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_thread_list.h"

namespace {
std::mutex g_Lock;
std::vector<std::string> g_Sent;

// Answers every command; "ping" only once the worker is asked to stop, so
// the stop comes while a request is in flight.
int HoldPing(const char*, const char* command, char* reply, int, size_t size) {
  {
    std::lock_guard<std::mutex> hold(g_Lock);
    g_Sent.push_back(command);
  }
  if (std::string(command) == "ping")
    while (!glfw_StopRequested()) glfwSleep(0.001);
  if (reply && size) reply[0] = 0;
  return WEB_OK;
}
}  // namespace

TEST(LoginStop, TheEnginesShutdownEndsTheLoginBetweenTwoRequests) {
  glfw_StartThreadsAndTimer();
  menus_SetSender(&HoldPing);
  MenuLoginInput in{};
  std::snprintf(in.host, sizeof in.host, "127.0.0.1");
  std::snprintf(in.playerId, sizeof in.playerId, "LINstop");
  std::snprintf(in.nickname, sizeof in.nickname, "ZOE___________");
  ASSERT_TRUE(menus_ConnectStart(in));
  for (bool asked = false; !asked; glfwSleep(0.001)) {
    std::lock_guard<std::mutex> hold(g_Lock);
    asked = !g_Sent.empty();
  }
  EXPECT_EQ(glfw_StopAllThreads(10.0), 0) << "the login did not stop";
  EXPECT_EQ(menus_WorkersRunning(), 0);
  {
    std::lock_guard<std::mutex> hold(g_Lock);
    EXPECT_EQ(g_Sent, std::vector<std::string>{"ping"});
  }
  MenuLoginResult result{};
  EXPECT_FALSE(menus_ConnectTakeOver(&result));
  EXPECT_FALSE(menus_ConnectPending());
  menus_SetSender(nullptr);
}
