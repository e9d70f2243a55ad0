// IrcClient: a small single-threaded chat client. It connects and logs in,
// reads the server's lines when polled, answers PING itself and hands every
// line it understands to one of its virtual callbacks. The base callbacks log
// their name and text to standard output; a subclass overrides what it needs.
//
// A poll runs inside a frame, so it spends a bounded number of bytes and a
// bounded time on the server (SetPollBudget): what it leaves waiting is read
// by the next poll. A line longer than the line buffer is dropped whole and
// the lines after it go on. A link the server closed, or one silent for too
// long (SetKeepAlive: a PING goes out first), is noticed by the poll and
// disconnected, so that the owner can connect again.
#pragma once
#include <cstddef>

#include "net/net_socket.h"

// The caller's login; it must outlive the connection.
class IrcLogin {
 public:
  IrcLogin() { Clear(); }
  virtual ~IrcLogin() {}
  void Clear();

  char nick[15];
  char user[15];
  char password[255];
  char realname[255];
  char identUserId[10];
  int identPort;
  unsigned char runIdentServer;
};

// One received line split into a command and parameter slots.
class IrcLineBuffer {
 public:
  enum { RawSize = 512, TextSize = 510, SlotCount = 15 };
  IrcLineBuffer() { Clear(); }
  virtual ~IrcLineBuffer() {}
  void Clear();

  char raw[RawSize];
  char command[TextSize];
  char slots[SlotCount][TextSize];
  int count;
};

// What the last IrcClient::Poll did.
struct IrcPollStats {
  size_t bytesRead;   // taken from the socket
  int linesHandled;   // complete lines handed on
  int linesDropped;   // over-long lines whose end came in this poll
  bool budgetSpent;   // stopped by the byte or time budget, not for want of bytes
  double seconds;     // time spent, by the client's clock
};

class IrcClient {
 public:
  enum { LineSize = 512, HostSize = 4096, LogSize = 4096, InboxSize = 4096 };
  // A poll's defaults: a few frames' worth of a busy channel, within about
  // 2 ms of a frame.
  enum { PollByteBudget = 16384 };
  static constexpr double kPollSeconds = 0.002;
  // Silence after which a PING asks the server for a sign of life, and the
  // further silence after which the link is taken as dead.
  static constexpr double kQuietPingSeconds = 60.0;
  static constexpr double kQuietDropSeconds = 30.0;

  IrcClient();

  static bool StartupWinsock();
  static bool CleanupWinsock();

  // A server that does not take the connection within the web requests'
  // time-out (doDivivivizGetRequestTimeout) fails it as a refused one.
  bool Connect(const char* host, int port, IrcLogin* login);
  void Disconnect();
  bool IsConnected() const { return m_Connected != 0; }
  static bool IsChannelName(const char* text);
  // False when the line could not go out whole; a broken link (not a full
  // send buffer) is disconnected as well.
  bool SendLine(char* text, size_t size);
  bool PrivMsg(const char* target, const char* text);
  bool SendCommand(const char* text);
  // Reads and handles the complete lines waiting, within the poll budget.
  // A read error or the server's end of the link, or a silence past the
  // keep-alive, disconnects. False only when a handler refused a line.
  bool Poll();
  // Bytes (at least 1) and seconds (at least 0: one line at most) one poll
  // may spend.
  void SetPollBudget(size_t bytes, double seconds);
  // pingAfter seconds without a byte from the server send "PING"; dropAfter
  // seconds after that PING without a byte disconnect. A pingAfter of 0 or
  // less turns the watch off.
  void SetKeepAlive(double pingAfter, double dropAfter);
  const IrcPollStats& LastPoll() const { return m_LastPoll; }
  // How many polls ran since the client was made.
  unsigned long Polls() const { return m_Polls; }
  // The client's steady clock, in seconds.
  static double Clock();
  // Text of an error numeric; "Unknown error" (and false) for one not known,
  // nothing written (and false) for a code below 1.
  static bool ErrorText(int code, char* out, size_t size);

  // The steps of a poll and of a login, open to tests and to subclasses.
  bool IdentServer();
  bool ParseLine(const char* line, size_t size, IrcLineBuffer* record);
  bool HandlePing(IrcLineBuffer* record);
  bool Dispatch(const char* line, size_t size, IrcLineBuffer* record);

  // The ident listener binds to every local address unless one is set here.
  void SetIdentBindAddress(const char* address);
  const char* Host() const { return m_Host; }
  int Port() const { return m_Port; }

  virtual void Log(const char* name, const char* format, ...) __attribute__((format(printf, 3, 4)));
  virtual void OnSocketError(const int* code);
  virtual void OnErrorLogMessage(const char* text);
  virtual void OnInfoLogMessage(const char* text);
  virtual void OnChannelMessage(const char* nick, const char* text);
  virtual void OnNotice(const char* sender, const char* text);
  virtual void OnErrorMessage(int code, const char* text);
  virtual void OnNoticeAuth(const char* text);
  virtual void OnPing();
  virtual void OnMOTDStart(const char* text);
  virtual void OnMOTD(const char* text);
  virtual void OnMOTDEnd(const char* text);
  virtual void OnListStart(const char* text);
  virtual void OnList(const char* text);
  virtual void OnListEnd(const char* text);
  virtual void OnUsersStart(const char* text);
  virtual void OnUsers(const char* text);
  virtual void OnNoUsers(const char* text);
  virtual void OnUsersEnd(const char* text);
  virtual void OnNoTopic(const char* channel);
  virtual void OnTopic(const char* channel, const char* topic);
  virtual void OnInfo(const char* text);
  virtual void OnEndOfInfo(const char* text);
  virtual void OnConnect();
  virtual void OnDisconnect();
  virtual void OnRunIdentServer();
  virtual void OnIdentRequest(const char* text);
  virtual void OnIdentReply(const char* text);
  virtual ~IrcClient();

 protected:
  // The link to the server, for subclasses that bring a socket of their own.
  NetSocket& ServerSocket() { return m_ServerSocket; }
  // Takes over a link made elsewhere (non-blocking from now on) and counts
  // as connected, without a login: for subclasses and tests.
  void ConnectedThrough(host_Socket handle);

 private:
  IrcClient(const IrcClient&) = delete;
  IrcClient& operator=(const IrcClient&) = delete;
  void ReportSocketError(int code);
  void LinkLost(const char* why);
  // A new link: connected, no partial line, an empty inbox, heard now.
  void StartLink();
  // Takes bytes from the inbox into the pending line; true when a line
  // feed ended it (the line is then in m_Pending, or dropped when too long).
  bool TakeLine(bool* dropped);
  void WatchSilence(double now);
  bool SendFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));

  IrcLogin* m_Login;
  NetSocket m_IdentSocket;
  NetSocket m_ServerSocket;
  char m_Host[HostSize];
  int m_Port;
  unsigned char m_Connected;
  // A line whose line feed has not come yet waits here for the next poll.
  char m_Pending[LineSize];
  int m_PendingLength;
  // Set while the bytes of a line too long for m_Pending are skipped.
  bool m_Skipping;
  // Bytes received and not yet taken into lines.
  char m_Inbox[InboxSize];
  size_t m_InboxStart;
  size_t m_InboxEnd;
  size_t m_PollBytes;
  double m_PollSeconds;
  double m_PingAfter;
  double m_DropAfter;
  double m_LastHeard;
  // When the keep-alive PING went out, 0 while none waits for an answer.
  double m_PingSentAt;
  IrcPollStats m_LastPoll;
  unsigned long m_Polls;
  char m_IdentBindAddress[64];
};
