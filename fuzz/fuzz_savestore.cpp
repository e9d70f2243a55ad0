// Save-store loading over arbitrary images: half the inputs get a valid
// CRC so the unpacking is reached; some go through a file on disk, which
// also tries wrong file sizes. A failed load must leave the block alone.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/codecs/crc.h"
#include "core/files/save_store.h"
#include "core/files/save_store_image.h"
#include "platform/posix/host_dirs.h"
#include "fuzz/quiet_file_errors.h"

namespace {
constexpr uint32_t kBlock = 7552;
uint8_t g_Block[kBlock];

struct FileStore {
  std::string name, path;
  vrMemcardRecord record{};
  FileStore() {
    name = "fuzz_savestore_" + std::to_string(getpid()) + ".bin";
    record.size = kBlock;
    vrMemcardSetSize(&record.size);
    record.block = g_Block;
    vrMemcardInit(name.c_str(), &record);
    path = vrMemcardGetPath();
  }
  ~FileStore() { std::remove(path.c_str()); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzQuietFileErrors();
  if (size == 0 || size > 3 * VR_MEMCARD_IMAGE_SIZE) return 0;
  const uint8_t mode = data[0];
  ++data;
  --size;
  std::vector<uint8_t> image(VR_MEMCARD_IMAGE_SIZE, VR_MEMCARD_XOR);
  std::memcpy(image.data(), data, size < image.size() ? size : image.size());
  if (mode & 1) {
    const uint16_t crc = vrChecksum16(VR_MEMCARD_IMAGE_SIZE - 2, image.data() + 2);
    image[0] = static_cast<uint8_t>(crc);
    image[1] = static_cast<uint8_t>(crc >> 8);
  }
  std::vector<uint8_t> block(kBlock, 0x5A);
  const std::vector<uint8_t> before = block;
  if (!(mode & 2)) {
    if (!vrMemcardUnpackImage(image.data(), block.data(), kBlock)) {
      if (block != before) __builtin_trap();
      return 0;
    }
    // Whatever unpacked packs back (when LZO1X-1 can) to an image that
    // unpacks to the same block.
    std::vector<uint8_t> again(kBlock), repacked(VR_MEMCARD_IMAGE_SIZE);
    if (vrMemcardPackImage(block.data(), kBlock, repacked.data()) &&
        (!vrMemcardUnpackImage(repacked.data(), again.data(), kBlock) || again != block))
      __builtin_trap();
    return 0;
  }
  static FileStore store;
  std::FILE* f = std::fopen(store.path.c_str(), "wb");
  if (!f) return 0;
  // Mode bit 2: the raw input as the file (any size); else the fixed-up image.
  if (mode & 4)
    std::fwrite(data, 1, size, f);
  else
    std::fwrite(image.data(), 1, image.size(), f);
  std::fclose(f);
  if (vrMemcardLoad(block.data()) != VR_MEMCARD_OK && block != before) __builtin_trap();
  return 0;
}
