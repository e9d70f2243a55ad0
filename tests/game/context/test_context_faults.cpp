// The context's save store when its files are damaged or its disk refuses a
// save: which save the player gets back, whether they are told, and that no
// good save is ever lost (a damaged file is moved aside whole, a failed save
// leaves the last good one in place; the file is written back from the
// previous generation it lost to). Also the temporaries of saves cut by a
// crash, removed at the next start once stale.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <utime.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/files/save_store.h"
#include "game/context/vivar_context.h"
#include "platform/posix/host_dirs.h"

namespace fs = std::filesystem;

namespace {
const char kDevice[] = "LINUX0a:0b:0c:0d:0e:0f";

std::vector<uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The store in a folder of its own under the program's folder (the store
// takes names relative to the program's folder).
class ContextFaults : public testing::Test {
  public:
  void SetUp() override {
    char dir[1024];
    ASSERT_EQ(1, vrGetProgramDir(dir));
    folderName_ = std::string("context_faults_") + testing::UnitTest::GetInstance()->current_test_info()->name();
    folder_ = fs::path(dir) / folderName_;
    Unmount();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    store_ = folderName_ + "/vivar.bin";
  }
  void TearDown() override {
    vrMemcardShutdown();
    Unmount();
    fs::remove_all(folder_);
  }
  // A small tmpfs over the folder; false (the test then skips) where this
  // process may not mount one.
  bool Mount(const char* options) {
    if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, options) != 0) return false;
    mounted_ = true;
    return true;
  }
  void Unmount() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    mounted_ = false;
  }
  // An empty folder, then two starts that save ALICE, then BOB: the file
  // holds BOB, its previous generation ALICE.
  void TwoSaves() {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    ASSERT_EQ(VR_MEMCARD_OK, StartAndSave("ALICE"));
    ASSERT_EQ(VR_MEMCARD_OK, StartAndSave("BOB"));
  }
  fs::path File() const { return folder_ / "vivar.bin"; }
  fs::path Previous() const { return folder_ / "vivar.bin.prev"; }
  // A start, then a save of the nickname (as the nickname screen does).
  int StartAndSave(const char* nickname) {
    vivar_LoadContext(store_.c_str(), kDevice, "tests", 0);
    vivar_TakeUnreadableNotice();
    std::snprintf(g_VivarContext.nickname, sizeof g_VivarContext.nickname, "%s", nickname);
    const int r = vivar_SaveContext();
    vrMemcardShutdown();
    return r;
  }
  VivarContextLoad Start() {
    VivarContextLoad r = vivar_LoadContext(store_.c_str(), kDevice, "tests", 0);
    vrMemcardShutdown();
    return r;
  }
  // The files a damaged store (or its previous generation) was moved aside
  // to, by their bytes.
  std::vector<std::vector<uint8_t>> MovedAside() const {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& e : fs::directory_iterator(folder_)) {
      const std::string name = e.path().filename().string();
      const size_t mark = name.find(".damaged-");
      if (mark == std::string::npos) continue;
      // The date and time of the move: "YYYYMMDD-HHMMSS".
      EXPECT_EQ(name.size() - mark, std::string(".damaged-20261213-054935").size()) << name;
      out.push_back(e.is_directory() ? std::vector<uint8_t>{'D', 'I', 'R'} : ReadBytes(e.path()));
    }
    return out;
  }

  std::string folderName_, store_;
  fs::path folder_;
  bool mounted_ = false;
};

struct Damage {
  const char* what;
  // Damages the file at path; returns what the moved-aside copy must hold.
  std::vector<uint8_t> (*apply)(const fs::path& path);
};

const Damage kDamages[] = {
    {"truncated",
     [](const fs::path& p) {
       std::vector<uint8_t> b = ReadBytes(p);
       b.resize(4000);
       WriteBytes(p, b);
       return b;
     }},
    {"one bit flipped",
     [](const fs::path& p) {
       std::vector<uint8_t> b = ReadBytes(p);
       b[3001] ^= 0x10;
       WriteBytes(p, b);
       return b;
     }},
    {"empty",
     [](const fs::path& p) {
       WriteBytes(p, {});
       return std::vector<uint8_t>{};
     }},
    {"a folder in its place",
     [](const fs::path& p) {
       fs::remove(p);
       fs::create_directory(p);
       return std::vector<uint8_t>{'D', 'I', 'R'};
     }},
    {"random bytes",
     [](const fs::path& p) {
       std::vector<uint8_t> b(8198);
       uint32_t x = 12345;
       for (auto& c : b) c = static_cast<uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
       WriteBytes(p, b);
       return b;
     }},
};

// With a previous generation: the player gets the save before the damaged
// one back, silently; the damaged file is kept aside whole, and the next
// save neither overwrites it nor loses the generation it came back from.
TEST_F(ContextFaults, ADamagedStoreGivesThePreviousSaveBackAndIsKeptAside) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.what);
    ASSERT_NO_FATAL_FAILURE(TwoSaves());
    const std::vector<uint8_t> damaged = d.apply(File());

    EXPECT_EQ(VivarContextLoaded, vivar_LoadContext(store_.c_str(), kDevice, "tests", 0));
    EXPECT_STREQ("ALICE", g_VivarContext.nickname);
    EXPECT_FALSE(vivar_TakeUnreadableNotice());
    EXPECT_EQ(VR_MEMCARD_FOUND_PREVIOUS, vrMemcardGetFound());
    std::snprintf(g_VivarContext.nickname, sizeof g_VivarContext.nickname, "CAROL");
    ASSERT_EQ(VR_MEMCARD_OK, vivar_SaveContext());
    vrMemcardShutdown();

    EXPECT_EQ(MovedAside(), std::vector<std::vector<uint8_t>>{damaged});
    EXPECT_EQ(VivarContextLoaded, Start());
    EXPECT_STREQ("CAROL", g_VivarContext.nickname);
    // CAROL damaged in turn still leaves ALICE.
    fs::resize_file(File(), 100);
    EXPECT_EQ(VivarContextLoaded, Start());
    EXPECT_STREQ("ALICE", g_VivarContext.nickname);
  }
}

// The start that had to load the previous generation writes the file back
// from it at once: one more fault before the next save (here the previous
// generation cut short) still leaves the save. The same when the file is
// simply gone.
TEST_F(ContextFaults, TheFileIsWrittenBackFromThePreviousSaveAtOnce) {
  std::vector<Damage> damages(std::begin(kDamages), std::end(kDamages));
  damages.push_back({"removed", [](const fs::path& p) {
                       fs::remove(p);
                       return std::vector<uint8_t>{};
                     }});
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    ASSERT_NO_FATAL_FAILURE(TwoSaves());
    d.apply(File());
    EXPECT_EQ(VivarContextLoaded, vivar_LoadContext(store_.c_str(), kDevice, "tests", 0));
    EXPECT_EQ(VR_MEMCARD_FOUND_PREVIOUS, vrMemcardGetFound());
    vrMemcardShutdown();
    const std::vector<uint8_t> previous = ReadBytes(Previous());
    ASSERT_EQ(previous.size(), 8198u);
    EXPECT_TRUE(fs::is_regular_file(File()));
    EXPECT_EQ(ReadBytes(File()), previous);

    fs::resize_file(Previous(), 100);
    EXPECT_EQ(VivarContextLoaded, vivar_LoadContext(store_.c_str(), kDevice, "tests", 0));
    EXPECT_EQ(VR_MEMCARD_FOUND_CURRENT, vrMemcardGetFound());
    EXPECT_STREQ("ALICE", g_VivarContext.nickname);
    vrMemcardShutdown();
  }
}

// With no good generation left: the defaults, and the player is told once;
// both damaged files are kept aside. A foreign store is still dropped
// silently, and a first start says nothing.
TEST_F(ContextFaults, NoReadableSaveIsToldOnceAndForeignOrMissingStoresAreSilent) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.what);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    ASSERT_EQ(VR_MEMCARD_OK, StartAndSave("ALICE"));
    const std::vector<uint8_t> damaged = d.apply(File());
    EXPECT_EQ(VivarContextUnreadable, Start());
    EXPECT_STREQ("______________", g_VivarContext.nickname);
    EXPECT_TRUE(vivar_TakeUnreadableNotice());
    EXPECT_FALSE(vivar_TakeUnreadableNotice());
    EXPECT_EQ(MovedAside(), std::vector<std::vector<uint8_t>>{damaged});
  }
  // Both generations damaged: both kept aside, the player told.
  ASSERT_NO_FATAL_FAILURE(TwoSaves());
  fs::resize_file(File(), 10);
  fs::resize_file(Previous(), 20);
  EXPECT_EQ(VivarContextUnreadable, Start());
  EXPECT_TRUE(vivar_TakeUnreadableNotice());
  EXPECT_EQ(MovedAside().size(), 2u);
  EXPECT_FALSE(fs::exists(Previous()));

  fs::remove_all(folder_);
  fs::create_directories(folder_);
  EXPECT_EQ(VivarContextMissing, Start());
  EXPECT_FALSE(vivar_TakeUnreadableNotice());
  vivar_LoadContext(store_.c_str(), "WIN3200:11:22:33:44:55", "tests", 0);
  ASSERT_EQ(VR_MEMCARD_OK, vivar_SaveContext());
  vrMemcardShutdown();
  EXPECT_EQ(VivarContextRejected, Start());
  EXPECT_FALSE(vivar_TakeUnreadableNotice());
  EXPECT_TRUE(MovedAside().empty());
}

// A save the disk refuses fails with its code and leaves the last good save
// as it was, for this run and the next start.
TEST_F(ContextFaults, ASaveOnAFullOrReadOnlyDiskFailsAndKeepsTheLastGoodSave) {
  struct Case {
    const char* what;
    // Makes the mounted folder refuse the next save; false: cannot here.
    bool (*refuse)(ContextFaults* t);
  } cases[] = {
      {"full disk",
       [](ContextFaults* t) {
         // Fill what is left of the folder's small file system.
         std::ofstream f(t->folder_ / "filler", std::ios::binary);
         std::vector<char> chunk(4096, 'x');
         for (int i = 0; i < 1024 && f.write(chunk.data(), static_cast<std::streamsize>(chunk.size())); ++i) {
           f.flush();
         }
         return true;
       }},
      {"read-only folder",
       [](ContextFaults* t) {
         return mount("tmpfs", t->folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Unmount();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    if (!Mount("size=64k")) GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << "): skipped";
    ASSERT_EQ(VR_MEMCARD_OK, StartAndSave("ALICE"));
    const std::vector<uint8_t> good = ReadBytes(File());
    ASSERT_TRUE(k.refuse(this)) << std::strerror(errno);
    EXPECT_NE(VR_MEMCARD_OK, StartAndSave("BOB"));
    EXPECT_EQ(good, ReadBytes(File()));
    EXPECT_EQ(VivarContextLoaded, Start());
    EXPECT_STREQ("ALICE", g_VivarContext.nickname);
    for (const auto& e : fs::directory_iterator(folder_))
      EXPECT_EQ(std::string::npos, e.path().filename().string().find(".tmp.")) << e.path();
  }
}

// A save no screen stays to tell (the statistics', the rankings') that the
// disk refuses stays failed through further refused saves, until a save of
// the context lands; a start begins without one.
TEST_F(ContextFaults, AnUntoldFailedSaveStaysUntilASaveLands) {
  if (!Mount("size=64k")) GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << "): skipped";
  vivar_LoadContext(store_.c_str(), kDevice, "tests", 0);
  ASSERT_EQ(VR_MEMCARD_OK, vivar_SaveContext());
  EXPECT_FALSE(vivar_UntoldSaveFailed());
  ASSERT_EQ(0, mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k")) << std::strerror(errno);
  vivar_NoteUntoldSave(vivar_SaveContext());
  EXPECT_TRUE(vivar_UntoldSaveFailed());
  EXPECT_NE(VR_MEMCARD_OK, vivar_SaveContext());
  EXPECT_TRUE(vivar_UntoldSaveFailed());
  ASSERT_EQ(0, mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT, "size=64k")) << std::strerror(errno);
  EXPECT_EQ(VR_MEMCARD_OK, vivar_SaveContext());
  EXPECT_FALSE(vivar_UntoldSaveFailed());

  vivar_NoteUntoldSave(VR_MEMCARD_CANNOT_WRITE);
  vrMemcardShutdown();
  Start();
  EXPECT_FALSE(vivar_UntoldSaveFailed());
}

// Temporaries of saves cut by a crash go at the next start once stale, those
// of the file and those of its previous generation (a kill while the
// previous generation is written); a fresh one (another program saving now)
// and other files stay.
TEST_F(ContextFaults, TheStartRemovesStaleTemporariesOfItsOwnOnly) {
  ASSERT_NO_FATAL_FAILURE(TwoSaves());
  const struct {
    const char* name;
    bool stale, removed;
  } files[] = {
      {"vivar.bin.tmp.AbC123", true, true},        {"vivar.bin.tmp.zzzzzz", true, true},
      {"vivar.bin.prev.tmp.Qx9Z2a", true, true},   {"vivar.bin.tmp.Fresh1", false, false},
      {"vivar.bin.prev.tmp.Fresh2", false, false}, {"other.bin.tmp.AbC123", true, false},
      {"other.bin.prev.tmp.AbC123", true, false},  {"vivar.bin.tmp.AbC123x", true, false},
      {"vivar.bin.prev.tmp.AbC12", true, false},   {"vivar.bin.prevtmp.AbC123", true, false},
  };
  const time_t old = time(nullptr) - 2 * VR_MEMCARD_STALE_TEMP_SECONDS;
  for (const auto& f : files) {
    WriteBytes(folder_ / f.name, {1, 2, 3});
    struct utimbuf t = {old, old};
    if (f.stale) ASSERT_EQ(0, utime((folder_ / f.name).c_str(), &t)) << f.name;
  }
  const std::vector<uint8_t> current = ReadBytes(File()), previous = ReadBytes(Previous());
  EXPECT_EQ(VivarContextLoaded, Start());
  EXPECT_STREQ("BOB", g_VivarContext.nickname);
  for (const auto& f : files) EXPECT_EQ(!f.removed, fs::exists(folder_ / f.name)) << f.name;
  EXPECT_EQ(current, ReadBytes(File()));
  EXPECT_EQ(previous, ReadBytes(Previous()));
}

}  // namespace
