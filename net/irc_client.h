// IrcClient: a small single-threaded chat client. It connects and logs in,
// reads the server's lines when polled, answers PING itself and hands every
// line it understands to one of its virtual callbacks. The base callbacks log
// their name and text to standard output; a subclass overrides what it needs.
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

class IrcClient {
 public:
  enum { LineSize = 512, HostSize = 4096, LogSize = 4096 };

  IrcClient();

  static bool StartupWinsock();
  static bool CleanupWinsock();

  // A server that does not take the connection within the web requests'
  // time-out (doDivivivizGetRequestTimeout) fails it as a refused one.
  bool Connect(const char* host, int port, IrcLogin* login);
  void Disconnect();
  bool IsConnected() const { return m_Connected != 0; }
  static bool IsChannelName(const char* text);
  bool SendLine(char* text, size_t size);
  bool PrivMsg(const char* target, const char* text);
  bool SendCommand(const char* text);
  bool Poll();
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

 private:
  IrcClient(const IrcClient&) = delete;
  IrcClient& operator=(const IrcClient&) = delete;
  void ReportSocketError(int code);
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
  char m_IdentBindAddress[64];
};
