// The file layer: how every loader reads data. A name is looked up first in
// the mounted archives, by the key of its base name, then on disk. Reads go
// through a 32 KB block buffer; opens nest up to 11 deep and only the
// innermost open file is read. Files are closed in the reverse order of
// opening. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

// A file handle: an opaque token for one open file, never reused, so that a
// closed handle or one of an outer level is refused. Null means failure.
struct vrFileHandle;
typedef vrFileHandle* vrFile;

enum {
  VR_FILE_MAX_DEPTH = 11,      // nested opens
  VR_FILE_NAME_MAX = 1022,     // characters of a name
  VR_FILE_MAX_ARCHIVES = 2,
};

// Archive-system settings given by start-up.
struct vrBigFileSettings {
  uint32_t nameCapacity;      // names the directory listing holds; largest new archive
  uint32_t archiveCount;      // cut to 2
  uint32_t entryCapacity[2];  // entries of archive 1 and 2
  uint32_t nameSlotLength;    // bytes per listed name
  uint32_t memorySize;        // written by vrBigFileCheckSettings
  void* memory;               // a block of memorySize bytes owned by the caller
};

int vrBigFileCheckSettings(vrBigFileSettings* settings);
int vrBigFileInit(vrBigFileSettings* settings);
void vrBigFileGetSettings(vrBigFileSettings* out);
// Mounts the archive in a file; it may follow other data in that file.
int vrBigFileMount(const char* name);
// The entries whose data a check found damaged: the keys of the first few
// in directory order (the archive stores no names: the caller names them
// from outside), and how many there are in all.
enum { VR_BIGFILE_DAMAGE_KEYS = 4 };
struct vrBigFileDamage {
  uint32_t keys[VR_BIGFILE_DAMAGE_KEYS];
  uint32_t count;
};
// Checks an archive file whole before it is relied on: its header, its
// directory, and that every entry (and, packed, every block of it) lies
// within the file. 1 when sound; otherwise 0 with a short English reason in
// why ("missing", "empty", "no archive header", "truncated"...).
// With damage, the check goes on past the first damaged entry to list them
// (count 0 when the damage is not in an entry's data: the header, the
// directory). Independent of the file layer's set-up; nothing is mounted.
int vrBigFileCheckFile(const char* name, char* why, size_t whySize, vrBigFileDamage* damage = nullptr);
// The same check, and every packed block must also unpack cleanly to its
// size (LZO's own stream check: the damage the format lets a reader find
// without a checksum; blocks stored raw have none). It reads and unpacks
// the whole archive, so start-up runs it on a worker thread: it touches no
// state of the file layer; one call at a time.
int vrBigFileCheckBlocks(const char* name, char* why, size_t whySize, vrBigFileDamage* damage = nullptr);
// Mounts an archive held in memory (the program's own data); the bytes
// must stay valid while it is mounted.
int vrBigFileMountStatic(const void* data, uint32_t size);
void vrBigFileUnmountAll();
void vrBigFileUnmountLast();  // forgets the last archive without closing it

vrFile vrFileOpen(const char* name);
// Reads size x count bytes. Returns size x count, or 0 when the read ran
// past the end of the file (the bytes that exist are delivered) or failed.
uint32_t vrFileRead(void* buffer, uint32_t size, uint32_t count, vrFile file);
int vrFileGetc(vrFile file);  // 0..255, -1 when nothing can be read
int vrFileEof(vrFile file);   // 1 while data remains, 0 once a read ran past the end
uint32_t vrFileTell(vrFile file);
// Origin 0 start, 1 current, 2 end. May reopen the file, so the handle is
// taken by reference. 0 on success, 1 on failure.
int vrFileSeek(vrFile* file, uint32_t offset, int origin);
int vrFileClose(vrFile file);  // 0; -1 for a file that is not the innermost
uint32_t vrFileSize(vrFile file);
uint32_t vrFileSizeByName(const char* name);
int vrFileExists(const char* name);
// Appends the disk file source to the existing disk file destination: the
// bytes appended, or 0 when anything failed (destination is then as it was).
uint32_t vrFileAppend(const char* destination, const char* source);

// Called after each block the layer reads with the block's unpacked size.
typedef void (*vrFileReadCallback)(uint32_t bytes);
void vrFileSetReadCallback(vrFileReadCallback callback);
void vrFileSetByteSwap(int on);
void vrFileSetRetryFlag(int on);
int vrFileGetRetryFlag();
