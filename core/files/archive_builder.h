// Archive builders: create an empty archive and add one file or one folder
// level to it, packed (LZO1X-1 blocks, version 0x103) or stored (raw bytes,
// version 0x102). Entries are keyed by the base name only, so two files of
// one name cannot both be found. Files whose name ends in ".data" are never
// added. The archive system must be initialised (vrBigFileInit): its
// name-list capacity bounds the entry count and folders are listed in its
// memory block, names cut to its name slot length minus one.
//
// An archive is never left half written: every call writes it whole beside
// its file and puts it in place only once every write and the close
// succeeded (platform/posix/host_files.h); when any failed, the file stays
// byte for byte as it was and vrBigFileWriteError tells why.
#pragma once

// Creates (truncating) an archive of count free entries; ".data" is set as
// the extension unless the name has it. A count below 0 or above the
// name-list capacity gives that capacity. 1, or 0 on failure.
int vrBigFileCreate(const char* name, int count);
int vrBigFileCreateStored(const char* name, int count);

// Creates the archive as vrBigFileCreate does and adds the files of one
// folder level as vrBigFileAddDir does, in one write: the file at name is
// replaced only by the whole new archive. The count of files added, or -1
// when the archive could not be made (the file is then as it was).
int vrBigFileBuild(const char* name, int count, const char* directory);
int vrBigFileBuildStored(const char* name, int count, const char* directory);

// The system's error number (errno) that made the last create, build or add
// fail to write or open its archive; 0 when its writing failed in nothing
// (files passed over, a full table or a file that is not an archive are no
// write errors).
int vrBigFileWriteError();

// Mode 0 adds a folder, mode 1 one file.
int vrBigFileAdd(int mode, const char* source, const char* archive);
int vrBigFileAddStored(int mode, const char* source, const char* archive);

// The files of one folder level; returns how many were added (0 on
// failure: nothing is then added). A full table stops the walk; files added
// so far stay. The stored variant opens the archive from inside the folder,
// so a relative archive name is taken relative to it (vrBigFileBuildStored
// takes it relative to the current folder).
int vrBigFileAddDir(const char* directory, const char* archive);
int vrBigFileAddDirStored(const char* directory, const char* archive);

// One file; 1 when it was added, else 0.
int vrBigFileAddFile(const char* path, const char* archive);
int vrBigFileAddFileStored(const char* path, const char* archive);
