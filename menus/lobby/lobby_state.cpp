/*
 * Holds the values the lobby screen and the lobby thread share, with the lock for the texts and
 * the words that carry seat requests. lobby_AskSeat stores a word; the serving side reads its seat
 * with lobby_RequestedSeat and hands the same word to lobby_ClearServed when done.
 * lobby_ResetState returns the session to its start before a new one.
 */
#include "menus/lobby/lobby_state.h"

#include <cstdio>
#include <cstring>

#include "game/lobby_row.h"
#include "menus/lobby/lobby_silence.h"
#include "menus/lobby/lobby_thread_requests.h"

char g_LobbyPlayerId[LobbyTextSize];
char g_LobbyNickname[LobbyNameSize];
char g_LobbyHostKey[LobbyTextSize];

std::atomic<uint8_t> g_NetFailed{0};
std::atomic<int32_t> g_NetRetryCount{0};
std::atomic<int32_t> g_LobbyState{0};
std::atomic<int32_t> g_LobbyHostMode{0};
std::atomic<int32_t> g_LobbyReady[4];
std::atomic<int32_t> g_LobbyOwnReady{0};
std::atomic<int32_t> g_LobbySeatedCount{0};
std::atomic<int32_t> g_LobbyListOffset{0};
LobbySeatRequest g_LobbyRobotRequest{0};
LobbySeatRequest g_LobbyFreeRequest{0};
std::atomic<int8_t> g_LobbyPlaying{0};
std::atomic<double> g_LobbyLastTick{0.0};
std::atomic<int32_t> g_LobbyClearReadyAsked{0};

char g_LobbyErrorCode[LobbyErrorSize];
char g_LobbySeatIds[4][LobbyTextSize];
char g_LobbyOwnTableText[LobbyTextSize];
char g_LobbyTableKey[LobbyTextSize];
char g_LobbyListTexts[LobbyListSlots][LobbyTextSize];
char g_LobbyListRows[LobbyListSlots][LobbyRowSize];
char g_LobbyLocalRow[LobbyRowSize];

GLFWmutex g_LobbyMutex = nullptr;

void lobby_Lock() {
  if (g_LobbyMutex) glfwLockMutex(g_LobbyMutex);
}
void lobby_Unlock() {
  if (g_LobbyMutex) glfwUnlockMutex(g_LobbyMutex);
}

void lobby_CopyShared(char* out, size_t size, const char* shared) {
  if (!size) return;
  lobby_Lock();
  // The "%s" format keeps percent signs in the text literal, and the copy is closed with a zero
  // even when cut.
  std::snprintf(out, size, "%s", shared);
  lobby_Unlock();
}

void lobby_GetErrorCode(char* out, size_t size) { lobby_CopyShared(out, size, g_LobbyErrorCode); }

void lobby_GetSeatNames(char out[4][95]) {
  lobby_Lock();
  // The size comes from the shared array because out is only a pointer here.
  std::memcpy(out, g_LobbySeatNames, sizeof g_LobbySeatNames);
  lobby_Unlock();
}

namespace {
std::atomic<LobbyDico> s_Dico{nullptr};
}
namespace {
constexpr uint32_t kSeatMask = 0xffu;     // the seat's byte of a request word
constexpr uint32_t kCountStep = 0x100u;   // one request more in the count above it
}  // namespace

void lobby_AskSeat(LobbySeatRequest& request, int seat) {
  // Only the count is kept from the old word: 0x0201 asked again for seat 3 becomes 0x0303. A
  // clear landing between the load and the store changes just the seat byte, which is dropped here
  // anyway.
  const uint32_t count = (request.load() & ~kSeatMask) + kCountStep;
  request = count | (static_cast<uint32_t>(seat) & kSeatMask);
}

int lobby_RequestedSeat(uint32_t word) { return static_cast<int>(word & kSeatMask); }

void lobby_ClearServed(LobbySeatRequest& request, uint32_t served) {
  // The count stays, so a later request never equals one served before.
  request.compare_exchange_strong(served, served & ~kSeatMask);
}

void lobby_SetDico(LobbyDico dico) { s_Dico = dico; }
LobbyDico lobby_Dico() { return s_Dico.load(); }

// Must not run alongside the lobby thread, since lobby_ForgetHeartbeats clears records that thread
// uses without a lock. The dictionary and the seat names are left as they are.
void lobby_ResetState() {
  g_LobbyHostKey[0] = 0;
  g_NetFailed = 0;
  g_NetRetryCount = 0;
  g_LobbyState = LobbyChoosing;
  g_LobbyHostMode = 0;
  for (auto& r : g_LobbyReady) r = 0;
  g_LobbyOwnReady = 0;
  g_LobbySeatedCount = 0;
  g_LobbyListOffset = 0;
  g_LobbyRobotRequest = 0;
  g_LobbyFreeRequest = 0;
  g_LobbyPlaying = 0;
  g_LobbyLastTick = 0.0;
  g_LobbyClearReadyAsked = 0;
  lobby_ResetCycleAnswers();
  lobby_ForgetHeartbeats();
  lobby_Lock();
  std::memset(g_LobbyErrorCode, 0, sizeof g_LobbyErrorCode);
  std::memset(g_LobbySeatIds, 0, sizeof g_LobbySeatIds);
  std::memset(g_LobbyOwnTableText, 0, sizeof g_LobbyOwnTableText);
  std::memset(g_LobbyTableKey, 0, sizeof g_LobbyTableKey);
  std::memset(g_LobbyListTexts, 0, sizeof g_LobbyListTexts);
  std::memset(g_LobbyListRows, 0, sizeof g_LobbyListRows);
  std::memset(g_LobbyLocalRow, 0, sizeof g_LobbyLocalRow);
  lobby_Unlock();
}
