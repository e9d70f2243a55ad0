// The save store used from several threads at once: saves of different
// blocks and loads interleave freely, and every load, during and after,
// gives one of the saved blocks whole.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/files/save_store.h"
#include "core/files/save_store_image.h"
#include "platform/posix/host_dirs.h"

namespace fs = std::filesystem;

namespace {
constexpr uint32_t kSize = 2048;
constexpr int kWriters = 4;
constexpr int kSavesEach = 40;

// Block w: every byte tells the writer, runs so that it packs.
std::vector<uint8_t> BlockOf(int w) {
  std::vector<uint8_t> v(kSize);
  for (uint32_t i = 0; i < kSize; ++i) v[i] = static_cast<uint8_t>(w * 17 + i / 64);
  return v;
}

int WhoseBlock(const std::vector<uint8_t>& v) {
  for (int w = 0; w < kWriters; ++w)
    if (v == BlockOf(w)) return w;
  return -1;
}
}  // namespace

TEST(SaveStoreThreads, ConcurrentSavesAndLoadsAlwaysSeeOneWholeSave) {
  char dir[1024];
  ASSERT_EQ(vrGetProgramDir(dir), 1);
  const std::string folder = "store_threads";
  const std::string abs = std::string(dir) + folder;
  fs::remove_all(abs);
  fs::create_directories(abs);

  vrMemcardRecord record{};
  record.size = kSize;
  ASSERT_EQ(vrMemcardSetSize(&record.size), 1);
  std::vector<uint8_t> recordBlock(record.size);
  record.block = recordBlock.data();
  ASSERT_EQ(vrMemcardInit((folder + "/vivar.bin").c_str(), &record), 1);
  ASSERT_EQ(vrMemcardSave(BlockOf(0).data()), VR_MEMCARD_OK);

  std::atomic<int> failedSaves{0}, badLoads{0}, loads{0};
  std::atomic<bool> writing{true};
  std::vector<std::thread> threads;
  for (int w = 0; w < kWriters; ++w)
    threads.emplace_back([w, &failedSaves] {
      const auto block = BlockOf(w);
      for (int i = 0; i < kSavesEach; ++i)
        if (vrMemcardSave(block.data()) != VR_MEMCARD_OK) ++failedSaves;
    });
  std::thread reader([&] {
    std::vector<uint8_t> back(kSize);
    while (writing) {
      if (vrMemcardLoad(back.data()) != VR_MEMCARD_OK || WhoseBlock(back) < 0) ++badLoads;
      ++loads;
    }
  });
  for (auto& t : threads) t.join();
  writing = false;
  reader.join();

  EXPECT_EQ(failedSaves, 0);
  EXPECT_EQ(badLoads, 0) << "of " << loads << " loads";
  std::vector<uint8_t> back(kSize);
  ASSERT_EQ(vrMemcardLoad(back.data()), VR_MEMCARD_OK);
  EXPECT_GE(WhoseBlock(back), 0);
  // Nothing but the save itself and its previous generation (a whole save
  // too) is left in the folder.
  int entries = 0;
  for (const auto& e : fs::directory_iterator(abs))
    entries += e.path().filename() == "vivar.bin" || e.path().filename() == "vivar.bin.prev" ? 1 : 100;
  EXPECT_EQ(entries, 2);
  std::vector<uint8_t> previous(VR_MEMCARD_IMAGE_SIZE);
  std::FILE* f = std::fopen((abs + "/vivar.bin.prev").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fread(previous.data(), 1, previous.size(), f), previous.size());
  std::fclose(f);
  ASSERT_EQ(vrMemcardUnpackImage(previous.data(), back.data(), kSize), 1);
  EXPECT_GE(WhoseBlock(back), 0);
  vrMemcardShutdown();
  fs::remove_all(abs);
}
