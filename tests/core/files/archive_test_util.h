// Archive fixtures: an initialised archive system, a source folder of files
// with awkward sizes, and a parser of archive bytes for checking layouts.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/files/archive_builder.h"
#include "core/files/archive_format.h"
#include "core/files/file_layer.h"
#include "tests/core/files/file_test_util.h"

namespace archivetest {

struct Parsed {
  vrBigFileHeader header{};
  std::vector<vrBigFileEntry> entries;
};

inline Parsed Parse(const std::vector<uint8_t>& bytes) {
  Parsed p;
  if (bytes.size() < VR_BIGFILE_HEADER_SIZE) return p;
  vrBigFileHeaderRead(&p.header, bytes.data());
  for (uint32_t i = 0; i < p.header.count; ++i) {
    size_t at = VR_BIGFILE_HEADER_SIZE + i * VR_BIGFILE_ENTRY_SIZE;
    if (at + VR_BIGFILE_ENTRY_SIZE > bytes.size()) break;
    vrBigFileEntry e;
    vrBigFileEntryRead(&e, bytes.data() + at);
    p.entries.push_back(e);
  }
  return p;
}

inline uint32_t Key(const std::string& name) {
  uint32_t k = 0;
  vrBigFileKey(name.c_str(), &k);
  return k;
}

// Block headers of a packed entry.
inline std::vector<vrBigFileBlockHeader> Blocks(const std::vector<uint8_t>& bytes, const vrBigFileEntry& e) {
  std::vector<vrBigFileBlockHeader> out;
  size_t at = e.offset;
  uint32_t unpacked = 0;
  while (unpacked < e.size && at + 8 <= bytes.size()) {
    vrBigFileBlockHeader b;
    vrBigFileBlockHeaderRead(&b, bytes.data() + at);
    out.push_back(b);
    unpacked += b.unpackedSize;
    at += 8 + b.packedSize;
  }
  return out;
}

class ArchiveTest : public filetest::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    settings_ = vrBigFileSettings{2048, 2, {300, 2048}, 40, 0, nullptr};
    ASSERT_EQ(vrBigFileCheckSettings(&settings_), 1);
    memory_.assign(settings_.memorySize, 0);
    settings_.memory = memory_.data();
    ASSERT_EQ(vrBigFileInit(&settings_), 1);
  }
  void TearDown() override {
    ScratchTest::TearDown();
    vrListDirSetStorage(nullptr, nullptr, 0, 0);  // the memory block goes away
  }

  // The source folder: sizes around the block size, compressible and
  // noisy data, an archive (skipped) and a subfolder (not entered).
  std::map<std::string, std::vector<uint8_t>> MakeSource(const std::string& folder) {
    std::map<std::string, std::vector<uint8_t>> files = {
        {"empty.txt", {}},
        {"one.bin", {42}},
        {"block.bin", filetest::Bytes(32768, 1, true)},
        {"two_blocks.bin", filetest::Bytes(65536, 2, true)},
        {"three.bin", filetest::Bytes(65537, 3, true)},
        {"noise.bin", filetest::Bytes(100000, 4, false)},
        {"text.png", filetest::Bytes(70000, 5, true)},
    };
    for (const auto& f : files) filetest::WriteFile(folder + "/" + f.first, f.second);
    filetest::WriteFile(folder + "/old.data", {1, 2, 3});
    filetest::WriteFile(folder + "/sub/inner.bin", {9});
    return files;
  }

  // Reads a whole file through the file layer in pieces of the given size.
  static std::vector<uint8_t> ReadAll(const std::string& name, uint32_t piece) {
    vrFile f = vrFileOpen(name.c_str());
    if (!f) return {0xDE, 0xAD};
    std::vector<uint8_t> out(vrFileSize(f));
    for (uint32_t at = 0; at < out.size();) {
      uint32_t n = std::min<uint32_t>(piece, static_cast<uint32_t>(out.size()) - at);
      if (vrFileRead(out.data() + at, 1, n, f) != n) {
        vrFileClose(f);
        return {0xBA, 0xD0};
      }
      at += n;
    }
    vrFileClose(f);
    return out;
  }

  vrBigFileSettings settings_{};
  std::vector<uint8_t> memory_;
};

}  // namespace archivetest
