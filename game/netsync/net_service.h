// The game's side of the web service: the host its commands go to, whether
// the service is in use, and the texts the login keeps for the game screens.
// Every command goes through doDivivivizSendRequest; a result of 0 (WEB_OK)
// means that a reply came. Replies are cut to the caller's buffer size.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

enum {
  VivarServiceHostSize = 32,
  VivarTodaySize = 16,     // "dd-mm-yyyy"
  VivarAdModeSize = 256,
  VivarQuerySize = 16384,  // a command built by one thread (the record is 6,772 characters)
};

// 1 while the service answers: set by the login, cleared by the network
// thread after 120 failed pings. Read by every online screen.
extern std::atomic<uint32_t> g_NetEnabled;
// Today's date as the login keeps it (day-month-year), the key of the
// "date" row and the creation date of a new player row.
extern char g_Today[VivarTodaySize];
// The advertising mode text the login read ("no" when the reply was empty).
extern char g_AdMode[VivarAdModeSize];

// The host the game's commands go to (default "127.0.0.1"); the port is the
// request client's current port. Cut to 31 characters.
void vivar_NetSetServiceHost(const char* host);
const char* vivar_NetServiceHost();

// The request client's signature (doDivivivizSendRequest): 0 = a reply.
typedef int (*VivarNetSendFn)(const char* host, const char* command, char* reply, int port, size_t replySize);
// The sender every game command goes through (the request client unless a
// tool puts another in front of it, such as a fuzz target replaying
// replies); null restores the client.
void vivar_NetSetSender(VivarNetSendFn send);

// Sends one command; the reply (may be null) is cut to replySize bytes.
int vivar_NetRequest(const char* command, char* reply, size_t replySize);
// Sends a statement inside "doDivivivizSqlQuery(%s)", formatted in the
// caller's buffer query (VivarQuerySize bytes); the reply is not kept.
// A statement that does not fit is not sent (WEB_SEND_FAILED).
int vivar_NetSqlQuery(char* query, const char* statement);

// Puts the globals above back to their start values (not in use, "no").
void vivar_NetResetService();
