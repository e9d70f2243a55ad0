// The game context: its stored form field by field, the defaults and the
// start-up load through the save store.
#include "game/context/vivar_context.h"

#include <atomic>
#include <cstring>

#include "core/files/save_store.h"
#include "core/util/little_endian.h"

// The 14 characters and the closing NUL fill the array exactly, so a copy of VivarContextNameSize
// bytes brings the terminator along.
const char kVivarUnsetName[VivarContextNameSize] = "______________";
VivarContext g_VivarContext;

namespace {
// The save store reads into and writes from this block.
uint8_t g_ContextBlock[VivarContextSize];
// Set by a start-up that found only unreadable saves; taken by a screen.
bool g_UnreadableNotice = false;
// A failed save no screen stayed to tell; the statistics may save from the
// lobby's thread.
std::atomic<bool> g_UntoldSaveFailed{false};

// The cast keeps the bit pattern, so negative values survive the round trip: -1 is stored as four
// 0xFF bytes and GetI32 reads it back as -1.
void PutI32(uint8_t* p, int32_t v) { vrStore32LE(p, static_cast<uint32_t>(v)); }
int32_t GetI32(const uint8_t* p) { return static_cast<int32_t>(vrLoad32LE(p)); }

// A text field: as many bytes as the field, the text's own NUL kept.
void PutText(uint8_t* p, const char* text, size_t size) { std::memcpy(p, text, size); }
// The last byte is overwritten whatever was stored: a 15-byte name without a NUL keeps its first
// 14 characters. vivar_ContextIsValid relies on this when it hands playerId to strcmp.
void GetText(char* text, const uint8_t* p, size_t size) {
  std::memcpy(text, p, size);
  text[size - 1] = 0;
}

// p is the start of the entry, not of the block: the rank offsets count from it, and the caller
// adds the entry's place.
void PutRank(uint8_t* p, const VivarRankEntry& e) {
  namespace O = VivarContextOffset;
  PutI32(p + O::rankScore, e.score);
  PutText(p + O::rankName, e.name, VivarContextNameSize);
  p[O::rankPlatform] = e.platform;
  PutI32(p + O::rankRow, e.rowIndex);
}
void GetRank(VivarRankEntry* e, const uint8_t* p) {
  namespace O = VivarContextOffset;
  e->score = GetI32(p + O::rankScore);
  GetText(e->name, p + O::rankName, VivarContextNameSize);
  e->platform = p[O::rankPlatform];
  e->rowIndex = GetI32(p + O::rankRow);
}

// Clearing the whole field first supplies the closing NUL and leaves no old bytes behind the text,
// which PutText would store too. A null text gives an empty field; 20 characters for a 15-byte
// field are cut to 14.
void CopyText(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  if (!text) return;
  size_t n = std::strlen(text);
  if (n >= size) n = size - 1;
  std::memcpy(field, text, n);
}
}  // namespace

VivarContext* vivar_GetContext() { return &g_VivarContext; }

void vivar_ContextToBytes(const VivarContext& c, uint8_t* out) {
  namespace O = VivarContextOffset;
  // The same block serves every save, so the ranges no field covers, such as bytes 1062 to 1081
  // between rankPosition and networkGameId, have to be zeroed here.
  std::memset(out, 0, VivarContextSize);
  vrStore32LE(out + O::magic, c.magic);
  vrStore32LE(out + O::version, c.version);
  PutText(out + O::playerId, c.playerId, VivarContextIdSize);
  PutText(out + O::nickname, c.nickname, VivarContextNameSize);
  PutI32(out + O::score, c.score);
  PutI32(out + O::levelShown, c.levelShown);
  PutI32(out + O::level, c.level);
  PutI32(out + O::rankPosition, c.rankPosition);
  PutText(out + O::networkGameId, c.networkGameId, VivarContextIdSize);
  // The three entries land at 2105, 2129 and 2153; rankPrev follows at 2177.
  for (int i = 0; i < 3; ++i) PutRank(out + O::rankTop + i * VivarRankEntrySize, c.rankTop[i]);
  PutRank(out + O::rankPrev, c.rankPrev);
  PutRank(out + O::rankNext, c.rankNext);
  PutI32(out + O::landscape, c.landscape);
  PutI32(out + O::robotDelay, c.robotDelay);
  out[O::soundOn] = c.soundOn;
  PutI32(out + O::language, c.language);
  PutI32(out + O::backdrop, c.backdrop);
  PutI32(out + O::blinkHeld, c.blinkHeld);
  std::memcpy(out + O::savedGame, c.savedGame, VivarRecordSize);
}

// Numbers are taken over as stored, without a range check. vivar_ContextIsValid looks only at
// magic, version and identity, so users of the other fields must cope with odd values, as
// vivar_ChooseDicoLanguage does for language.
void vivar_ContextFromBytes(VivarContext* c, const uint8_t* in) {
  namespace O = VivarContextOffset;
  c->magic = vrLoad32LE(in + O::magic);
  c->version = vrLoad32LE(in + O::version);
  GetText(c->playerId, in + O::playerId, VivarContextIdSize);
  GetText(c->nickname, in + O::nickname, VivarContextNameSize);
  c->score = GetI32(in + O::score);
  c->levelShown = GetI32(in + O::levelShown);
  c->level = GetI32(in + O::level);
  c->rankPosition = GetI32(in + O::rankPosition);
  GetText(c->networkGameId, in + O::networkGameId, VivarContextIdSize);
  for (int i = 0; i < 3; ++i) GetRank(&c->rankTop[i], in + O::rankTop + i * VivarRankEntrySize);
  GetRank(&c->rankPrev, in + O::rankPrev);
  GetRank(&c->rankNext, in + O::rankNext);
  c->landscape = GetI32(in + O::landscape);
  c->robotDelay = GetI32(in + O::robotDelay);
  c->soundOn = in[O::soundOn];
  c->language = GetI32(in + O::language);
  c->backdrop = GetI32(in + O::backdrop);
  c->blinkHeld = GetI32(in + O::blinkHeld);
  std::memcpy(c->savedGame, in + O::savedGame, VivarRecordSize);
}

void vivar_ContextSetDefaults(VivarContext* c, const char* deviceId) {
  std::memset(c, 0, sizeof *c);
  c->magic = VivarContextMagic;
  c->version = VivarContextVersion;
  std::memcpy(c->nickname, kVivarUnsetName, VivarContextNameSize);
  c->score = 0;
  c->soundOn = 1;
  CopyText(c->playerId, VivarContextIdSize, deviceId);
}

void vivar_ContextSetDefaultsAfterReject(VivarContext* c, const char* deviceId) {
  vivar_ContextSetDefaults(c, deviceId);
  VivarRankEntry* entries[5] = {&c->rankTop[0], &c->rankTop[1], &c->rankTop[2], &c->rankPrev, &c->rankNext};
  for (VivarRankEntry* e : entries) {
    std::memcpy(e->name, kVivarUnsetName, VivarContextNameSize);
    e->score = 0;
    e->platform = 0;
    e->rowIndex = 0;
  }
}

// A null device id is compared as an empty text, which matches the empty playerId that CopyText
// makes from a null id.
int vivar_ContextIsValid(const VivarContext& c, const char* deviceId) {
  return c.magic == VivarContextMagic && c.version == VivarContextVersion &&
         std::strcmp(c.playerId, deviceId ? deviceId : "") == 0;
}

VivarContextLoad vivar_LoadContext(const char* storeName, const char* deviceId, const char* userName,
                                   uint32_t saveVersion) {
  vivar_ContextSetDefaults(&g_VivarContext, deviceId);
  vivar_ContextToBytes(g_VivarContext, g_ContextBlock);
  g_UnreadableNotice = false;
  g_UntoldSaveFailed = false;
  // A store that cannot be read leaves the block as it was: the defaults.
  if (vrMemcardOpen(storeName, g_ContextBlock, VivarContextSize, userName, saveVersion) != VR_MEMCARD_OK) {
    // The context still holds the defaults at this point; writing the block again makes the two
    // agree whatever the failed open did to the block.
    vivar_ContextToBytes(g_VivarContext, g_ContextBlock);
    if (vrMemcardGetFound() != VR_MEMCARD_FOUND_UNREADABLE) return VivarContextMissing;
    g_UnreadableNotice = true;
    return VivarContextUnreadable;
  }
  vivar_ContextFromBytes(&g_VivarContext, g_ContextBlock);
  if (vivar_ContextIsValid(g_VivarContext, deviceId)) return VivarContextLoaded;
  // One failed check drops everything that was loaded, not only the field that differed. The block
  // is brought in step with the context, but no save is made here.
  vivar_ContextSetDefaultsAfterReject(&g_VivarContext, deviceId);
  vivar_ContextToBytes(g_VivarContext, g_ContextBlock);
  return VivarContextRejected;
}

int vivar_SaveContext() {
  vivar_ContextToBytes(g_VivarContext, g_ContextBlock);
  const int result = vrMemcardSave(g_ContextBlock);
  // Only success touches the flag. The caller gets a failure as the result and passes it to
  // vivar_NoteUntoldSave when no screen can tell it.
  if (result == VR_MEMCARD_OK) g_UntoldSaveFailed = false;
  return result;
}

void vivar_NoteUntoldSave(int saveResult) { g_UntoldSaveFailed = saveResult != VR_MEMCARD_OK; }

bool vivar_UntoldSaveFailed() { return g_UntoldSaveFailed; }

bool vivar_TakeUnreadableNotice() {
  const bool notice = g_UnreadableNotice;
  g_UnreadableNotice = false;
  return notice;
}

// The count's offset, 2262, is measured from the start of the block and savedGame begins at 2258,
// so the read is at byte 4 of the saved game.
uint32_t vivar_ContextSavedGameCount(const VivarContext& c) {
  return vrLoad32LE(c.savedGame + (VivarContextOffset::savedGameCount - VivarContextOffset::savedGame));
}
