// Archive builders: create an empty archive and add one file or one folder
// level to it, packed (LZO1X-1 blocks, version 0x103) or stored (raw bytes,
// version 0x102). Entries are keyed by the base name only, so two files of
// one name cannot both be found. Files whose name ends in ".data" are never
// added. The archive system must be initialised (vrBigFileInit): its
// name-list capacity bounds the entry count and folders are listed in its
// memory block, names cut to its name slot length minus one.
#pragma once

// Creates (truncating) an archive of count free entries; ".data" is set as
// the extension unless the name has it. A count below 0 or above the
// name-list capacity gives that capacity. 1, or 0 on failure.
int vrBigFileCreate(const char* name, int count);
int vrBigFileCreateStored(const char* name, int count);

// Mode 0 adds a folder, mode 1 one file.
int vrBigFileAdd(int mode, const char* source, const char* archive);
int vrBigFileAddStored(int mode, const char* source, const char* archive);

// The files of one folder level; returns how many were added (0 on
// failure). A full table stops the walk; files added so far stay. The
// stored variant opens the archive from inside the folder, so a relative
// archive name is taken relative to it.
int vrBigFileAddDir(const char* directory, const char* archive);
int vrBigFileAddDirStored(const char* directory, const char* archive);

// One file; 1 when it was added, else 0.
int vrBigFileAddFile(const char* path, const char* archive);
int vrBigFileAddFileStored(const char* path, const char* archive);
