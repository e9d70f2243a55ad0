// Every writer of a file on a target that cannot take it: /dev/full, and a
// small file system left with 8 KiB or nothing free. Each must fail with a
// reason and a non-zero status (0 from a call), leave the file it would have
// replaced byte for byte, and leave no temporary file behind. One table of
// writers, run against each target.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/files/archive_builder.h"
#include "core/files/archive_format.h"
#include "core/files/file_layer.h"
#include "platform/posix/host_files.h"
#include "tests/core/files/file_test_util.h"

namespace {
namespace fs = std::filesystem;

const std::string kBin = VIVAR_BINARY_DIR;
const std::string kPicconv = kBin + "/tools/picconv/picconv";
const std::string kBigfile = kBin + "/tools/bigfile/bigfile";
const std::string kStringtable = kBin + "/tools/stringtable/vivar_stringtable";
const std::string kNoSpace = std::strerror(ENOSPC);

// What a writer did: its status (a call's failure is 1) and what it said.
struct Outcome {
  int status = 0;
  std::string said;
};

Outcome Run(const std::string& command) {
  Outcome o;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return {-1, "cannot run " + command};
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) o.said.append(buf, n);
  const int status = pclose(p);
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

// A call: 1 (success) as status 0, else status 1 and errno's reason.
Outcome Call(bool ok) { return ok ? Outcome{0, ""} : Outcome{1, std::strerror(errno)}; }

// Where a writer reads from (a folder on an ordinary disk) and the file it
// writes (in the target folder).
struct Place {
  std::string src;
  std::string target;
};

// A writer: the file name it writes, what it finds there beforehand (made in
// src: the target's old contents), how it writes about `size` bytes, and
// what it says of /dev/full ("" for a writer that replaces a link, never
// writing through it, so it meets no device). Each writes a large file (a failure shows at a
// write) and a small one (it shows only at the close).
struct Writer {
  const char* what;
  const char* file;
  std::function<std::vector<uint8_t>(const std::string& src)> old;
  std::function<Outcome(const Place&, size_t size)> write;
  std::string devFullSays = kNoSpace;
};
const size_t kSizes[] = {12000, 2000};

// A square picture of noise of about size bytes, as an uncompressed TGA.
std::string NoisePicture(const std::string& src, size_t size) {
  const uint8_t side = size > 4000 ? 64 : 26;
  std::vector<uint8_t> tga(18, 0);
  tga[2] = 2;                                    // true colour
  tga[12] = side, tga[14] = side, tga[16] = 24;  // 24 bits
  const auto pixels = filetest::Bytes(size_t(side) * side * 3, 7);
  tga.insert(tga.end(), pixels.begin(), pixels.end());
  filetest::WriteFile(src + "/noise.tga", tga);
  return src + "/noise.tga";
}

// An archive of the files given (in a folder of src of its own), its bytes.
std::vector<uint8_t> Archive(const std::string& src, const std::string& name,
                             const std::vector<std::pair<std::string, size_t>>& files) {
  const std::string folder = src + "/" + name + ".in";
  uint32_t seed = 1;
  for (const auto& f : files) filetest::WriteFile(folder + "/" + f.first, filetest::Bytes(f.second, seed++));
  Run(kBigfile + " create --count 4 " + src + "/" + name + ".data " + folder);
  return filetest::ReadFile(src + "/" + name + ".data");
}

std::vector<uint8_t> OldBytes(const std::string&) { return filetest::Bytes(96, 3); }
std::vector<uint8_t> OldArchive(const std::string& src) { return Archive(src, "old", {{"a.bin", 100}}); }

Outcome Picconv(const Place& at, size_t size) {
  return Run(kPicconv + " " + NoisePicture(at.src, size) + " " + at.target);
}

std::vector<Writer> Writers() {
  return {
      {"picconv to PNG", "out.png", OldBytes, Picconv},
      {"picconv to TGA", "out.tga", OldBytes, Picconv},
      {"picconv to BMP", "out.bmp", OldBytes, Picconv},
      {"bigfile create over an archive (the data maker's archives)", "game.data", OldArchive,
       [](const Place& at, size_t size) {
         filetest::WriteFile(at.src + "/two/a.bin", filetest::Bytes(size / 2, 4));
         filetest::WriteFile(at.src + "/two/b.bin", filetest::Bytes(size / 2, 5));
         return Run(kBigfile + " create --count 4 " + at.target + " " + at.src + "/two");
       }},
      {"the archive builder's create, its table alone", "new.data", OldArchive,
       [](const Place& at, size_t size) {
         if (vrBigFileCreate(at.target.c_str(), int(size / VR_BIGFILE_ENTRY_SIZE))) return Outcome{0, ""};
         return Outcome{1, std::strerror(vrBigFileWriteError())};
       }},
      {"bigfile add", "game.data", OldArchive,
       [](const Place& at, size_t size) {
         filetest::WriteFile(at.src + "/big.bin", filetest::Bytes(size, 6));
         return Run(kBigfile + " add " + at.target + " " + at.src + "/big.bin");
       },
       "not added"},  // a device holds no archive to add to
      {"bigfile extract", "entry.bin", OldBytes,
       [](const Place& at, size_t size) {
         Archive(at.src, "from", {{"entry.bin", size}});
         return Run(kBigfile + " extract " + at.src + "/from.data " + fs::path(at.target).parent_path().string() +
                    " entry.bin");
       }},
      {"the file layer's copy", "copy.bin", OldBytes,
       [](const Place& at, size_t size) {
         filetest::WriteFile(at.src + "/more.bin", filetest::Bytes(size, 8));
         return Call(vrFileAppend(at.target.c_str(), (at.src + "/more.bin").c_str()) != 0);
       }},
      {"the bytes dump", "bytes.txt", OldBytes,
       [](const Place& at, size_t size) {
         const auto bytes = filetest::Bytes(size / 4, 9);  // about 4.5 characters a byte
         return Call(vrFileWriteBytesAsText(at.target.c_str(), bytes.data(), uint32_t(bytes.size())) == 1);
       }},
      {"the data maker's string table (written beside and renamed)", "table.bin", OldBytes,
       [](const Place& at, size_t size) {
         std::string source;
         for (size_t i = 0; source.size() < size; ++i)
           source += "KEY" + std::to_string(i) + "\tthe text of a row, long enough to fill\n";
         filetest::WriteFile(at.src + "/table.tsv", std::vector<uint8_t>(source.begin(), source.end()));
         return Run(kStringtable + " build " + at.src + "/table.tsv " + at.target);
       },
       ""},
      {"the file dump", "dump.txt", OldBytes,
       [](const Place& at, size_t size) {
         filetest::WriteFile(at.src + "/dumped.bin", filetest::Bytes(size / 4, 10));
         return Call(vrFileDumpAsText((at.src + "/dumped.bin").c_str(), at.target.c_str()) == 1);
       }},
  };
}

// Names in a folder, to see that a failed write leaves nothing behind.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class FullTargets : public filetest::ScratchTest {
 protected:
  // The archive system as bigfile sets it up: its capacity bounds a new table.
  static void SetUpTestSuite() {
    static std::vector<uint8_t> memory;
    vrBigFileSettings s = {2048, 1, {2048, 0}, 40, 0, nullptr};
    ASSERT_EQ(vrBigFileCheckSettings(&s), 1);
    memory.assign(s.memorySize, 0);
    s.memory = memory.data();
    ASSERT_EQ(vrBigFileInit(&s), 1);
  }
  std::string Src(const Writer& w) {
    const std::string src = Path(std::string("src_") + w.file);
    fs::remove_all(src);
    fs::create_directories(src);
    return src;
  }
};

// Each writer into /dev/full, through a link of the writer's name (the tools
// take the type from the name): a device is written in place, and the
// failure is told.
TEST_F(FullTargets, DevFullIsRefusedWithAReason) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "this machine has no writable /dev/full";
  for (const Writer& w : Writers()) {
    if (w.devFullSays.empty()) continue;
    for (size_t size : kSizes) {
      SCOPED_TRACE(std::string(w.what) + ", " + std::to_string(size) + " bytes");
      const std::string src = Src(w);
      const std::string out = Path("out");
      fs::remove_all(out);
      fs::create_directories(out);
      const std::string target = out + "/" + w.file;
      fs::create_symlink("/dev/full", target);
      w.old(src);  // the writer's inputs
      const Outcome o = w.write({src, target}, size);
      EXPECT_NE(o.status, 0) << o.said;
      EXPECT_NE(o.said.find(w.devFullSays), std::string::npos) << o.said;
      EXPECT_TRUE(fs::is_symlink(target));
      EXPECT_EQ(Names(out), std::vector<std::string>{w.file});
    }
  }
}

// A small file system of its own, in a mount namespace of this test's own.
// Root only; elsewhere the test says why it skips.
class SmallFileSystem : public FullTargets {
 protected:
  // "" when mounted at mount_, else why not.
  std::string Mount() {
    mount_ = Path("small");
    fs::create_directories(mount_);
    if (geteuid() != 0) return "not root: no file system of its own can be mounted";
    if (unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("private mounts: ") + std::strerror(errno);
    if (mount("tmpfs", mount_.c_str(), "tmpfs", 0, "size=128k") != 0)
      return std::string("mount tmpfs: ") + std::strerror(errno);
    return "";
  }
  void TearDown() override {
    if (!mount_.empty()) umount2(mount_.c_str(), MNT_DETACH);
    FullTargets::TearDown();
  }
  // Fills the file system, then frees `spare` bytes.
  void Fill(size_t spare) {
    const std::string filler = mount_ + "/filler";
    FILE* f = std::fopen(filler.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    setvbuf(f, nullptr, _IONBF, 0);
    static const char page[4096] = {};
    size_t size = 0;
    while (std::fwrite(page, 1, sizeof page, f) == sizeof page) size += sizeof page;
    std::fclose(f);
    ASSERT_GE(size, spare);
    ASSERT_EQ(truncate(filler.c_str(), off_t(size - spare)), 0);
  }
  std::string mount_;
};

TEST_F(SmallFileSystem, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  const std::string why = Mount();
  if (!why.empty()) GTEST_SKIP() << why;
  for (size_t spare : {size_t(8192), size_t(0)}) {
    for (const Writer& w : Writers()) {
      for (size_t size : kSizes) {
        if (size <= spare) continue;  // it fits: nothing fails
        SCOPED_TRACE(std::string(w.what) + ", " + std::to_string(size) + " bytes, " + std::to_string(spare) +
                     " bytes free");
        const std::string src = Src(w);
        for (const auto& e : fs::directory_iterator(mount_)) fs::remove_all(e.path());
        const std::string out = mount_ + "/out";
        fs::create_directories(out);
        const std::string target = out + "/" + w.file;
        const std::vector<uint8_t> old = w.old(src);
        ASSERT_FALSE(old.empty());
        filetest::WriteFile(target, old);
        Fill(spare);
        const Outcome o = w.write({src, target}, size);
        EXPECT_NE(o.status, 0) << o.said;
        EXPECT_NE(o.said.find(kNoSpace), std::string::npos) << o.said;
        EXPECT_EQ(filetest::ReadFile(target), old) << "the old file was not kept";
        EXPECT_EQ(Names(out), std::vector<std::string>{w.file}) << "a temporary file was left";
      }
    }
  }
}
}  // namespace
