// The game's chat client: login, history, greeting and the per-frame upkeep.
#include "game/chat/vivar_chat.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/util/random.h"
#include "game/context/vivar_context.h"
#include "game/project/service_config.h"
#include "game/project/vivar_fade.h"
#include "game/project/vivar_sound.h"
#include "game/screen/game_session.h"
#include "platform/window/glfw.h"
#include "scene/resources/dictionary.h"
#include "scene/task/input_dispatch.h"

VivarChat g_VivarChat;
IrcLogin g_ChatLogin;
char g_ChatChannel[64] = "#vivar";
char g_ChatStatus[2048] = "";
// These flags are atomic because the reconnect worker sets some of them while the main thread
// reads them without the lock.
std::atomic<uint8_t> g_ChatConnected{0};
std::atomic<uint8_t> g_ChatLogged{0};
std::atomic<uint8_t> g_ChatGreeted{0};
std::atomic<uint8_t> g_ChatNoIdent{0};
double g_ChatLastTime = 0.0;
char g_BroadcastText[1024] = "";
uint8_t g_LobbyActive = 0;
uint8_t g_VivarInputBusy = 0;
int g_ChatPort = VivarChatPort;

namespace {
const char kChannel[] = "#vivar";
// The note on the chat line for a line that did not go out.
const char kNotSentKey[] = "CHAT_01";

// Shared by the main thread and the reconnect worker for use of the connection. InitLock has to
// run before anything that takes it.
GLFWmutex g_ChatLock = nullptr;
VivarChat::RetryClock g_RetryClock = nullptr;

// Holds the chat lock for a scope.
class ChatLock {
 public:
  ChatLock() { glfwLockMutex(g_ChatLock); }
  ~ChatLock() { glfwUnlockMutex(g_ChatLock); }
};

// Copies at most size - 1 characters and ends the result with a zero; a null text gives an empty
// string. The size must be at least 1, or size - 1 wraps.
void CopyCut(char* out, size_t size, const char* text) {
  size_t n = text ? std::strlen(text) : 0;
  if (n >= size) n = size - 1;
  if (n) std::memcpy(out, text, n);
  out[n] = 0;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
}  // namespace

void vivar_ChatSetStatus(const char* format, ...) {
  g_ChatStatus[0] = 0;
  if (!format || !format[0]) return;
  va_list args;
  va_start(args, format);
  std::vsnprintf(g_ChatStatus, sizeof g_ChatStatus, format, args);
  va_end(args);
}

// Makes a nick from the part of the name before "_" and four digits taken from r, clamped to 0..1.
// "Bob_7" with r = 0.5 gives "Bob4999"; a name that does not start with a letter gets a "v" in
// front. The out buffer must hold NickLength + 1 bytes.
void vivar_ChatNick(char* out, const char* nickname, double r) {
  char base[VivarContextNameSize] = "";
  CopyCut(base, sizeof base, nickname);
  if (char* cut = std::strchr(base, '_')) *cut = 0;
  if (r >= 1.0) r = 1.0;
  if (r < 0.0) r = 0.0;
  int digits = static_cast<int>(r * 9999.0);
  char nick[64];
  std::snprintf(nick, sizeof nick, "%s%s%04d", IsLetter(base[0]) ? "" : "v", base, digits);
  nick[VivarChat::NickLength] = 0;
  std::memcpy(out, nick, VivarChat::NickLength + 1);
}

// Undoes vivar_ChatNick for display by dropping the last four characters: "Bob4999" shows as
// "Bob". A name of four characters or fewer stays whole.
void vivar_ChatDisplayName(char* out, size_t size, const char* nick) {
  char name[64];
  CopyCut(name, sizeof name, nick);
  if (char* cut = std::strchr(name, '_')) *cut = 0;
  size_t n = std::strlen(name);
  if (n > 4) name[n - 4] = 0;
  CopyCut(out, size, name);
}

VivarChat::VivarChat() { std::memset(history, 0, sizeof history); }
VivarChat::~VivarChat() {}

void VivarChat::InitLock() {
  if (!g_ChatLock) g_ChatLock = glfwCreateMutex();
}

void VivarChat::FreeLock() {
  // The worker takes the lock, so it must have ended before the mutex is destroyed.
  g_VivarChat.StopKeepingUp();
  glfwDestroyMutex(g_ChatLock);
  g_ChatLock = nullptr;
}

// Moves each line one place older and drops the oldest. Slot 0 still holds its former text
// afterwards, and the caller overwrites it.
void VivarChat::PushHistory() {
  std::memmove(history[1], history[0], sizeof history[0] * (HistoryLines - 1));
}

bool VivarChat::Connect() {
  // Set before the attempt, so that KeepLinkUp goes on trying even when this first connect fails.
  m_Wanted = 1;
  return ConnectKeeping(true);
}

// Holds the lock for the whole login, which is why Poll and Say only try for it. A reconnect
// passes false, so the lines already on screen survive the outage.
bool VivarChat::ConnectKeeping(bool freshHistory) {
  ChatLock lock;
  g_ChatLogged = 0;
  g_ChatNoIdent = 0;
  if (g_ChatConnected) return true;
  if (freshHistory) std::memset(history, 0, sizeof history);
  const char* nickname = g_VivarContext.nickname;
  char base[VivarContextNameSize];
  CopyCut(base, sizeof base, nickname);
  if (char* cut = std::strchr(base, '_')) *cut = 0;
  CopyCut(g_ChatLogin.user, sizeof g_ChatLogin.user, base);
  // The digits are drawn anew for each attempt.
  vivar_ChatNick(g_ChatLogin.nick, nickname, vrRandFloat());
  g_ChatLogin.password[0] = 0;
  CopyCut(g_ChatLogin.realname, sizeof g_ChatLogin.realname, "pellucon");
  CopyCut(g_ChatLogin.identUserId, sizeof g_ChatLogin.identUserId, "Pellucon");
  g_ChatLogin.runIdentServer = 0;
  g_ChatLogin.identPort = 113;
  CopyCut(g_ChatChannel, sizeof g_ChatChannel, kChannel);
  IrcClient::StartupWinsock();
  if (IrcClient::Connect(vivar_ServiceHost(), g_ChatPort, &g_ChatLogin)) {
    CopyCut(g_ChatChannel, sizeof g_ChatChannel, kChannel);
    g_ChatConnected = 1;
  } else {
    g_ChatConnected = 0;
  }
  return g_ChatConnected != 0;
}

bool VivarChat::Poll() {
  // During input dispatch the frame has already polled, so a further call just reports the link's
  // state.
  if (m_FramePolled) return IsConnected();
  // False here may mean that a connect holds the lock, not that the link is down.
  if (!glfwTryLockMutex(g_ChatLock)) return false;
  bool polled = IsConnected() && IrcClient::Poll();
  glfwUnlockMutex(g_ChatLock);
  return polled;
}

// Unlike Say, this waits for the lock. The caller must not already hold it.
bool VivarChat::SendInput(const char* text) {
  ChatLock lock;
  if (!IsConnected() || !text) return false;
  return SendCommand(text);
}

bool VivarChat::Say(const char* text) {
  if (!text) return false;
  // The main thread says lines: it never waits on a login or a reconnect.
  if (!glfwTryLockMutex(g_ChatLock)) return false;
  bool sent = IsConnected() && PrivMsg(g_ChatChannel, text);
  glfwUnlockMutex(g_ChatLock);
  return sent;
}

// Leaves m_Wanted alone: unless StopKeepingUp comes first, KeepLinkUp will bring the link back.
void VivarChat::Disconnect() {
  ChatLock lock;
  IrcClient::Disconnect();
  IrcClient::CleanupWinsock();
  g_ChatConnected = 0;
}

void VivarChat::NoteNotSent() {
  PushHistory();
  // Without a dictionary text the key itself is shown, so the player still sees a note.
  const char* note = core_DicoGetText(kNotSentKey);
  CopyCut(history[0], HistoryLineSize, note ? note : kNotSentKey);
}

void VivarChat::SetRetryClock(RetryClock clock) { g_RetryClock = clock; }

double VivarChat::RetryNow() { return g_RetryClock ? g_RetryClock() : IrcClient::Clock(); }

// Calls JoinSequence rather than JoinChannel, so the worker does not poll. The flag is cleared
// last, because KeepLinkUp takes it as the sign that the thread can be joined.
void VivarChat::ReconnectThread(void* arg) {
  VivarChat* chat = static_cast<VivarChat*>(arg);
  if (chat->ConnectKeeping(false)) chat->JoinSequence();
  chat->m_Reconnecting = 0;
}

// Runs each frame and starts at most one reconnect at a time, with waits that double up to a cap.
// With a back-off of 5 s and the link seen down at 100, it tries at 105, then no sooner than 115,
// then 135. The next time is set before the attempt, so a slow failure may be followed at once by
// another try.
void VivarChat::KeepLinkUp(double now) {
  if (m_ReconnectThread >= 0 && !m_Reconnecting) {
    glfwWaitThread(m_ReconnectThread, GLFW_WAIT);
    m_ReconnectThread = -1;
  }
  if (!m_Wanted || m_Reconnecting) return;
  if (g_ChatConnected) {
    // The channel answered: the next outage starts the back-off over.
    if (g_ChatLogged) m_Backoff = kRetryFirstSeconds;
    m_RetryAt = 0.0;
    return;
  }
  // Zero means no retry is planned: the first frame that sees the link down only sets the time.
  if (m_RetryAt <= 0.0) {
    m_RetryAt = now + m_Backoff;
    return;
  }
  if (now < m_RetryAt) return;
  m_Backoff = m_Backoff * 2.0 < kRetryMostSeconds ? m_Backoff * 2.0 : kRetryMostSeconds;
  m_RetryAt = now + m_Backoff;
  // The connect may wait for the request time-out: a worker does it.
  m_Reconnecting = 1;
  m_ReconnectThread = glfwCreateThread(ReconnectThread, this);
  // With no thread to be had, the attempt runs here and holds up the frame until it ends.
  if (m_ReconnectThread < 0) ReconnectThread(this);
}

// Waits for a running attempt to finish, then returns the retry state to its start. Do not call it
// with the chat lock held: the worker needs that lock to finish.
void VivarChat::StopKeepingUp() {
  m_Wanted = 0;
  if (m_ReconnectThread >= 0) glfwWaitThread(m_ReconnectThread, GLFW_WAIT);
  m_ReconnectThread = -1;
  m_Reconnecting = 0;
  m_RetryAt = 0.0;
  m_Backoff = kRetryFirstSeconds;
}

void VivarChat::JoinSequence() {
  CopyCut(g_ChatChannel, sizeof g_ChatChannel, kChannel);
  char command[600];
  std::snprintf(command, sizeof command, "/join %s", g_ChatChannel);
  if (!SendInput(command)) return;
  std::printf("logged on channel %s\n\n", g_ChatChannel);
  // Cleared before the notice goes out. The notice is addressed to our own nick, and its return
  // through OnNotice sets the flag, which shows that the server answers.
  g_ChatLogged = 0;
  std::snprintf(command, sizeof command, "/notice %s logged", g_ChatLogin.nick);
  SendInput(command);
}

void VivarChat::JoinChannel() {
  JoinSequence();
  Poll();
}

// Nick "Bob4999" with text "hi\r" becomes the line "<Bob> hi". The status text and the newest
// history line are both built from it.
void VivarChat::OnChannelMessage(const char* nick, const char* text) {
  if (!g_GameScreenActive) vivar_PlayEffect(VivarSfxMessage);
  char name[64];
  vivar_ChatDisplayName(name, sizeof name, nick);
  vivar_ChatSetStatus("<%s> %s", name, text ? text : "");
  PushHistory();
  CopyCut(history[0], HistoryLineSize, g_ChatStatus);
  // The server's carriage return ends the text; a line without one keeps
  // its last letter.
  size_t n = std::strlen(history[0]);
  if (n > 0 && history[0][n - 1] == '\r') history[0][n - 1] = 0;
}

void VivarChat::OnNotice(const char* sender, const char* text) {
  if (!text) return;
  if (std::strstr(text, "No Ident")) g_ChatNoIdent = 1;
  if (!std::strstr(text, "logged")) return;
  g_ChatLogged = 1;
  // The greeting goes out once until vivar_ChatReset clears the flag; a reconnect sets
  // g_ChatLogged again without repeating it.
  if (g_ChatGreeted) return;
  g_ChatGreeted = 1;
  const char* greeting = core_DicoGetText("TR111");
  char line[HistoryLineSize];
  std::snprintf(line, sizeof line, "%s", greeting ? greeting : "");
  Say(line);
  vivar_PlayEffect(VivarSfxMessage);
  char name[64];
  vivar_ChatDisplayName(name, sizeof name, sender);
  // Twice a line's size leaves room for the name in front; CopyCut then trims the result to one
  // line.
  char built[2 * HistoryLineSize];
  std::snprintf(built, sizeof built, "<%s> %s", name, line);
  CopyCut(history[0], HistoryLineSize, built);
  if (g_BroadcastText[0]) {
    PushHistory();
    std::snprintf(built, sizeof built, "<admin> %s", g_BroadcastText);
    CopyCut(history[0], HistoryLineSize, built);
  }
}

void VivarChat::OnErrorMessage(int code, const char* text) {
  vivar_ChatSetStatus("ERROR (%d): %s\n", code, text ? text : "");
}
void VivarChat::OnMOTDStart(const char* text) {
  std::printf("\n");
  vivar_ChatSetStatus("%s\n", text ? text : "");
}
void VivarChat::OnMOTD(const char* text) { vivar_ChatSetStatus("%s\n", text ? text : ""); }
void VivarChat::OnList(const char* text) { vivar_ChatSetStatus("%s\n", text ? text : ""); }
void VivarChat::OnUsersStart(const char* text) { vivar_ChatSetStatus("%s\n", text ? text : ""); }
void VivarChat::OnUsers(const char* text) { vivar_ChatSetStatus("%s\n", text ? text : ""); }
void VivarChat::OnInfo(const char* text) { vivar_ChatSetStatus("%s\n", text ? text : ""); }
void VivarChat::OnDisconnect() {
  vivar_ChatSetStatus("%s", "Disconnected from Irc!\n");
  // Also when the poll found the link gone: the screens and the upkeep
  // must see it down.
  g_ChatConnected = 0;
  g_ChatLogged = 0;
}

void VivarChat::Update() {
  // Not the window layer's clock, which the screens set back.
  KeepLinkUp(RetryNow());
  double now = glfwGetTime();
  // Every frame on every screen, so that the server's PING is answered;
  // the poll's budget keeps a flood from stalling the frame.
  g_ChatLastTime = now;
  Poll();
  vivar_FadeStep();
  // Nothing starts a busy countdown: the flag is cleared every frame.
  g_VivarInputBusy = 0;
  // Set only around the dispatch, so that handlers calling Poll do not poll twice in a frame; left
  // set, it would stop the next frame's poll.
  m_FramePolled = true;
  core_DispatchInput();
  m_FramePolled = false;
}

void vivar_ChatReset() {
  // The worker is stopped first: its last attempt may still bring the link up, and the check that
  // follows then closes it.
  g_VivarChat.StopKeepingUp();
  if (g_VivarChat.IsConnected()) g_VivarChat.Disconnect();
  std::memset(g_VivarChat.history, 0, sizeof g_VivarChat.history);
  g_ChatStatus[0] = 0;
  g_ChatConnected = 0;
  g_ChatLogged = 0;
  g_ChatGreeted = 0;
  g_ChatNoIdent = 0;
  g_ChatLastTime = 0.0;
  g_BroadcastText[0] = 0;
  g_GameScreenActive = g_LobbyActive = 0;
  g_VivarInputBusy = 0;
  g_ChatPort = VivarChatPort;
  CopyCut(g_ChatChannel, sizeof g_ChatChannel, kChannel);
}
