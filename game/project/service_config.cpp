/*
 * Keeps the masked texts as a compile-time constant, copies them into the writable table during
 * static initialisation, and hands the host on to the network service once the table has been
 * unmasked.
 */
#include "game/project/service_config.h"

#include <cstring>

#include "game/netsync/net_service.h"

namespace {
bool g_Unmasked = false;
// Every byte with bit 7 set: the host "127.0.0.1", the other texts empty.
struct MaskedTexts {
  char text[VivarServiceTextCount][VivarServiceTextSize];
};
constexpr MaskedTexts Mask(const char* host) {
  MaskedTexts m{};
  for (int i = 0; i < VivarServiceTextCount; ++i)
    for (int j = 0; j < VivarServiceTextSize; ++j) m.text[i][j] = static_cast<char>(0x80);
  // Stops after 31 characters, so the last byte stays 0x80 and turns into the terminator: '1' is
  // stored as 0xB1 and flips back to 0x31, while 0x80 flips to 0.
  for (int j = 0; host[j] && j < VivarServiceTextSize - 1; ++j) m.text[0][j] = static_cast<char>(host[j] | 0x80);
  return m;
}
constexpr MaskedTexts kMasked = Mask("127.0.0.1");
}  // namespace

char g_VivarServiceConfig[VivarServiceTextCount][VivarServiceTextSize];
namespace {
struct CopyMasked {
  CopyMasked() {
    for (int i = 0; i < VivarServiceTextCount; ++i)
      for (int j = 0; j < VivarServiceTextSize; ++j) g_VivarServiceConfig[i][j] = kMasked.text[i][j];
  }
} g_CopyMasked;
}  // namespace

void vivar_UnmaskServiceConfig() {
  // A second XOR would mask the texts again.
  if (g_Unmasked) return;
  g_Unmasked = true;
  for (auto& text : g_VivarServiceConfig)
    for (char& c : text) c = static_cast<char>(c ^ 0x80);
  g_VivarServiceConfig[VivarServiceHostText][VivarServiceTextSize - 1] = 0;
  vivar_NetSetServiceHost(g_VivarServiceConfig[VivarServiceHostText]);
}

const char* vivar_ServiceHost() { return vivar_NetServiceHost(); }

void vivar_SetServiceHost(const char* host) {
  // Done first, so that a later unmask call cannot flip the new host's bytes.
  vivar_UnmaskServiceConfig();
  char* text = g_VivarServiceConfig[VivarServiceHostText];
  std::memset(text, 0, VivarServiceTextSize);
  if (host) std::strncpy(text, host, VivarServiceTextSize - 1);
  vivar_NetSetServiceHost(text);
}
