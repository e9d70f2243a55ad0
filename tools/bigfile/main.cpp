// bigfile: builds an archive from a folder, adds files, lists an archive and
// extracts files from it. The game's data is packed with it.
//
// Archives key their entries by the CRC-32 of the base name and keep no
// names, so listing and extracting take the names to look for.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/archive_builder.h"
#include "core/files/archive_format.h"
#include "core/files/dir_listing.h"
#include "core/files/file_layer.h"
#include "core/files/file_layer_state.h"
#include "core/files/file_path.h"
#include "platform/posix/host_dirs.h"
#include "platform/posix/host_files.h"

namespace {
// The same archive-system settings as the game's start-up.
constexpr uint32_t kCapacity = 2048;
// Names handed out by a folder listing are cut to kSlot - 1 characters, so 40 here leaves 39. The
// usage text and WarnSkipped both work from that same figure.
constexpr uint32_t kSlot = 40;

// Returns 2, so that a caller can tell a wrong command line from a command that ran and failed,
// which returns 1.
int Usage() {
  std::fprintf(stderr,
               "usage:\n"
               "  bigfile create [--stored] [--count N] ARCHIVE FOLDER\n"
               "      new archive (packed LZO1X blocks, or raw with --stored) holding the\n"
               "      files of FOLDER (one level; subfolders and *.data files are left out)\n"
               "  bigfile add [--stored] ARCHIVE FILE...\n"
               "      add files to an existing archive (use the archive's own kind)\n"
               "  bigfile list ARCHIVE [NAME...]\n"
               "      header and used entries; entries whose key matches a NAME show it\n"
               "  bigfile extract ARCHIVE OUTDIR NAME...\n"
               "      write the named files (looked up by base name) into OUTDIR\n"
               "Names are keyed by their base name, which must be shorter than 95\n"
               "characters; folder listings keep the first %u characters of a name.\n",
               kSlot - 1);
  return 2;
}

// Backs the archive system for the whole run. It is global because InitArchiveSystem hands out a
// raw pointer into it, so it must not be resized or freed after that.
std::vector<uint8_t> g_Memory;

// The order matters: the check runs first because s.memorySize is read right after it, then the
// buffer is sized from that value, and its address must be in the settings before the init call.
bool InitArchiveSystem() {
  vrBigFileSettings s = {kCapacity, 1, {kCapacity, 0}, kSlot, 0, nullptr};
  if (!vrBigFileCheckSettings(&s)) return false;
  g_Memory.assign(s.memorySize, 0);
  s.memory = g_Memory.data();
  return vrBigFileInit(&s) == 1;
}

// Paths starting with either slash pass unchanged. Others are joined to the current directory with
// no separator added, so this relies on vrGetCurrentDir ending its result with one. If the
// directory can't be had, the relative path is returned as it came.
std::string Absolute(const std::string& path) {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return path;
  char cwd[1024];
  if (!vrGetCurrentDir(cwd)) return path;
  return std::string(cwd) + path;
}

std::string WithDataExtension(std::string name) {
  std::vector<char> buf(name.begin(), name.end());
  // The extension helpers edit a C string in place, so the copy gets 8 zero bytes of room: ".data"
  // needs 5 and the terminator 1.
  buf.resize(name.size() + 8, 0);
  if (!vrFileHasExtension(buf.data(), ".data")) vrFileSetExtension(buf.data(), ".data");
  return buf.data();
}

// Why the archive builder could not write: the system's reason, when it gave one.
std::string BuildTrouble() {
  // Zero means that no write error was recorded. The empty string lets callers append the result
  // to a message without testing it.
  const int error = vrBigFileWriteError();
  return error ? std::string(": ") + std::strerror(error) : std::string();
}

// Warns about what a folder walk will leave out.
std::string g_Folder;
// Called by vrListDir for the entries it finds, with just a name and attributes, which is why the
// folder comes from g_Folder. Folders are tested first, so one named like an archive gets a single
// message. A name of 39 characters may be whole or cut, and only the look on disk tells which.
int WarnSkipped(const char* name, uint8_t attributes) {
  if (attributes & VR_ATTR_DIRECTORY) {
    std::fprintf(stderr, "bigfile: folder not entered: %s\n", name);
  } else if (std::strlen(name) >= kSlot - 1 && !vrFileHostExists((g_Folder + "/" + name).c_str())) {
    // The listing cut the name: no file has it.
    std::fprintf(stderr, "bigfile: name longer than %u characters, not added: %s...\n", kSlot - 1, name);
  } else if (vrFileHasExtension(name, ".data")) {
    std::fprintf(stderr, "bigfile: archive not packed into an archive: %s\n", name);
  }
  return 1;
}

int Create(int argc, char** argv) {
  bool stored = false;
  int count = static_cast<int>(kCapacity);
  int i = 0;
  // Options end at the first argument without a dash, so they must come before the archive. A
  // --count with no value after it falls through to the usage text.
  for (; i < argc && argv[i][0] == '-'; ++i) {
    if (!std::strcmp(argv[i], "--stored")) {
      stored = true;
    } else if (!std::strcmp(argv[i], "--count") && i + 1 < argc) {
      count = std::atoi(argv[++i]);
    } else {
      return Usage();
    }
  }
  if (argc - i != 2) return Usage();
  const std::string archive = WithDataExtension(Absolute(argv[i]));
  const std::string folder = Absolute(argv[i + 1]);
  // Must be set before vrListDir below, since WarnSkipped reads it to check names on disk.
  g_Folder = folder;
  std::string pattern = folder + "/*.*";
  if (!vrListDir(pattern.c_str(), WarnSkipped)) {
    std::fprintf(stderr, "bigfile: cannot list folder %s (missing or empty)\n", folder.c_str());
    return 1;
  }
  // Taken before the build, so that a listing made during the build can't change the figure.
  const uint32_t listed = vrListDirCount();
  // One write: an archive already there is replaced only by the whole new one.
  const int added = (stored ? vrBigFileBuildStored : vrBigFileBuild)(archive.c_str(), count, folder.c_str());
  if (added < 0) {
    std::fprintf(stderr, "bigfile: cannot write %s%s (nothing changed)\n", archive.c_str(), BuildTrouble().c_str());
    return 1;
  }
  std::printf("%s: %d file(s) added, %s\n", archive.c_str(), added, stored ? "stored" : "packed");
  if (listed >= kCapacity) std::fprintf(stderr, "bigfile: the folder holds more than %u names\n", kCapacity);
  // Names found but none added counts as a failure. With 3 names listed and 0 added the exit code
  // is 1.
  return added > 0 || listed == 0 ? 0 : 1;
}

int Add(int argc, char** argv) {
  // Recognised only as the first argument; stepping argv past it lets the rest treat argv[0] as
  // the archive either way.
  bool stored = argc > 0 && !std::strcmp(argv[0], "--stored");
  if (stored) --argc, ++argv;
  if (argc < 2) return Usage();
  const std::string archive = Absolute(argv[0]);
  int failed = 0;
  // A file that fails is counted and the loop goes on, so files added before or after it stay in
  // the archive and the exit code still reports the trouble.
  for (int i = 1; i < argc; ++i) {
    const std::string file = Absolute(argv[i]);
    if ((stored ? vrBigFileAddFileStored : vrBigFileAddFile)(file.c_str(), archive.c_str()) != 1) {
      // A recorded write error means the system refused the write; without one, the file was
      // turned down for one of the reasons in the second message.
      if (vrBigFileWriteError())
        std::fprintf(stderr, "bigfile: not added, %s left as it was%s: %s\n", archive.c_str(), BuildTrouble().c_str(),
                     argv[i]);
      else
        std::fprintf(stderr, "bigfile: not added (missing, *.data, name too long or archive full): %s\n", argv[i]);
      ++failed;
    }
  }
  return failed ? 1 : 0;
}

// Reads the header and entry table straight from the file instead of mounting it, so argv[0] is
// opened exactly as typed.
int List(int argc, char** argv) {
  if (argc < 1) return Usage();
  vrHostFile* f = vrFileHostOpen(argv[0]);
  if (!f) {
    std::fprintf(stderr, "bigfile: cannot open %s\n", argv[0]);
    return 1;
  }
  uint8_t hb[VR_BIGFILE_HEADER_SIZE];
  // Zeroed so that a file too short for a header still gives the test below defined values.
  vrBigFileHeader h = {};
  if (vrFileHostRead(hb, 1, sizeof hb, f) == sizeof hb) vrBigFileHeaderRead(&h, hb);
  if (h.magic1 != VR_BIGFILE_MAGIC1 || h.magic2 != VR_BIGFILE_MAGIC2 ||
      (h.version != VR_BIGFILE_STORED && h.version != VR_BIGFILE_PACKED)) {
    std::fprintf(stderr, "bigfile: %s is not an archive\n", argv[0]);
    vrFileHostClose(f);
    return 1;
  }
  std::printf("version 0x%x (%s), %u slots\n", h.version, h.version == VR_BIGFILE_PACKED ? "packed" : "stored", h.count);
  std::printf("%6s  %-8s  %10s  %10s  %s\n", "slot", "key", "size", "offset", "name");
  uint32_t used = 0;
  // The table follows the header directly, so plain sequential reads walk it without seeking.
  for (uint32_t i = 0; i < h.count; ++i) {
    uint8_t eb[VR_BIGFILE_ENTRY_SIZE];
    if (vrFileHostRead(eb, 1, sizeof eb, f) != sizeof eb) {
      std::fprintf(stderr, "bigfile: entry table cut short at slot %u\n", i);
      vrFileHostClose(f);
      return 1;
    }
    vrBigFileEntry e;
    vrBigFileEntryRead(&e, eb);
    // A zero key marks a free slot.
    if (e.key == 0) continue;
    ++used;
    const char* name = "";
    // The archive holds keys only, so each given name is keyed again and compared. If several
    // match, the last one is shown.
    for (int k = 1; k < argc; ++k) {
      uint32_t key;
      if (vrBigFileKey(argv[k], &key) && key == e.key) name = vrFileBaseName(argv[k]);
    }
    std::printf("%6u  %08x  %10u  %10u  %s\n", i, e.key, e.size, e.offset, name);
  }
  std::printf("%u used, %u free\n", used, h.count - used);
  vrFileHostClose(f);
  return 0;
}

int Extract(int argc, char** argv) {
  if (argc < 3) return Usage();
  if (!vrBigFileMount(argv[0])) {
    std::fprintf(stderr, "bigfile: cannot mount %s\n", argv[0]);
    return 1;
  }
  const std::string out = argv[1];
  vrMakeDir(out.c_str());
  int failed = 0;
  for (int i = 2; i < argc; ++i) {
    // Only archive entries: the file layer would fall back on the disk.
    uint32_t key;
    int record, entry;
    const char* base = vrFileBaseName(argv[i]);
    // Each step runs only if the one before succeeded, so vrFileOpen is reached just for names
    // that the mounted archive holds.
    vrFile f = vrBigFileKey(base, &key) && vrFileLayerFind(key, &record, &entry) ? vrFileOpen(base) : nullptr;
    if (!f) {
      std::fprintf(stderr, "bigfile: not in the archive: %s\n", argv[i]);
      ++failed;
      continue;
    }
    const uint32_t size = vrFileSize(f);
    std::vector<uint8_t> data(size);
    // The entry is read whole before the target is touched, so a short read leaves the output
    // folder as it was. Empty entries skip the read.
    const bool ok = size == 0 || vrFileRead(data.data(), 1, size, f) == size;
    vrFileClose(f);
    const std::string target = out + "/" + vrFileBaseName(argv[i]);
    if (!ok) {
      std::fprintf(stderr, "bigfile: damaged entry: %s\n", target.c_str());
      ++failed;
      continue;
    }
    // Written beside the target and put in place at the close: a failed
    // write leaves a file already there as it was.
    errno = 0;
    vrHostFile* w = vrFileHostCreate(target.c_str());
    bool written = w && (size == 0 || vrFileHostWrite(data.data(), 1, size, w) == size);
    if (w && !written) vrFileHostDiscard(w);
    // The close can fail too, and the file counts as written only when it returns 0. The handle is
    // given up here or in the discard above, never in both.
    if (written) written = vrFileHostClose(w) == 0;
    if (!written) {
      const std::string why = errno ? std::strerror(errno) : "a folder or not writable";
      std::fprintf(stderr, "bigfile: cannot write %s: %s\n", target.c_str(), why.c_str());
      ++failed;
    } else {
      std::printf("%s (%u bytes)\n", target.c_str(), size);
    }
  }
  vrBigFileUnmountAll();
  return failed ? 1 : 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  if (!InitArchiveSystem()) {
    std::fprintf(stderr, "bigfile: cannot start the archive system\n");
    return 1;
  }
  const std::string cmd = argv[1];
  // The handlers see their own arguments from index 0: "bigfile list a.data" gives List an argc of
  // 1 and "a.data" as argv[0].
  if (cmd == "create") return Create(argc - 2, argv + 2);
  if (cmd == "add") return Add(argc - 2, argv + 2);
  if (cmd == "list") return List(argc - 2, argv + 2);
  if (cmd == "extract") return Extract(argc - 2, argv + 2);
  return Usage();
}
