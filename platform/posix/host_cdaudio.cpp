/*
 * Refuses each command unread; a null or zero-length reply is left untouched.
 */
#include "platform/posix/host_cdaudio.h"

#include "platform/sound/mci_command.h"

uint32_t host_CdAudioCommand(const char*, char* reply, uint32_t replyLength) {
  if (reply && replyLength) reply[0] = 0;
  return VR_MCIERR_DEVICE_NOT_READY;
}
