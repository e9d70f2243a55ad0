// The resource archive's refusal as a caller that runs the start-up and its
// own frames reads it (the game-frame benchmark): an entry that a load
// refused after the start's check (one flipped bit in bouton_rouge.tex
// passes every block check but not the description's reader) makes the
// archive unusable there and then, named as the program's loop names it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/resource_check.h"
#include "core/files/archive_builder.h"
#include "core/files/archive_damage.h"
#include "core/files/file_layer.h"
#include "core/files/file_layer_state.h"

namespace {

TEST(ResourceArchiveProblem, AnEntryALoadRefusedIsToldAtOnce) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("vivar-resource-check-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "src");
  std::ofstream(folder / "src" / "bouton_rouge.tex") << "a frame-set description";
  // The archive system as a start sets it up, small.
  vrBigFileSettings settings{64, 2, {64, 64}, 40, 0, nullptr};
  ASSERT_EQ(vrBigFileCheckSettings(&settings), 1);
  std::vector<uint8_t> memory(settings.memorySize);
  settings.memory = memory.data();
  ASSERT_EQ(vrBigFileInit(&settings), 1);
  const std::string archive = (folder / "resource.data").string();
  ASSERT_EQ(vrBigFileCreate(archive.c_str(), 1), 1);
  ASSERT_EQ(vrBigFileAddDir((folder / "src").string().c_str(), archive.c_str()), 1);
  ASSERT_EQ(vrBigFileMount(archive.c_str()), 1);
  vrArchiveForgetUnreadable();

  EXPECT_STREQ(app_ResourceArchiveProblem(), "") << "nothing refused yet";
  // What the frame-set reader does with the entry it cannot read.
  ASSERT_EQ(vrArchiveNoteUnreadable("bouton_rouge.tex"), 1);
  EXPECT_STREQ(app_ResourceArchiveProblem(), "bouton_rouge.tex is damaged");
  EXPECT_STREQ(app_ResourceArchiveProblem(), "bouton_rouge.tex is damaged") << "and it stays told";

  vrBigFileUnmountAll();
  vrArchiveForgetUnreadable();
  vrListDirSetStorage(nullptr, nullptr, 0, 0);  // the memory block goes away
  fs::remove_all(folder);
}

}  // namespace
