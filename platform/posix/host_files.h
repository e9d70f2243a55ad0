// Host file system: thin wrappers over the C library's streams and the
// directory calls. Names use "/" as separator; a backslash is taken as one
// too. Names are case-sensitive.
#pragma once
#include <cstddef>
#include <cstdint>

// A host stream. It is the value a vrFile handle holds for a disk file.
struct vrHostFile;

// Writing never harms the file it replaces. A stream for writing a regular
// file (or a name not yet taken) writes a temporary file of its own beside it
// ("<file>.tmp.XXXXXX", with the file's permissions); its close syncs it and
// renames it over the file only when every write, the flush and the sync
// succeeded. Otherwise the temporary file is removed and the file keeps its
// old bytes. A symlink is followed: the file it names is replaced, the link
// stays. A device, a FIFO or a socket cannot be renamed over: it is written
// in place, and its close still reports every failed write. A folder is
// refused.

// Streams. Open for reading ("rb") refuses directories; null on failure.
vrHostFile* vrFileHostOpen(const char* name);
// A new, empty file for reading and writing, replacing the file at its close.
vrHostFile* vrFileHostCreate(const char* name);
// An existing file for reading and writing from its start, the file's bytes
// copied beside it first; the changes replace it at the close.
vrHostFile* vrFileHostOpenUpdate(const char* name);
// 0 once a written file is in its place; non-zero when a write, the flush,
// the sync or the rename failed (errno tells why; the file is then as it
// was). A stream only read: 0, or non-zero when the close failed.
int vrFileHostClose(vrHostFile* file);
// Closes a stream whose writer gave up: nothing written reaches the file.
void vrFileHostDiscard(vrHostFile* file);
// The temporary file a stream writes beside its file (absolute), or "" for a
// stream that reads or writes in place. A writer that walks the folder its
// file lies in passes over it.
const char* vrFileHostTempName(vrHostFile* file);
size_t vrFileHostRead(void* buffer, size_t size, size_t count, vrHostFile* file);
size_t vrFileHostWrite(const void* buffer, size_t size, size_t count, vrHostFile* file);
long vrFileHostTell(vrHostFile* file);
int vrFileHostSeek(vrHostFile* file, long offset, int origin);  // 0 on success
int vrFileHostEof(vrHostFile* file);

// 1 when the file opens for reading; 0 for a null name.
int vrFileHostExists(const char* name);
// The low 32 bits of a regular file's size; 0 when absent or not a file.
uint32_t vrFileHostSize(const char* name);

// Dumps bytes as decimal text ("%d, ", 30 to a line) to a new file. 1 once
// written whole; 0 (errno tells why) leaves the file as it was.
int vrFileWriteBytesAsText(const char* name, const uint8_t* bytes, uint32_t count);
// Appends every byte of source to destination as "%d," (512 to a line),
// destination made when missing. 1 once written whole; 0 leaves it as it was.
int vrFileDumpAsText(const char* source, const char* destination);

// Copies a name with backslashes turned into "/" (at most size - 1 chars).
// Returns 0 when it does not fit.
int vrFileHostName(char* out, size_t size, const char* name);
