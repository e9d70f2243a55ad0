// The multimedia command-string interface for CD audio: a command such as
// "status cdaudio mode wait" goes to the host's back end, which answers with
// a result code and a text reply. Linux has no such drive service: its back
// end (platform/posix/host_cdaudio.h) fails every command, so CD audio stays
// off. Tests install a back end of their own (a fake drive).
// Main thread only.
#pragma once
#include <cstdint>

constexpr uint32_t VR_MCI_OK = 0;
constexpr uint32_t VR_MCIERR_DEVICE_NOT_READY = 276;  // also "no such device"
constexpr uint32_t VR_MCIERR_INVALID_DEVICE_NAME = 263;

// A back end answers one command: 0 on success with the reply (terminated,
// at most replyLength - 1 characters) in reply, which may be null.
using vrMciBackend = uint32_t (*)(void* user, const char* command, char* reply, uint32_t replyLength);

// Sends one command. A null reply or a zero length drops the reply text;
// on failure the reply is the empty text.
uint32_t vrMciSendString(const char* command, char* reply, uint32_t replyLength);
// Installs a back end (null: the host's).
void vrMciSetBackend(vrMciBackend backend, void* user);
