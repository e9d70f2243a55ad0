#include "core/files/save_store_image.h"

#include <lzo/lzo1x.h>

#include <cstring>
#include <mutex>

#include "core/codecs/crc.h"

namespace {
// LZO1X's worst case for incompressible input is in + in/16 + 64 + 3.
constexpr uint32_t kWorkSize = VR_MEMCARD_BLOCK_MAX + VR_MEMCARD_BLOCK_MAX / 16 + 64 + 3;

struct ImageBuffers {
  uint8_t plain[VR_MEMCARD_BLOCK_MAX];
  uint8_t packed[kWorkSize];
  lzo_align_t dict[(LZO1X_1_MEM_COMPRESS + sizeof(lzo_align_t) - 1) / sizeof(lzo_align_t)];
};
// Packing and unpacking share one set of buffers (the dictionary alone is
// too large for a worker thread's stack); callers on several threads take
// turns on it.
ImageBuffers g_Buffers;
std::mutex g_BuffersLock;

bool LzoReady() {
  static const bool ready = lzo_init() == LZO_E_OK;
  return ready;
}

uint16_t ImageCrc(const uint8_t* image) { return vrChecksum16(VR_MEMCARD_IMAGE_SIZE - 2, image + 2); }
}  // namespace

int vrMemcardPackImage(const void* block, uint32_t size, uint8_t* image) {
  if (!block || !image || size > VR_MEMCARD_BLOCK_MAX || !LzoReady()) return 0;
  std::lock_guard<std::mutex> guard(g_BuffersLock);
  ImageBuffers& b = g_Buffers;
  std::memset(b.plain, 0, sizeof b.plain);
  std::memcpy(b.plain, block, size);
  for (uint8_t& c : b.plain) c ^= VR_MEMCARD_XOR;
  lzo_uint packed = 0;
  if (lzo1x_1_compress(b.plain, VR_MEMCARD_BLOCK_MAX, b.packed, &packed, b.dict) != LZO_E_OK) return 0;
  if (packed > VR_MEMCARD_PACKED_MAX) return 0;
  std::memset(image, 0, VR_MEMCARD_IMAGE_SIZE);
  std::memset(image + VR_MEMCARD_DATA_OFFSET, VR_MEMCARD_XOR, VR_MEMCARD_BLOCK_MAX);
  std::memcpy(image + VR_MEMCARD_DATA_OFFSET, b.packed, packed);
  image[4] = VR_MEMCARD_MARKER;
  image[2] = static_cast<uint8_t>(packed & 0xFF);
  image[3] = static_cast<uint8_t>(packed >> 8);
  const uint16_t crc = ImageCrc(image);
  image[0] = static_cast<uint8_t>(crc & 0xFF);
  image[1] = static_cast<uint8_t>(crc >> 8);
  return 1;
}

int vrMemcardUnpackImage(uint8_t* image, void* block, uint32_t size) {
  if (!image || !block || size > VR_MEMCARD_BLOCK_MAX || !LzoReady()) return 0;
  const uint16_t stored = static_cast<uint16_t>(image[0] | image[1] << 8);
  image[4] = VR_MEMCARD_MARKER;  // the CRC decides, not the marker by itself
  if (ImageCrc(image) != stored) return 0;
  // A packed length that runs past the image would read beyond it.
  const uint32_t packed = static_cast<uint32_t>(image[2] | image[3] << 8);
  if (packed > VR_MEMCARD_PACKED_MAX) return 0;
  std::lock_guard<std::mutex> guard(g_BuffersLock);
  ImageBuffers& b = g_Buffers;
  lzo_uint out = VR_MEMCARD_BLOCK_MAX;
  if (lzo1x_decompress_safe(image + VR_MEMCARD_DATA_OFFSET, packed, b.plain, &out, nullptr) != LZO_E_OK ||
      out != VR_MEMCARD_BLOCK_MAX)
    return 0;
  for (uint8_t& c : b.plain) c ^= VR_MEMCARD_XOR;
  std::memcpy(block, b.plain, size);
  return 1;
}
