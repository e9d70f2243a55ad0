// Host file system: thin wrappers over the C library's streams and the
// directory calls. Names use "/" as separator; a backslash is taken as one
// too. Names are case-sensitive.
#pragma once
#include <cstddef>
#include <cstdint>

// A host stream. It is the value a vrFile handle holds for a disk file.
struct vrHostFile;

// Streams. Open for reading ("rb") refuses directories; null on failure.
vrHostFile* vrFileHostOpen(const char* name);
// Create or truncate for writing ("wb").
vrHostFile* vrFileHostCreate(const char* name);
// Open an existing file for reading and writing ("rb+").
vrHostFile* vrFileHostOpenUpdate(const char* name);
// 0; non-zero when the buffered bytes could not be written (errno tells why).
int vrFileHostClose(vrHostFile* file);
size_t vrFileHostRead(void* buffer, size_t size, size_t count, vrHostFile* file);
size_t vrFileHostWrite(const void* buffer, size_t size, size_t count, vrHostFile* file);
long vrFileHostTell(vrHostFile* file);
int vrFileHostSeek(vrHostFile* file, long offset, int origin);  // 0 on success
int vrFileHostEof(vrHostFile* file);

// 1 when the file opens for reading; 0 for a null name.
int vrFileHostExists(const char* name);
// The low 32 bits of a regular file's size; 0 when absent or not a file.
uint32_t vrFileHostSize(const char* name);

// Dumps bytes as decimal text ("%d, ", 30 to a line) to a new file.
int vrFileWriteBytesAsText(const char* name, const uint8_t* bytes, uint32_t count);
// Appends every byte of source to destination as "%d," (512 to a line).
int vrFileDumpAsText(const char* source, const char* destination);

// Copies a name with backslashes turned into "/" (at most size - 1 chars).
// Returns 0 when it does not fit.
int vrFileHostName(char* out, size_t size, const char* name);
