// What the lobby's operations share: one request, the row confirmation
// with its attempts, and printf into fixed buffers.
#pragma once
#include <cstddef>

// printf into out; false (and nothing usable) when the text did not fit.
bool lobby_Format(char* out, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Sends one command (traced); true when a reply came. reply may be null.
bool lobby_Send(const char* command, char* reply, size_t replySize);
// The same, giving the request's result (WEB_OK, WEB_REFUSED_REPLY, or a
// failure to reach the service).
int lobby_Request(const char* command, char* reply, size_t replySize);
// True when a result is the service's answer (a reply or a refusal), false
// when the service could not be reached or gave nothing back in time.
bool lobby_Answered(int result);
// Reads one column of the key's row ("where identifier0='key'").
bool lobby_ReadColumn(const char* key, const char* column, char* reply, size_t replySize);
// Writes one set-part to the key's row, once; its answer is not looked at.
bool lobby_WriteColumn(const char* key, const char* setPart);
// The retry rule around an operation's first read: up to 3 reads of column;
// a seated guest whose read fails first asks whether the game started (then
// 0 quietly); after the last failure the lobby fails with code. 1 = read.
int lobby_ConfirmRow(const char* key, const char* column, char* reply, size_t replySize, const char* code);
// The same rule around any attempt (attempt returns true on success).
int lobby_WithRetries(const char* key, const char* code, bool (*attempt)(void* context), void* context);
// The seats' robot identifier as "0x%x" of minus the seat (1..3).
void lobby_RobotId(char out[16], int seat);
// Writes the row text out of a "waiting='...'" set-part.
void lobby_RowFromSetPart(char* out, size_t size, const char* setPart);
