// The host's CD audio command service. Linux offers no drive service for
// command strings, so this back end has no drive: every command fails with
// the not-ready code and leaves the reply empty.
#pragma once
#include <cstdint>

uint32_t host_CdAudioCommand(const char* command, char* reply, uint32_t replyLength);
