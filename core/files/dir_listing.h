// Directory listing and name list, held in the archive system's memory
// block (so they hold nothing before vrBigFileInit). Listed names are cut to
// the name slot length minus one.
#pragma once
#include <cstdint>

// Called for each listed entry in order until it returns 0.
typedef int (*vrListDirCallback)(const char* name, uint8_t attributes);
// Lists one folder level (pattern such as "*.*" or "dir/*.png"), folders
// first, then names in byte order. Returns 1, or 0 when nothing matches.
int vrListDir(const char* pattern, vrListDirCallback callback);
uint32_t vrListDirCount();
// The 13-byte record of listed entry i: size, two time words, attributes.
const uint8_t* vrListDirRecord(uint32_t i);

// The record filled for each match of vrEnumFiles.
struct vrEnumRecord {
  uint8_t attributes;
  uint32_t size;
  uint32_t timeLow;
  uint32_t timeHigh;
  char path[1024];  // the pattern's folder and the match's name
};
typedef int (*vrEnumCallback)(const char* path);
int vrEnumFiles(const char* pattern, vrEnumCallback callback);
const vrEnumRecord* vrEnumFilesRecord();

void vrNameListAdd(const char* name);  // ignored beyond the capacity
void vrNameListSort();
// Calls callback for each name until it returns 0, then empties the list.
void vrNameListForEach(int (*callback)(const char* name));
uint32_t vrNameListCount();
