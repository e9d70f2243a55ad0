// The game's one chat client, g_VivarChat: it joins "#vivar" on the service
// host, keeps the last 15 channel lines for the chat screen (line 0 the
// newest), greets the channel once per run and shows the service's broadcast
// message. VivarChat::Update is the game's per-frame upkeep: one bounded
// poll of the chat on every screen (the screens' own polls in that frame
// then do nothing more), the link kept up, the fade step, the input
// dispatch and task update.
//
// Keeping the link up: once the program has asked for the chat (Connect),
// a link that the poll found closed, broken or silent is connected and
// joined to "#vivar" again by a worker, after a back-off that doubles from
// kRetryFirstSeconds to kRetryMostSeconds and starts over once the channel
// answered. The back-off is measured on the chat client's steady clock
// (IrcClient::Clock), not on the window layer's: the lobby, a table's join
// and a game's start set that one back, which would push a due retry away
// by as much as the clock went back.
//
// Threads: the login thread and the reconnect worker connect and join
// while the main thread polls. One lock guards the client: Connect,
// Disconnect and SendInput take it (they wait), Poll and Say only try it
// (a busy lock skips the poll and fails the line), so a frame never waits
// on a login. InitLock makes the lock once the window layer's threads are
// up; without it there is one thread and no lock is needed.
#pragma once
#include <atomic>
#include <cstdint>

#include "net/irc_client.h"

class VivarChat : public IrcClient {
 public:
  enum { HistoryLines = 15, HistoryLineSize = 1023, NickLength = 14 };
  static constexpr double kRetryFirstSeconds = 1.0;
  static constexpr double kRetryMostSeconds = 30.0;

  VivarChat();
  ~VivarChat() override;

  static void InitLock();
  static void FreeLock();

  // Logs into the chat server with a nick made from the context's nickname
  // (see vivar_ChatNick) unless already connected; true when connected.
  // From then on the link is kept up (see above).
  bool Connect();
  // Polls the server when connected; false when not connected or when the
  // lock is held by another thread (the poll is skipped). Inside a frame
  // whose upkeep has polled already it only tells whether it is connected.
  bool Poll();
  bool SendInput(const char* text);
  // Says the line on the channel; false when it did not go out (not
  // connected, the link broke, or a login holds the lock).
  bool Say(const char* text);
  void Disconnect();
  void JoinChannel();
  // The join sequence the login thread and the reconnect run: "/join",
  // "logged on channel", g_ChatLogged cleared, "/notice <nick> logged".
  void JoinSequence();
  void Update();

  void OnChannelMessage(const char* nick, const char* text) override;
  void OnNotice(const char* sender, const char* text) override;
  void OnErrorMessage(int code, const char* text) override;
  void OnMOTDStart(const char* text) override;
  void OnMOTD(const char* text) override;
  void OnList(const char* text) override;
  void OnUsersStart(const char* text) override;
  void OnUsers(const char* text) override;
  void OnInfo(const char* text) override;
  void OnDisconnect() override;

  // Moves lines 0..13 down to 1..14 (line 14 is lost).
  void PushHistory();
  // Pushes the history and tells on line 0 that the player's line did not
  // go out (dictionary text "CHAT_01").
  void NoteNotSent();

  // Waits for a running reconnect and stops keeping the link up.
  void StopKeepingUp();
  // True while a reconnect worker runs.
  bool Reconnecting() const { return m_Reconnecting.load() != 0; }
  // When the next reconnect may start (the retry clock), 0 when none is due.
  double RetryAt() const { return m_RetryAt; }
  // The clock the back-off is measured on: IrcClient::Clock unless a test
  // puts its own (a null one puts the steady clock back).
  typedef double (*RetryClock)();
  static void SetRetryClock(RetryClock clock);
  static double RetryNow();

  char history[HistoryLines][HistoryLineSize];

 private:
  bool ConnectKeeping(bool freshHistory);
  void KeepLinkUp(double now);
  static void ReconnectThread(void* arg);

  std::atomic<uint8_t> m_Wanted{0};
  std::atomic<uint8_t> m_Reconnecting{0};
  int m_ReconnectThread = -1;
  double m_RetryAt = 0.0;
  double m_Backoff = kRetryFirstSeconds;
  // Set while the screens run inside the upkeep that polled this frame.
  bool m_FramePolled = false;
};

extern VivarChat g_VivarChat;
extern IrcLogin g_ChatLogin;
extern char g_ChatChannel[64];
extern char g_ChatStatus[2048];
// The login thread writes these while the screens read them: atomic.
extern std::atomic<uint8_t> g_ChatConnected;
extern std::atomic<uint8_t> g_ChatLogged;
extern std::atomic<uint8_t> g_ChatGreeted;
extern std::atomic<uint8_t> g_ChatNoIdent;
extern double g_ChatLastTime;
extern char g_BroadcastText[1024];
// Set while the lobby screen is open (g_GameScreenActive, game/screen/, while
// the game screen is): they poll the chat themselves, and the game screen
// plays no sound for channel lines.
extern uint8_t g_LobbyActive;
// Input record 0's busy flag (a busy countdown nothing starts): while set
// the screens keep the pointer where it is.
extern uint8_t g_VivarInputBusy;
// Where the chat server listens: the service host and port 6665.
extern int g_ChatPort;

enum { VivarChatPort = 6665 };

// The nick for a nickname: its base name (up to the first '_') followed by
// four digits of r (r x 9999, r of 1.0 or more taken as 1.0), cut to 14
// characters. A base that is empty or does not start with a letter gets a
// "v" in front: the server refuses nicks that start otherwise.
void vivar_ChatNick(char* out, const char* nickname, double r);
// A sender's name as shown: the nick up to its first '_', without its last
// four characters (the digits) when it is longer than four.
void vivar_ChatDisplayName(char* out, size_t size, const char* nick);
// Writes g_ChatStatus from a format, cleared first; an empty format leaves
// it empty.
void vivar_ChatSetStatus(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Back to the state before the program's start (tests): not connected,
// empty history and status, not greeted.
void vivar_ChatReset();
