// The player's persistent state: identity, nickname, level and ranking
// figures, display and game options, the network game in progress and a
// saved game. There is one, g_VivarContext. Its stored form is the whole
// block of the save store "vivar.bin": VivarContextSize bytes, little-endian,
// at the offsets of VivarContextOffset, written and read field by field.
// Every change is saved by writing the whole block (vivar_SaveContext).
// Main thread, except the worker threads that fill fields and then save.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/rules/game_record.h"

enum {
  VivarContextSize = 7548,
  VivarContextMagic = 0xEEFEFDFCu,
  VivarContextVersion = 531,
  VivarContextIdSize = 1023,
  VivarContextNameSize = 15,
  VivarRankEntrySize = 24,
};

// The name stored for "not chosen": 14 underscores.
extern const char kVivarUnsetName[VivarContextNameSize];

// One row of the ranking.
struct VivarRankEntry {
  int32_t score;
  char name[VivarContextNameSize];
  uint8_t platform;  // the first letter of the row's identifier
  int32_t rowIndex;
};

struct VivarContext {
  uint32_t magic;
  uint32_t version;
  char playerId[VivarContextIdSize];
  char nickname[VivarContextNameSize];
  int32_t score;
  int32_t levelShown;
  int32_t level;         // 0 none, 1..4 novice, amateur, confirme, maitre
  int32_t rankPosition;  // 0 = first
  char networkGameId[VivarContextIdSize];
  VivarRankEntry rankTop[3];
  VivarRankEntry rankPrev;
  VivarRankEntry rankNext;
  int32_t landscape;     // 0 portrait
  int32_t robotDelay;    // 0..9 seconds
  uint8_t soundOn;
  int32_t language;      // dictionary language + 1; 0 not chosen yet
  int32_t backdrop;      // 0..4
  int32_t blinkHeld;
  // The saved game in its stored form (VivarRecordToBytes); bytes 4..7 are
  // its player count: 4 when a saved game exists.
  uint8_t savedGame[VivarRecordSize];
};

// Byte offsets of the stored form; the ranges between them that no field
// covers are reserved and written as zero.
namespace VivarContextOffset {
constexpr size_t magic = 0, version = 4, playerId = 8, nickname = 1031, score = 1046, levelShown = 1050,
                 level = 1054, rankPosition = 1058, networkGameId = 1082, rankTop = 2105, rankPrev = 2177,
                 rankNext = 2201, landscape = 2225, robotDelay = 2237, soundOn = 2241, language = 2242,
                 backdrop = 2246, blinkHeld = 2254, savedGame = 2258, savedGameCount = 2262, end = 7337;
// Inside a rank entry.
constexpr size_t rankScore = 0, rankName = 4, rankPlatform = 19, rankRow = 20;
}  // namespace VivarContextOffset

static_assert(VivarContextOffset::nickname == VivarContextOffset::playerId + VivarContextIdSize, "nickname follows id");
static_assert(VivarContextOffset::score == VivarContextOffset::nickname + VivarContextNameSize, "score follows nickname");
static_assert(VivarContextOffset::networkGameId == VivarContextOffset::rankPosition + 4 + 20, "20 reserved bytes");
static_assert(VivarContextOffset::rankTop == VivarContextOffset::networkGameId + VivarContextIdSize, "ranks follow");
static_assert(VivarContextOffset::rankPrev == VivarContextOffset::rankTop + 3 * VivarRankEntrySize, "rankPrev");
static_assert(VivarContextOffset::rankNext == VivarContextOffset::rankPrev + VivarRankEntrySize, "rankNext");
static_assert(VivarContextOffset::landscape == VivarContextOffset::rankNext + VivarRankEntrySize, "landscape");
static_assert(VivarContextOffset::robotDelay == VivarContextOffset::landscape + 4 + 8, "8 reserved bytes");
static_assert(VivarContextOffset::language == VivarContextOffset::soundOn + 1, "language after the sound byte");
static_assert(VivarContextOffset::blinkHeld == VivarContextOffset::backdrop + 4 + 4, "4 reserved bytes");
static_assert(VivarContextOffset::savedGame == VivarContextOffset::blinkHeld + 4, "saved game");
static_assert(VivarContextOffset::end == VivarContextOffset::savedGame + VivarRecordSize, "saved game size");
static_assert(VivarContextOffset::end + 211 == VivarContextSize, "211 reserved bytes close the block");
static_assert(VivarContextOffset::rankRow + 4 == VivarRankEntrySize, "rank entry is 24 bytes");

extern VivarContext g_VivarContext;

VivarContext* vivar_GetContext();

// The stored form: exactly VivarContextSize bytes, reserved ranges zero.
void vivar_ContextToBytes(const VivarContext& context, uint8_t* out);
// Reads every field of a stored form; texts are cut to their field with a
// closing NUL, so a damaged text never runs past its field.
void vivar_ContextFromBytes(VivarContext* context, const uint8_t* bytes);

// The start values: every field zero, magic, version, nickname unset,
// soundOn 1 and the device identity (cut to its field).
void vivar_ContextSetDefaults(VivarContext* context, const char* deviceId);
// The defaults after a store that failed the checks: in addition the five
// rank entries get the unset name (numbers and letters stay zero).
void vivar_ContextSetDefaultsAfterReject(VivarContext* context, const char* deviceId);
// 1 when a loaded context may be kept: magic, version and identity match.
int vivar_ContextIsValid(const VivarContext& context, const char* deviceId);

// What vivar_LoadContext did.
enum VivarContextLoad {
  VivarContextLoaded = 0,     // the store's context was kept
  VivarContextRejected = 1,   // loaded but foreign or of another version: defaults, rank names unset
  VivarContextMissing = 2,    // no store: defaults, rank names empty
  VivarContextUnreadable = 3, // saves were there but none could be read: defaults, rank names empty
};
// Start-up: defaults, then the save store storeName (in the program's
// folder) opened over the block (its previous generation when the file is
// damaged); the loaded context is kept only when it passes the checks.
// userName and saveVersion go to the store as its record. When saves were
// there but none could be read, the player is told once: see
// vivar_TakeUnreadableNotice.
VivarContextLoad vivar_LoadContext(const char* storeName, const char* deviceId, const char* userName,
                                   uint32_t saveVersion);
// Writes the whole context to the save store; the store's result code
// (VR_MEMCARD_OK = 0 when the store holds it). A save the store holds
// clears the untold failure below (the whole block is written).
int vivar_SaveContext();
// The result of a save of the context made with no screen staying to tell
// its failure (the end-of-game statistics, rankings taken over after their
// screen was left): a failure is kept until a save of the context lands
// (VR_MEMCARD_OK here or from vivar_SaveContext), and the main menu tells
// it. Any thread.
void vivar_NoteUntoldSave(int saveResult);
// True while such a failed save has not landed.
bool vivar_UntoldSaveFailed();
// True once after a start-up whose saves could not be read: the first
// screen that can tell the player takes it.
bool vivar_TakeUnreadableNotice();
// The saved game's player count (4 when a saved game exists).
uint32_t vivar_ContextSavedGameCount(const VivarContext& context);
