// Two programs play one online table. The test starts the local web service
// and ngircd, two X servers of its own (display numbers chosen by the
// servers) and two game processes, each with its own identity (adapter
// address) and its own program folder (its save store). Each game process
// is this test binary run again as "OnlineProgram.Plays": the program's
// start-up and frames run in it and it drives its own window by XTest:
// a nickname typed, then the host creates "M4" and the guest joins it from
// the lobby's list; the host adds robots to the two free seats, both tick
// ready, the host starts; the deal is played by clicks (the driver learns
// the phase and its hand from the deal's test-only trace), the host taking
// a Garde sans at its first chance and the guest passing. At its first play
// of each deal each program's hand must be drawn at rest, every card inside
// the window (the guest's pass pushed its strip, and the host's robots
// ended the bidding straight into the play). After every
// trick each program reports a hash of its record; the two lists must be
// equal. Screenshots of both windows in the lobby, in play and at the
// result are left in the test's folder (online_host_*.png,
// online_guest_*.png; machines_*.png for the suite below). Both programs
// report the result they show and any record that goes back in a deal.
//
// The first deal is played by default; VIVAR_ONLINE_WHOLE_GAME=1 plays the
// whole four-deal game and reports its duration.
//
// OnlineGameMachines plays the same deal with each program on a machine of
// its own (a network namespace) against the service and chat server of a
// third, chosen through the program's "--server" option.
#include "online_driver.h"
// (online_driver.h brings gtest before Xlib.)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sched.h>

#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "app/framework.h"
#include "game/context/vivar_context.h"
#include "game/netsync/net_game_sync.h"
#include "game/netsync/net_service.h"
#include "game/project/item_access.h"
#include "menus/connect/service_date.h"
#include "menus/lobby/lobby_state.h"
#include "menus/lobby/menu_lobby.h"
#include "tests/app/online_processes.h"
#include "tests/net/net_peers.h"

namespace {
namespace fs = std::filesystem;
using online::Driver;
using online::g_Seen;

const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}
bool WholeGame() { return std::string(Env("VIVAR_ONLINE_WHOLE_GAME")) == "1"; }

// ---------------------------------------------------------------------------
// The game process (run by the test below with VIVAR_ONLINE_ROLE set).

void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Report(const char* format, ...) {
  va_list args;
  va_start(args, format);
  static const auto begin = std::chrono::steady_clock::now();
  std::printf("\n@@ [%.1f] ", std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
  std::vprintf(format, args);
  std::printf("\n");
  std::fflush(stdout);
  va_end(args);
}

// One hash a trick: the first frame that sees a new count of collected
// cards hashes what the collection settled (the settled part of the record,
// the same whenever the other program looks), keyed by that count; and the
// whole record at the deal's result.
int g_LastPileCards = -1;
uint32_t g_LastDeals = 0;
bool g_ResultReported = false;
// Within a deal the collected cards only grow and the result, once
// reached, stays: a record going back is reported.
uint32_t g_LastPhase = 0;
int g_LastCollected = 0;
void OnRecord() {
  const VivarGameRecord& g = g_VivarGame;
  int collected = 0;
  for (int s = 0; s < 4; ++s) collected += g.pileCounts[s];
  if (g.dealsPlayed == g_LastDeals &&
      (collected < g_LastCollected || (g_LastPhase >= VivarPhaseResult && g.phase < VivarPhaseResult)))
    Report("regress deal %u phase %u to %u, cards %d to %d, player %u", g.dealsPlayed, g_LastPhase, g.phase,
           g_LastCollected, collected, g.currentPlayer);
  g_LastPhase = g.phase;
  g_LastCollected = collected;
  if (g.dealsPlayed != g_LastDeals) {
    g_LastDeals = g.dealsPlayed;
    g_LastPileCards = -1;
    g_ResultReported = false;
  }
  if (g.phase == VivarPhaseResult && !g_ResultReported) {
    g_ResultReported = true;
    Report("trick %u result %016llx", g.dealsPlayed, static_cast<unsigned long long>(online::RecordHash(g)));
    return;
  }
  if (g.phase >= VivarPhaseResult) return;
  int cards = 0;
  for (int s = 0; s < 4; ++s) cards += g.pileCounts[s];
  if (cards == g_LastPileCards || cards == 0) return;
  g_LastPileCards = cards;
  Report("trick %u %d %016llx", g.dealsPlayed, cards, static_cast<unsigned long long>(online::SettledHash(g)));
}

// After its part, a program goes on (heartbeats, the other's last moves)
// until the test says stop on its standard input, or 5 minutes.
void Linger(Driver& d) {
  double end = glfwGetTime() + 300.0;
  for (double last = glfwGetTime();;) {
    pollfd p = {0, POLLIN, 0};
    if (poll(&p, 1, 0) > 0) return;
    double now = glfwGetTime();
    if (now < last) end -= last - now;
    last = now;
    if (now > end) return;
    d.Frames(1);
  }
}

// Pixels of a box of the virtual screen (3072 x 4096 over the window) that
// pass a test.
template <class Pass>
int PixelsIn(float x0, float y0, float x1, float y1, Pass pass) {
  vrDisplayMode mode;
  vadurov_GetDisplayMode(&mode);
  const float w = static_cast<float>(mode.width), h = static_cast<float>(mode.height);
  int n = 0;
  for (int y = static_cast<int>(y0 * h / 4096.0f); y < static_cast<int>(y1 * h / 4096.0f); ++y)
    for (int x = static_cast<int>(x0 * w / 3072.0f); x < static_cast<int>(x1 * w / 3072.0f); ++x)
      n += pass(vrReadPixel(x, static_cast<int>(mode.height) - 1 - y)) ? 1 : 0;
  return n;
}
bool Blue(const vrPixel& p) { return p.b > p.r + 40; }
// The typing field's dark slate (grey, a little blue; the wood and shadows
// on it are brown, the buttons' edges deep blue).
bool Field(const vrPixel& p) { return p.r < 90 && p.g < 90 && p.b >= p.r + 5 && p.b <= p.r + 24; }
bool FieldOrLight(const vrPixel& p) { return Field(p) || (p.r > 200 && p.g > 200 && p.b > 200); }

class OnlineProgram : public testing::Test {
 protected:
  std::string Shot(const char* what) {
    return Driver::Shot(std::string(Env("VIVAR_ONLINE_SHOTS")) + "_" + Env("VIVAR_ONLINE_ROLE") + "_" + what +
                        ".png");
  }
  Driver d;
};

TEST_F(OnlineProgram, Plays) {
  const std::string role = Env("VIVAR_ONLINE_ROLE");
  if (role.empty()) GTEST_SKIP() << "run by the OnlineGame tests";
  const bool host = role == "host", solo = role == "solo";
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  // Another machine's service: chosen as a player does, by the program's option.
  if (*Env("VIVAR_ONLINE_SERVER")) {
    std::string option = "--server", host = Env("VIVAR_ONLINE_SERVER");
    char* args[] = {self, &option[0], &host[0], nullptr};
    ASSERT_EQ(vrTakeProgramOptions(3, args), 1);
    ASSERT_STREQ(vivar_NetServiceHost(), host.c_str());
  }
  ASSERT_TRUE(d.Start(self)) << "no display or no start";

  // A new player: the nickname screen after the login.
  ASSERT_TRUE(d.WaitFor([] { return Driver::Shown("MenuPseudo"); }, 120)) << Driver::ShownName();
  d.Frames(10);
  const std::vector<const char*> name =
      host ? std::vector<const char*>{"a", "n", "n", "a"} : std::vector<const char*>{"b", "r", "u", "n", "o"};
  for (const char* k : name) d.Key(k);
  d.Key("Return");
  ASSERT_TRUE(d.WaitFor([] { return Driver::Shown("MenuPrincipal"); }, 60)) << Driver::ShownName();
  Report("main %s %s", g_VivarContext.playerId, g_VivarContext.nickname);
  d.Frames(10);

  if (host) {
    d.Click(1536.0f, 1848.0f);  // "Create" (the day's support click is counted: straight on)
    ASSERT_TRUE(d.WaitFor([] { return Driver::Shown("MenuCreation"); }, 30)) << Driver::ShownName();
    d.Frames(5);
    d.Click(1536.0f, 548.0f);  // the top length: four deals
  } else {
    d.Click(1536.0f, 1248.0f);  // "Joindre"
  }
  ASSERT_TRUE(d.WaitFor([] { return Driver::Shown("MenuLobby"); }, 30)) << Driver::ShownName();
  auto* lobby = dynamic_cast<MenuLobby*>(Driver::Current());
  ASSERT_NE(lobby, nullptr);
  const int kind = lobby_TickKind(g_VivarContext.playerId);
  ASSERT_GE(kind, 0);

  if (host) {
    Report("lobby host %d", g_LobbyHostMode.load());
    ASSERT_TRUE(d.WaitFor([] { return g_LobbySeatedCount >= 2; }, 180)) << "no guest came";
    for (int seat = 2; seat <= 3; ++seat) {
      zov_cTask* add = lobby->add[seat - 1];
      ASSERT_TRUE(d.WaitFor([&] { return Driver::Active(add); }, 30))
          << seat << " " << Shot("failed") << " state " << g_LobbyState.load() << " seated "
          << g_LobbySeatedCount.load() << " " << Driver::ShownName();
      d.ClickItem(add);
      ASSERT_TRUE(d.WaitFor([&] { return g_LobbySeatedCount >= seat + 1; }, 60)) << seat;
    }
    zov_cTask* tick = lobby->ticks[kind][0];
    ASSERT_TRUE(d.WaitFor([&] { return Driver::Active(tick); }, 30));
    d.ClickItem(tick);
    ASSERT_TRUE(d.WaitFor([&] { return Driver::Active(lobby->startButton); }, 120)) << "never all ready";
    d.Frames(10);
    EXPECT_EQ("", Shot("lobby"));
    d.ClickItem(lobby->startButton);
  } else if (solo) {
    // The first button of the list: the game against the robots.
    ASSERT_TRUE(d.WaitFor([&] { return Driver::Active(lobby->tableButtons[0]); }, 60));
    d.Frames(5);
    EXPECT_EQ("", Shot("list"));
    d.ClickItem(lobby->tableButtons[0]);
  } else {
    ASSERT_TRUE(d.WaitFor([&] { return lobby->tableButtons[1] != nullptr && Driver::Active(lobby->tableButtons[1]); },
                          120))
        << "the host's table never listed";
    d.Frames(5);
    EXPECT_EQ("", Shot("list"));
    // The host's table's button (its bottom edge at 2096) and the chat's
    // typing field under it (from 2110) stand apart: the button's blue
    // above, nothing of the field between them, the field below.
    EXPECT_GT(PixelsIn(1700, 2040, 1900, 2080, Blue), 450);
    EXPECT_EQ(PixelsIn(1436, 2092, 1636, 2106, FieldOrLight), 0);
    EXPECT_GT(PixelsIn(1436, 2130, 1636, 2190, Field), 600);
    d.ClickItem(lobby->tableButtons[1]);
    ASSERT_TRUE(d.WaitFor([] { return g_LobbyState.load() >= LobbySeated; }, 30)) << g_LobbyState.load();
    Report("seated %d", g_LocalSeat);
    zov_cTask* tick = lobby->ticks[kind][g_LocalSeat & 3];
    ASSERT_TRUE(d.WaitFor([&] { return Driver::Active(tick); }, 30));
    d.ClickItem(tick);
    // Seated and ready at a full table; the host may start before this
    // screen's next tick sees it.
    ASSERT_TRUE(d.WaitFor(
        [] { return g_LobbySeatedCount >= 4 || (Driver::Current() != nullptr && !Driver::Shown("MenuLobby")); }, 180))
        << g_LobbySeatedCount.load() << " " << g_LobbyState.load();
    if (Driver::Shown("MenuLobby")) {
      d.Frames(10);
      EXPECT_EQ("", Shot("lobby"));
    }
  }
  g_VivarDealTrace = online::Trace;
  online::g_OnRecord = OnRecord;
  ASSERT_TRUE(d.WaitFor([] { return Driver::Shown("MenuGame"); }, 60))
      << Driver::ShownName() << " state " << g_LobbyState.load() << " start answer " << int(g_LobbyPlaying.load())
      << " seated " << g_LobbySeatedCount.load() << " ready " << g_LobbyOwnReady.load() << " error "
      << g_LobbyErrorCode;
  Report("game seat %d session %s", g_LocalSeat, g_SessionText);

  const uint32_t deals = WholeGame() ? 4u : 1u;
  bool takeOnce = host, shotPlay = false, shotResult = false;
  int clicks = 0, cards = 0;
  int32_t handSeenDeal = -1;
  double start = glfwGetTime();
  // The game ends with a switch away; the first deal's end is the next
  // deal's bidding.
  for (double last = glfwGetTime();;) {
    if (g_ScreenSwitchRequested || !Driver::Shown("MenuGame")) break;
    if (g_Seen.dealsPlayed >= deals && g_Seen.phase <= VivarPhaseDiscard) break;
    ASSERT_FALSE(g_PingFailed.load()) << "the network game failed: unreadable " << int(g_RecordUnreadable)
                                      << " idle " << int(g_LocalPlayerIdle) << " silent " << int(g_SeatSilent)
                                      << " net " << g_NetEnabled.load();
    double now = glfwGetTime();
    ASSERT_LT(now - last, 300.0) << "no move for 5 minutes, phase " << g_Seen.phase << " player "
                                 << g_Seen.currentPlayer;
    doDivivivizFrame();
    if (static_cast<int32_t>(g_Seen.currentPlayer) != g_LocalSeat) continue;
    last = now;
    // The first play of each deal: the hand where a person can play from
    // (on the guest, the host's robots ended the bidding after its pass).
    if (g_Seen.phase == VivarPhasePlay && handSeenDeal != static_cast<int32_t>(g_Seen.dealsPlayed)) {
      handSeenDeal = static_cast<int32_t>(g_Seen.dealsPlayed);
      const std::string wrong = d.HandSeenAtRest();
      ASSERT_EQ("", wrong) << "deal " << handSeenDeal << " " << Shot("hand");
      Report("hand seen deal %d", handSeenDeal);
    }
    if (g_Seen.phase == VivarPhasePlay && !shotPlay && cards >= 2) {
      EXPECT_EQ("", Shot("play"));
      shotPlay = true;
    }
    if (g_Seen.phase >= VivarPhaseResult && g_Seen.phase <= VivarPhaseResultLast && g_Seen.shown[VivarButtonOk] &&
        !shotResult) {
      d.Frames(10);
      EXPECT_EQ("", Shot("result"));
      Report("shown result %u taker %u points %u oudlers %u scores %d %d %d %d", g_VivarGame.dealsPlayed,
             g_VivarGame.taker, g_VivarGame.takerPoints, g_VivarGame.takerOudlers, g_VivarGame.scores[0],
             g_VivarGame.scores[1], g_VivarGame.scores[2], g_VivarGame.scores[3]);
      shotResult = true;
    }
    clicks += d.Move(&takeOnce, &cards, VivarButtonGardeSans);
  }
  Report("left on %s, switch %u", Driver::ShownName().c_str(), g_ScreenSwitchRequested);
  Report("end deals %u clicks %d cards %d seconds %.1f frames %d", g_Seen.dealsPlayed, clicks, cards,
         glfwGetTime() - start, g_Seen.frames);
  EXPECT_TRUE(shotPlay);
  EXPECT_TRUE(shotResult);
  EXPECT_GE(cards, 18);
  if (solo) {
    // Out by the home button, to the main menu (or the promotion screen).
    EXPECT_EQ("", Shot("deal"));
    d.ClickFixed(VivarFixHome);
    EXPECT_TRUE(d.WaitFor([] { return Driver::Shown("MenuPrincipal") || Driver::Shown("MenuPromo"); }, 60))
        << Driver::ShownName();
    d.Frames(10);
    EXPECT_EQ("", Shot("home"));
    Report("home %s", Driver::ShownName().c_str());
  }
  Report("done %s", testing::Test::HasFailure() ? "failed" : "passed");
  Linger(d);
  // Leave without the program's shutdown (its threads are still running).
  std::fflush(stdout);
  _exit(testing::Test::HasFailure() ? 1 : 0);
}

// ---------------------------------------------------------------------------
// The test: peers, X servers, two programs, and what they report.

using Clock = std::chrono::steady_clock;

using onlineproc::XServer;

// A game process: this binary again, in its own folder.
struct Program {
  pid_t pid = -1;
  int out = -1;
  std::string text;
  int status = -1;

  int in = -1;
  void Start(const fs::path& folder, const std::map<std::string, std::string>& env) {
    int fds[2], inFds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(pipe(inFds), 0);
    pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      dup2(fds[1], 1);
      dup2(fds[1], 2);
      dup2(inFds[0], 0);
      close(fds[0]);
      close(fds[1]);
      close(inFds[0]);
      close(inFds[1]);
      if (chdir(folder.c_str()) != 0) _exit(126);
      for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
      std::string exe = (folder / "vivar_online").string();
      std::string filter = "--gtest_filter=OnlineProgram.Plays";
      char* argv[] = {&exe[0], &filter[0], nullptr};
      execv(exe.c_str(), argv);
      _exit(127);
    }
    close(fds[1]);
    close(inFds[0]);
    in = inFds[1];
    out = fds[0];
    fcntl(out, F_SETFL, O_NONBLOCK);
  }
  void Stop() {
    if (in >= 0 && write(in, "stop\n", 5) < 0) {
    }
    if (in >= 0) close(in);
    in = -1;
  }
  void Drain() {
    char buffer[4096];
    ssize_t n;
    while ((n = read(out, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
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
  // The last lines of what the program printed: a sanitizer's report or the
  // driver's last reports, past the start-up's noise.
  std::string Tail(size_t lines) const {
    size_t at = text.size();
    for (size_t n = 0; at > 0 && n <= lines; --at)
      if (text[at - 1] == '\n') ++n;
    return at == 0 ? text : "[...]\n" + text.substr(at + 1);
  }
  // The reported lines starting with what.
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

// Runs fn on a thread of its own inside the named network namespace (here
// when the name is empty): the sockets it makes and the children it starts
// belong to that namespace. False when the namespace cannot be entered.
bool InNetns(const std::string& name, const std::function<void()>& fn) {
  if (name.empty()) {
    fn();
    return true;
  }
  bool entered = false;
  std::thread([&] {
    int fd = open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    entered = fd >= 0 && setns(fd, CLONE_NEWNET) == 0;
    if (fd >= 0) close(fd);
    if (entered) fn();
  }).join();
  return entered;
}

std::string Ask(int port, const std::string& command) {
  char reply[WEB_REPLY_SIZE] = "";
  return doDivivivizSendRequest("127.0.0.1", command.c_str(), reply, port) == WEB_OK ? reply : "";
}

// The player's row as a player who already counted today's support click
// has it, so that the main menu goes straight to the lobby and the game
// length screen.
void SeedPlayer(int port, const std::string& mac) {
  char today[MenuDateSize];
  menus_DateFromServiceReply(Ask(port, "doDivivivizGetTextFromSQL(Today)").c_str(), "", today);
  std::string id = "WIN32" + mac;
  std::string row = "INSERT INTO players3 VALUES('" + id + "','NONE__________','1','1','1','1','0','0','0','" + today +
                    "','0.0.0.0','01-01-1970','0','0','" + mac + "','" + today + "','1','1')";
  char reply[WEB_REPLY_SIZE];
  ASSERT_EQ(doDivivivizSendRequest("127.0.0.1", ("doDivivivizSqlQuery(" + row + ")").c_str(), reply, port), WEB_OK)
      << reply;
}

// The peers and the programs of one test: each program in a folder of its
// own beside its data (hard links when the file system allows, else
// copies), on an X server of its own.
class OnlineGame : public testing::Test {
 protected:
  void SetUp() override {
    if (system("command -v Xvfb > /dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    signal(SIGPIPE, SIG_IGN);
    ASSERT_TRUE(service.Start());
    ASSERT_TRUE(ircd.Start());
  }
  void TearDown() override {
    std::error_code error;
    if (!root.empty()) fs::remove_all(root, error);
  }
  // Starts one program per role (the macs give their identities) and waits
  // until each has ended or reported "done" (then it is ended here: its
  // threads still run), one has failed, or the limit has passed. The
  // seconds taken.
  double Run(const std::vector<std::string>& roles, double limit) {
    return Run(roles, limit, {}, {}, [this](const std::string& mac) { SeedPlayer(service.Port(), mac); });
  }
  // The same with each program and its X server in a network namespace of
  // its own (none when netns is empty), extra settings for every program,
  // and the players' rows made by seed.
  double Run(const std::vector<std::string>& roles, double limit, const std::vector<std::string>& netns,
             const std::map<std::string, std::string>& extraEnv,
             const std::function<void(const std::string& mac)>& seed) {
    char selfPath[4096];
    ssize_t n = readlink("/proc/self/exe", selfPath, sizeof selfPath - 1);
    if (n <= 0) return -1;
    selfPath[n] = 0;
    // The pictures and logs of this suite: its own names beside the
    // binary, as the machines suite runs the same binary at the same time.
    const fs::path shots = fs::path(selfPath).parent_path() / shotStem;
    root = netpeers::TempPath("vivar-online");
    servers.resize(roles.size());
    programs.resize(roles.size());
    for (size_t i = 0; i < roles.size(); ++i) {
      const std::string mac = "0a:0b:0c:0d:0e:0" + std::to_string(i + 1);
      seed(mac);
      const std::string ns = i < netns.size() ? netns[i] : "";
      EXPECT_TRUE(InNetns(ns, [&] { EXPECT_TRUE(servers[i].Start()) << "Xvfb did not start"; })) << ns;
      fs::path folder = root / roles[i];
      fs::create_directories(folder);
      for (const auto& [from, to] : {std::pair<fs::path, fs::path>{selfPath, folder / "vivar_online"},
                                     {VIVAR_BINARY_DIR "/app/resource.dat", folder / "resource.dat"}}) {
        std::error_code error;
        fs::create_hard_link(from, to, error);
        if (error) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
      }
      std::map<std::string, std::string> env = {{"DISPLAY", ":" + std::to_string(servers[i].number)},
                                                {"VIVAR_ONLINE_ROLE", roles[i]},
                                                {"VIVAR_ONLINE_SHOTS", shots.string()},
                                                {"VIVAR_TEST_ADAPTER_ADDRESS", mac}};
      if (service.Running()) env["VIVAR_TEST_SERVICE_PORT"] = std::to_string(service.Port());
      if (ircd.Running()) env["VIVAR_TEST_CHAT_PORT"] = std::to_string(ircd.Port());
      for (const auto& [name, value] : extraEnv) env[name] = value;
      EXPECT_TRUE(InNetns(ns, [&] { programs[i].Start(folder, env); })) << ns;
    }
    auto begin = Clock::now();
    for (;;) {
      bool ended = true, failed = false, done = true;
      for (Program& p : programs) {  // every one read each time
        ended = p.Ended() && ended;
        failed = failed || (p.pid < 0 && p.status != 0);
        done = done && !p.Lines("done").empty();
      }
      if (ended || failed || std::chrono::duration<double>(Clock::now() - begin).count() > limit) break;
      if (done) {
        for (Program& p : programs)
          if (p.pid > 0) {
            kill(p.pid, SIGKILL);
            waitpid(p.pid, nullptr, 0);
            p.pid = -1;
            p.status = p.Lines("done passed").empty() ? 1 : 0;
          }
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    for (size_t i = 0; i < roles.size(); ++i) {
      if (programs[i].status != 0) {
        // The whole output beside the screenshots; the end of it here.
        const std::string log = shots.string() + "_" + roles[i] + ".log";
        std::ofstream(log) << programs[i].text;
        const int status = programs[i].status;
        ADD_FAILURE() << roles[i]
                      << (programs[i].pid > 0 ? std::string(" was still running")
                          : status >= 1000    ? " was killed by signal " + std::to_string(status - 1000)
                                              : " ended with " + std::to_string(status))
                      << " (the whole output in "
                      << log << "):\n"
                      << programs[i].Tail(80);
      }
      for (const std::string& line : programs[i].Lines("end")) std::printf("%s: %s\n", roles[i].c_str(), line.c_str());
    }
    return seconds;
  }

  netpeers::ServicePeer service;
  netpeers::IrcdPeer ircd;
  std::vector<XServer> servers;
  std::vector<Program> programs;
  fs::path root;
  std::string shotStem = "online";

  // The two programs went through one game: the same record after each
  // trick, the same result on both screens, and no record going back.
  void ExpectOneGame(size_t tricksAtLeast) {
    std::vector<std::string> tricks[2] = {programs[0].Lines("trick"), programs[1].Lines("trick")};
    EXPECT_GE(tricks[0].size(), tricksAtLeast);
    EXPECT_EQ(tricks[0], tricks[1]);
    EXPECT_FALSE(programs[0].Lines("shown").empty());
    EXPECT_EQ(programs[0].Lines("shown"), programs[1].Lines("shown"));
    for (const Program& p : programs) EXPECT_EQ(p.Lines("regress"), std::vector<std::string>{});
  }
};

TEST_F(OnlineGame, TwoProgramsPlayOneTable) {
  double seconds = Run({"host", "guest"}, WholeGame() ? 7200.0 : 900.0);
  std::printf("two programs, %s: %.1f s, %zu and %zu tricks reported\n", WholeGame() ? "the whole game" : "one deal",
              seconds, programs[0].Lines("trick").size(), programs[1].Lines("trick").size());
  // 18 tricks a deal (the first collection may be the discard), and the
  // result.
  ExpectOneGame(WholeGame() ? 72u : 18u);
}

// The solo road of one program from its start: the login and a nickname,
// the main menu's "Joindre", the lobby's robots button, one deal by clicks,
// and out by the home button to the main menu.
TEST_F(OnlineGame, TheSoloRoadFromTheStart) {
  double seconds = Run({"solo"}, 600.0);
  std::printf("the solo road: %.1f s\n", seconds);
  EXPECT_EQ(programs[0].Lines("home").size(), 1u) << programs[0].text;
}


// ---------------------------------------------------------------------------
// Three machines: the service and the chat server in one network namespace,
// each program (with its X server) in another, joined by veth pairs the test
// makes. The service machine answers on 10.231.0.1 (its own, reached from
// 10.231.1.2 and 10.231.2.2 through their links); nothing listens on the
// programs' loopback, so they reach it only through "--server 10.231.0.1".
// The addresses never leave these namespaces. Needs root and "ip netns".

const char kServerAddress[] = "10.231.0.1";
const int kServicePort = 3500, kChatPort = 6665;  // the programs' defaults

bool Sh(const std::string& command) { return system((command + " > /dev/null 2>&1").c_str()) == 0; }

// Runs command (in the named network namespace, entered as InNetns does,
// when ns is set: no mount namespace needed, which "ip -n" wants and a
// chroot cannot give); false with the command and its output in why.
bool ShOrWhy(const std::string& ns, const std::string& command, std::string* why) {
  std::string output;
  int status = -1;
  const bool entered = InNetns(ns, [&] {
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p)) output += buffer;
    status = pclose(p);
  });
  if (entered && status == 0) return true;
  while (!output.empty() && output.back() == '\n') output.pop_back();
  *why = (ns.empty() ? "" : "in " + ns + ": ") + command + (entered ? ": " + output : ": the namespace cannot be entered");
  return false;
}

bool Serves(int port) {
  char reply[WEB_REPLY_SIZE];
  return doDivivivizSendRequest("127.0.0.1", "ping", reply, port) == WEB_OK;
}

class OnlineGameMachines : public OnlineGame {
 protected:
  void SetUp() override {
    if (!*Env("VIVAR_ONLINE_MACHINES")) GTEST_SKIP() << "run as test_app_online_machines_x11";
    if (system("command -v Xvfb > /dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    if (geteuid() != 0 || !Sh("command -v ip")) GTEST_SKIP() << "network namespaces need root and ip(8)";
    signal(SIGPIPE, SIG_IGN);
    shotStem = "machines";
    RemoveStale();
    // What the machine must give: the namespaces, a veth pair between each
    // program's and the service's, addresses and a route. Any step it
    // refuses (no rights, no veth, a chroot without /proc) skips the test
    // with that step and its words; only what the game does may fail it.
    std::string why;
    if (!MakeMachines(&why)) GTEST_SKIP() << "this machine cannot give the test its network namespaces: " << why;
    StartPeers();
  }
  void TearDown() override {
    for (int* child : {&serviceChild_, &chatChild_})
      if (*child > 0) host_ChildStop(*child, 3000);
    // The names go now; each namespace ends with its last process.
    for (const std::string& name : names_) Sh("ip netns del " + name);
    std::error_code error;
    // The peers' logs stay beside the configuration when the test failed.
    for (const char* suffix : {"", ".log", ".service.log"})
      if (!config_.empty() && !HasFailure()) fs::remove(config_ + suffix, error);
    OnlineGame::TearDown();
  }

  // The three namespaces and their links; false with the step refused.
  bool MakeMachines(std::string* why) {
    const std::string stem = "vivar" + std::to_string(getpid());
    const std::vector<std::string> names = {stem + "s", stem + "a", stem + "b"};
    const std::string& s = names[0];
    for (const std::string& name : names) {
      if (!ShOrWhy("", "ip netns add " + name, why)) return false;
      names_.push_back(name);  // deleted by TearDown from now on
    }
    if (!ShOrWhy(s, "ip link set lo up", why) || !ShOrWhy(s, "ip addr add " + std::string(kServerAddress) + "/32 dev lo", why))
      return false;
    for (int i = 1; i <= 2; ++i) {
      const std::string& c = names[i];
      const std::string net = "10.231." + std::to_string(i) + ".";
      // The service machine's end "link<i>", the program machine's "link0".
      const std::string end = "link" + std::to_string(i);
      const std::pair<const std::string*, std::string> steps[] = {
          {nullptr, "ip link add " + end + " netns " + s + " type veth peer name link0 netns " + c},
          {&s, "ip addr add " + net + "1/24 dev " + end},
          {&s, "ip link set dev " + end + " up"},
          {&c, "ip link set dev lo up"},
          {&c, "ip addr add " + net + "2/24 dev link0"},
          {&c, "ip link set dev link0 up"},
          {&c, "ip route add 10.231.0.0/16 via " + net + "1"},
      };
      for (const auto& step : steps)
        if (!ShOrWhy(step.first ? *step.first : "", step.second, why)) return false;
    }
    return true;
  }

  // The service (every address, port 3500) and ngircd (6665) in the service
  // machine's namespace, answering there.
  void StartPeers() {
    config_ = netpeers::TempPath("vivar-ngircd-machines") + ".conf";
    std::ofstream(config_) << "[Global]\nName = irc.vivar.test\nInfo = Vivar test server\n"
                              "AdminInfo1 = Vivar tests\nAdminInfo2 = namespaces\nAdminEMail = tests@vivar.invalid\n"
                              "Listen = 0.0.0.0\nPorts = "
                           << kChatPort
                           << "\nMotdPhrase = \"Bienvenue\"\n[Limits]\nMaxNickLength = 15\n"
                              "[Options]\nDNS = no\nIdent = no\nPAM = no\n[Channel]\nName = #vivar\nTopic = Bonjour\n";
    const std::string service = std::string(VIVAR_BINARY_DIR) + "/tools/testservice/vivar_testservice";
    const std::string port = std::to_string(kServicePort);
    bool ready = false;
    ASSERT_TRUE(InNetns(names_[0], [&] {
      const char* serviceArgs[] = {service.c_str(), "--port", port.c_str(), "--bind", "0.0.0.0", "--db",
                                   ":memory:", "--workers", "32", nullptr};
      serviceChild_ = host_ChildStart(serviceArgs, (config_ + ".service.log").c_str());
      const char* chatArgs[] = {"/usr/sbin/ngircd", "-n", "-f", config_.c_str(), nullptr};
      chatChild_ = host_ChildStart(chatArgs, (config_ + ".log").c_str());
      const auto end = Clock::now() + std::chrono::seconds(20);
      while (!ready && Clock::now() < end) {
        ready = Serves(kServicePort) && netpeers::CanConnect(kChatPort);
        if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }));
    ASSERT_TRUE(ready) << "the service or ngircd did not answer in their namespace";
  }

  // Namespaces of this test left by a run that was killed.
  static void RemoveStale() {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/run/netns", error)) {
      const std::string name = entry.path().filename().string();
      if (name.compare(0, 5, "vivar") != 0 || name.size() < 7) continue;
      const std::string pid = name.substr(5, name.size() - 6);
      if (pid.find_first_not_of("0123456789") == std::string::npos && !fs::exists("/proc/" + pid))
        Sh("ip netns del " + name);
    }
  }

  std::vector<std::string> names_;  // the service machine's, then the two programs'
  std::string config_;
  int serviceChild_ = -1, chatChild_ = -1;
};

TEST_F(OnlineGameMachines, TwoMachinesPlayAtAThirdsService) {
  // Each program's machine reaches the service machine, and has no service
  // of its own.
  for (int i = 1; i <= 2; ++i) {
    bool reached = false, local = true;
    ASSERT_TRUE(InNetns(names_[i], [&] {
      char reply[WEB_REPLY_SIZE];
      reached = doDivivivizSendRequest(kServerAddress, "ping", reply, kServicePort) == WEB_OK;
      local = netpeers::CanConnect(kServicePort) || netpeers::CanConnect(kChatPort);
    })) << names_[i];
    ASSERT_TRUE(reached) << names_[i] << " does not reach " << kServerAddress;
    ASSERT_FALSE(local) << names_[i];
  }
  const double seconds =
      Run({"host", "guest"}, 900.0, {names_[1], names_[2]}, {{"VIVAR_ONLINE_SERVER", kServerAddress}},
          [this](const std::string& mac) {
            EXPECT_TRUE(InNetns(names_[0], [&] { SeedPlayer(kServicePort, mac); })) << names_[0];
          });
  std::printf("two machines through --server %s: %.1f s, %zu and %zu tricks reported\n", kServerAddress, seconds,
              programs[0].Lines("trick").size(), programs[1].Lines("trick").size());
  ExpectOneGame(18u);
}
}  // namespace
