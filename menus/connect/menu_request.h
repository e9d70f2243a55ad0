// How the menus talk to the web service: one command, one reply, through a
// replaceable sender (the request client by default; tests put a recorder
// in front of it). Every worker formats into a buffer of its own.
#pragma once
#include <cstddef>

// The request client's signature (doDivivivizSendRequest): 0 = a reply.
typedef int (*MenuSendFn)(const char* host, const char* command, char* reply, int port, size_t replySize);

// The sender every menu request goes through; null restores the client.
void menus_SetSender(MenuSendFn send);
MenuSendFn menus_GetSender();

// The service's ports: requests 3500 and its second port 3510 unless a test
// moved them (menus_SetServicePorts with 0 restores the fixed ones).
enum { MenuServicePort = 3500, MenuServiceSecondPort = 3510, MenuChatPort = 6665 };
void menus_SetServicePorts(int port, int secondPort);
int menus_ServicePort();
int menus_ServiceSecondPort();

// Sends one command to host on the service port; reply (replySize bytes)
// may be null. True when a reply came (result 0).
bool menus_Send(const char* host, const char* command, char* reply, size_t replySize);
// The same for a printf-style command, formatted into a private buffer; a
// command that would not fit is not sent (false).
bool menus_SendF(const char* host, char* reply, size_t replySize, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// printf into out (outSize bytes); a text that does not fit is cut. False
// when it was cut.
bool menus_Format(char* out, size_t outSize, const char* format, ...) __attribute__((format(printf, 3, 4)));
