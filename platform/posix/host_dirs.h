// Host directories: current and program folder, folder changes, file copy
// and delete, and a directory search with Win32-style attribute bits.
#pragma once
#include <cstdint>

// Attribute bits of a listed entry. Every regular file carries the archive
// bit (the host keeps no such flag); names starting with "." are hidden.
enum {
  VR_ATTR_ARCHIVE = 1,
  VR_ATTR_SYSTEM = 2,
  VR_ATTR_READONLY = 4,
  VR_ATTR_HIDDEN = 8,
  VR_ATTR_DIRECTORY = 16,
};

// Buffers passed to the folder functions hold at least 1024 bytes.
int vrGetCurrentDir(char* buffer);  // "/a/b/" form; 0 for null or too long
int vrGetProgramDir(char* buffer);  // the program's folder with its last "/"
// The program file's full path, cut to size - 1 characters; 0 when unknown.
int vrGetProgramPath(char* buffer, int size);
int vrChangeDir(const char* path);
int vrMakeDir(const char* path);
int vrRemoveDir(const char* path);
int vrDeleteFile(const char* name);
int vrCopyFile(const char* destination, const char* source);
int vrGetDriveOfPath(char* buffer);  // drive part of the last path; "" here
int vrFindVolume(char* out);         // no volume folders on this host: 0
int vrFileLayerVersion();            // 5

// One match of a directory search.
struct vrHostFindData {
  char name[256];
  uint32_t size;       // low 32 bits
  uint32_t timeLow;    // modification time (seconds), low and high words
  uint32_t timeHigh;
  uint8_t attributes;  // VR_ATTR_* bits
};

struct vrHostFind;
// Searches the folder part of pattern for names matching its last part
// ("*" and "?" wildcards; "*.*" matches every name). "." and ".." are left
// out. Returns null when nothing matches, else the search with the first
// match in data.
vrHostFind* vrHostFindFirst(const char* pattern, vrHostFindData* data);
int vrHostFindNext(vrHostFind* find, vrHostFindData* data);  // 0 at the end
void vrHostFindClose(vrHostFind* find);
