// A lobby against a fresh local web service: a fake clock, no sleeping, a
// trace of every command the lobby sends, and helpers to act as the other
// players (their rows written directly).
#pragma once
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "../../net/web_service_fixture.h"
#include "game/game_state.h"
#include "game/netsync/net_service.h"
#include "menus/lobby/lobby_protocol.h"
#include "menus/lobby/lobby_state.h"
#include "menus/lobby/lobby_thread.h"
#include "platform/window/glfw_thread_list.h"

namespace lobbytest {

inline double g_Now = 1000.0;
inline double Clock() { return g_Now; }
inline void NoSleep(double) {}
inline double g_FrameTime = -1.0;
// A joining guest takes the host's time base: the frame clock setter moves
// the window layer's clock, so it moves this one too (a lobby thread started
// by the join would otherwise see the host's heartbeat as old as the gap).
inline void SetFrameTime(double t) {
  g_FrameTime = t;
  g_Now = t;
}
inline std::mutex g_TraceLock;
inline std::vector<std::string> g_Trace;
inline void Trace(const char* command) {
  std::lock_guard<std::mutex> lock(g_TraceLock);
  g_Trace.push_back(command);
}

const char* const kHostId = "LINUX0a:0b:0c:0d:0e:01";
const char* const kGuestId = "LINUX0a:0b:0c:0d:0e:02";

class LobbyTest : public WebServiceTest {
 protected:
  void SetUp() override {
    WebServiceTest::SetUp();
    glfw_StartThreadsAndTimer();  // the lobby thread is a window-layer thread
    doDivivivizSetRequestPorts(service.Port(), service.Port());
    vivar_NetSetServiceHost("127.0.0.1");
    g_NetEnabled = 1;
    lobby_SetClock(Clock);
    lobby_SetSleep(NoSleep);
    lobby_SetFrameTimeSetter(SetFrameTime);
    lobby_SetCommandTrace(Trace);
    lobby_ResetState();
    g_Now = 1000.0;
    g_FrameTime = -1.0;
    g_LocalSeat = 0;
    BeHost();
    ClearTrace();
  }
  void TearDown() override {
    lobby_StopThread();
    lobby_SetClock(nullptr);
    lobby_SetSleep(nullptr);
    lobby_SetFrameTimeSetter(nullptr);
    lobby_SetCommandTrace(nullptr);
    lobby_ResetState();
    g_NetEnabled = 0;
  }

  static void BeHost() {
    std::strcpy(g_LobbyPlayerId, kHostId);
    std::strcpy(g_LobbyNickname, "Anna");
  }
  static void BeGuest() {
    std::strcpy(g_LobbyPlayerId, kGuestId);
    std::strcpy(g_LobbyNickname, "Bruno");
  }
  static void ClearTrace() {
    std::lock_guard<std::mutex> lock(g_TraceLock);
    g_Trace.clear();
  }
  static std::vector<std::string> Sent() {
    std::lock_guard<std::mutex> lock(g_TraceLock);
    return g_Trace;
  }
  static bool WasSent(const std::string& command) {
    for (const std::string& c : Sent())
      if (c == command) return true;
    return false;
  }

  // A column of the host's row as the service holds it.
  std::string Column(const char* column, const char* host = kHostId) {
    std::string reply;
    Ask(F("doDivivivizGetEntrySQL(lobby,%s,where identifier0='%s')", column, host), &reply);
    return reply;
  }
  void SetColumn(const std::string& setPart, const char* host = kHostId) {
    Value(F("doDivivivizUpdateSingleEntrySQL(lobby,%s,identifier0='%s')", setPart.c_str(), host));
  }
  // The host's table, made as the lobby makes it.
  void CreateHostTable(int mode = 1) {
    BeHost();
    g_LobbyHostMode = mode;
    ASSERT_EQ(lobby_CreateTable(mode), 1);
  }
  static std::string Error() {
    char code[LobbyErrorSize];
    lobby_GetErrorCode(code, sizeof code);
    return code;
  }
};

}  // namespace lobbytest
