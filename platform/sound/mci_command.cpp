// Command strings go to the installed back end, or to the host's.
#include "platform/sound/mci_command.h"

#include "platform/posix/host_cdaudio.h"

namespace {
vrMciBackend g_backend = nullptr;
void* g_user = nullptr;
}  // namespace

uint32_t vrMciSendString(const char* command, char* reply, uint32_t replyLength) {
  if (reply && replyLength) reply[0] = 0;
  if (!command) return VR_MCIERR_INVALID_DEVICE_NAME;
  // With a zero length out is null, which keeps the index replyLength - 1 below from wrapping
  // round.
  char* out = replyLength ? reply : nullptr;
  uint32_t result =
      g_backend ? g_backend(g_user, command, out, replyLength) : host_CdAudioCommand(command, out, replyLength);
  if (result != VR_MCI_OK && out) out[0] = 0;
  // Ends the text even if the back end filled the whole reply; with a length of 8, index 7 is
  // overwritten.
  if (out) out[replyLength - 1] = 0;
  return result;
}

void vrMciSetBackend(vrMciBackend backend, void* user) {
  g_backend = backend;
  g_user = backend ? user : nullptr;
}
