// The save store: one block of the game (at most 8,192 bytes) kept in one
// file of the program's folder, written whole on each save and read whole at
// start. The file is the fixed image of core/save_store_image.h. A save goes
// to a temporary file that replaces the old one only once written whole, so a
// crash during a save keeps the previous save. Every call may come from any
// thread: saves and loads take turns, so a load never sees half a save and
// the file is always one save whole.
//
// Nothing saved is lost to a damaged file: before a save replaces a good
// file, that file is kept as the previous generation "<file>.prev" (the same
// image); the store's open loads the previous generation when the file is
// damaged, and a damaged file (or folder) is moved aside to
// "<file>.damaged-<date>-<time>", never overwritten; the file is then
// written back at once from the previous generation it loaded, so that two
// good copies stand again. The open also removes the stale temporary files
// that saves cut by a crash left, the file's and its previous generation's.
#pragma once
#include <cstdint>

// Result codes.
enum {
  VR_MEMCARD_OK = 0,
  VR_MEMCARD_CANNOT_OPEN = -3,   // the file cannot be opened (or created)
  VR_MEMCARD_BAD_FILE = -5,      // not read whole, wrong size or fails its check
  VR_MEMCARD_CANNOT_WRITE = -6,  // the image cannot be made or written whole
  VR_MEMCARD_NULL_BLOCK = -7,
  VR_MEMCARD_NOT_READY = -9,     // the store is not initialised
};

// The caller's record. The store reads only size and block.
struct vrMemcardRecord {
  uint32_t size;       // block size, as set by vrMemcardSetSize
  char userName[32];   // at most 31 characters
  uint32_t extra;
  void* block;         // the block the store clears when it is initialised
};

#define VR_MEMCARD_DEFAULT_NAME "memcard.bin"
// Added to the file's name for its previous generation.
#define VR_MEMCARD_PREVIOUS_SUFFIX ".prev"
// A temporary file untouched this long is left from a save cut by a crash.
enum { VR_MEMCARD_STALE_TEMP_SECONDS = 60 };

// What the last vrMemcardOpen found.
enum vrMemcardFound {
  VR_MEMCARD_FOUND_NOTHING = 0,     // neither the file nor its previous generation: a first start
  VR_MEMCARD_FOUND_CURRENT = 1,     // the file was loaded
  VR_MEMCARD_FOUND_PREVIOUS = 2,    // the file was damaged (moved aside); its previous generation was loaded
  VR_MEMCARD_FOUND_UNREADABLE = 3,  // saves were there but none could be read (moved aside)
};

// Prepares the one store record (with a working block of its own) for the
// file name in the program's folder, removes stale temporary files of its
// own and loads the caller's block of size bytes from the file, or from its
// previous generation when the file is damaged or missing (vrMemcardGetFound
// tells which; the file is then written back from it). 0 when loaded; otherwise calls the file-error handler with null
// and returns the file's load code (the block is then left as it was).
int vrMemcardOpen(const char* name, void* block, uint32_t size, const char* userName, uint32_t extra);
vrMemcardFound vrMemcardGetFound();
// Rounds *size up to a multiple of 32 and keeps it as the block size. 0 for
// a null pointer or a size above 8,192 (refused: nothing changes), else 1.
int vrMemcardSetSize(uint32_t* size);
// 1 when record->size equals the block size set and record->block is set:
// the file is the program's folder + name (or "memcard.bin"), the record's
// block is cleared and the store is ready. 0 otherwise.
int vrMemcardInit(const char* name, vrMemcardRecord* record);
// Loads the file alone (no previous generation, nothing moved).
int vrMemcardLoad(void* block);    // VR_MEMCARD_* code; block untouched on failure
// Keeps a good file as the previous generation (a damaged one is moved
// aside), then replaces the file. On failure the file is as it was.
int vrMemcardSave(const void* block);
int vrMemcardCommit(const void* block);  // same as vrMemcardSave

// The file the store reads and writes ("" before vrMemcardInit).
const char* vrMemcardGetPath();
// Forgets the set-up (and frees the working block of vrMemcardOpen).
void vrMemcardShutdown();
