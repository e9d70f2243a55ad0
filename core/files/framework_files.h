// The framework's file access: one current file opened by name through the
// file layer, a byte counter and a base folder for relative names. Each
// operation is repeated (a bounded number of times) while the file layer's
// retry flag stays set, with the file-error handler called before each
// repeat. No nesting through these calls: opening replaces the current file.
#pragma once
#include <cstdint>

#include "core/util/diagnostics.h"
#include "core/files/file_layer.h"

enum { CORE_FILE_PATH_MAX = 1024, CORE_FILE_MAX_RETRIES = 8 };

// A drive path ("C:...") or an absolute path is taken as it is; any other
// name is put under the base folder, or used as it is when there is none.
// Returns the path buffer ("" when the result would not fit).
const char* core_FileFullPath(const char* name);
int core_FileOpen(const char* name, int unused);  // 1 when opened
uint32_t core_FileRead(int file, void* buffer, uint32_t size);
int core_FileClose(int file);  // 0 on success
int core_FileSeek(int file, uint32_t offset);  // 0 on success
uint32_t core_FileSize(const char* name);  // reports "File missing: %s" for 0
int core_FileExists(const char* name);
int core_FileCheckError();

vrFile core_FileGetHandle();
void core_FileSetHandle(vrFile file);
void core_FileSetCurrentName(const char* name);
const char* core_FileGetCurrentName();
void core_FileSetReadCount(uint32_t count);
uint32_t core_FileGetReadCount();
// The folder that prefixes relative names ("" by default: names are taken
// relative to the working folder).
void core_FileSetBaseFolder(const char* folder);
