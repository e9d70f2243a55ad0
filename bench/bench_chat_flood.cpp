// The chat's share of a frame while a chat server floods it: the upkeep's
// poll (g_VivarChat.Update), which reads within its byte budget and keeps
// the newest lines, timed frame by frame against a loopback server that
// never stops sending. Beside it, the reference: the same link to a server
// that sends nothing after the login, so the ratio is what a flood adds to a
// frame. The display test of the chat screen checks the budget and the lines
// shown; the time a frame takes is this figure.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "bench_ratio.h"
#include "bench_smoke.h"
#include "core/params/param.h"
#include "game/chat/vivar_chat.h"
#include "game/context/vivar_context.h"
#include "game/project/service_config.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "tests/net/net_peers.h"

namespace {

using netpeers::ScriptedServer;

const char kFrom[] = ":Flood0042!f@h PRIVMSG #vivar :";
enum { kBurstLines = 64, kWarmFrames = 100000 };

// Sends all of bytes; false once the client has gone.
bool SendOrStop(host_Socket s, const std::string& bytes) {
  for (size_t at = 0; at < bytes.size();) {
    long n = host_SocketSend(s, bytes.data() + at, bytes.size() - at);
    if (n <= 0) return false;
    at += static_cast<size_t>(n);
  }
  return true;
}

// After the login lines: "line 0", "line 1"... without a pause, until the
// client closes.
void Flood(host_Socket s) {
  ScriptedServer::ReadLine(s);
  ScriptedServer::ReadLine(s);
  std::string burst;
  for (int n = 0;;) {
    burst.clear();
    for (int k = 0; k < kBurstLines; ++k, ++n) burst += kFrom + std::string("line ") + std::to_string(n) + "\r\n";
    if (!SendOrStop(s, burst)) return;
  }
}

// After the login lines, nothing until the client closes.
void Quiet(host_Socket s) {
  ScriptedServer::ReadLine(s);
  ScriptedServer::ReadLine(s);
  char buffer[256];
  while (host_SocketWait(s, false, 60000) > 0 && host_SocketRecv(s, buffer, sizeof buffer) > 0) {
  }
}

// The window layer (null back end) and the chat's lock, for the program's
// one frame thread.
struct Link {
  glfw_NullBackend host;
  Link() {
    core_ParamPoolInit(2000, 0);
    glfw_SetBackend(&host);
    glfwInit();
    vivar_ContextSetDefaults(&g_VivarContext, "LINflood");
    std::strcpy(g_VivarContext.nickname, "Alice_________");
    VivarChat::InitLock();
    vivar_ChatReset();
    vivar_SetServiceHost("127.0.0.1");
  }
  ~Link() {
    vivar_ChatReset();
    VivarChat::FreeLock();
    glfwTerminate();
    glfw_SetBackend(nullptr);
  }
};

// Frames of the chat's upkeep against a server running script; each
// iteration is one frame.
void ChatFrames(benchmark::State& state, void (*script)(host_Socket), bool flooded) {
  Link link;
  ScriptedServer server(script);
  g_ChatPort = server.Port();
  if (!g_VivarChat.Connect()) {
    state.SkipWithError("the chat did not connect");
    return;
  }
  // Frames until the server's lines come (the flood under way), or a few
  // for the quiet server.
  for (int i = 0; i < kWarmFrames && (i < 50 || (flooded && g_VivarChat.LastPoll().bytesRead == 0)); ++i) {
    g_VivarChat.Update();
    std::this_thread::yield();
  }
  if (flooded && g_VivarChat.LastPoll().bytesRead == 0) {
    state.SkipWithError("the flood never came");
    vivar_ChatReset();
    return;
  }
  size_t read = 0;
  for (auto _ : state) {
    g_VivarChat.Update();
    read += g_VivarChat.LastPoll().bytesRead;
  }
  state.counters["bytes_per_frame"] = benchmark::Counter(static_cast<double>(read) / state.iterations());
  // The server's send, blocked on a full socket, ends when the link goes.
  vivar_ChatReset();
}

void BM_ChatFrameFlooded(benchmark::State& state) { ChatFrames(state, Flood, true); }
void BM_ChatFrameQuiet(benchmark::State& state) { ChatFrames(state, Quiet, false); }

const int kFrames = bench_SmokeSize(3000, 20);

}  // namespace

BENCHMARK(BM_ChatFrameFlooded)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);
BENCHMARK(BM_ChatFrameQuiet)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

int main(int argc, char** argv) {
  // Run names carry their fixed iteration count.
  const std::string suffix = "/iterations:" + std::to_string(kFrames);
  const std::string flooded = "BM_ChatFrameFlooded" + suffix, quiet = "BM_ChatFrameQuiet" + suffix;
  return benchratio::Main(argc, argv, {{flooded.c_str(), quiet.c_str(), "a chat frame flooded / quiet"}});
}
