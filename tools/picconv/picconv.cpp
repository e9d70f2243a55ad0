// picconv: converts a picture file to another file type through the picture
// library, e.g. "picconv in.jpg out.tga". The types come from the names'
// extensions; an optional target converts the pixels first (0..8, see
// picConvert). Exit status: 0 done, 1 usage, 2 load failed, 3 save failed.
#include <errno.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "picture/pic_formats.h"
#include "picture/picture.h"
#include "platform/posix/host_memory.h"

namespace {

// Bytes at the start of each work buffer held in small pages: a picture of
// up to about this size (256 x 256 at 32 bits) takes no large page.
const size_t kSmallHead = size_t(256) << 10;
// Where picInit puts the first buffer: 32 bytes into the block (rounded to
// 32), so a block starting 32 bytes before a boundary puts it on it.
const size_t kBufferOffset = 32;

// Large pages over [begin, end) but its first kSmallHead bytes.
void LargePagesPastTheHead(uint8_t* begin, uint8_t* end) {
  if (end - begin > ptrdiff_t(kSmallHead)) host_MemoryLargePages(begin + kSmallHead, size_t(end - begin) - kSmallHead);
}

void Usage() {
  std::fprintf(stderr,
               "usage: picconv [-max SIDE] [-target N] INPUT OUTPUT\n"
               "  types by extension: .tga .bmp .png .jpg (read only)\n"
               "  -max SIDE   largest width and height handled (default 4096)\n"
               "  -target N   pixel format before saving: 0 keep, 3 16-bit 1-5-5-5,\n"
               "              4 16-bit 5-6-5, 5 24-bit, 6 32-bit\n");
}

// What the host says of path when it is a folder, or lies in a folder that
// does not exist: "" otherwise (the library's reason then tells the cause).
std::string FolderTrouble(const char* path) {
  struct stat st;
  if (stat(path, &st) == 0) return S_ISDIR(st.st_mode) ? std::string(path) + " is a folder" : "";
  if (errno != ENOENT) return "";
  const char* slash = std::strrchr(path, '/');
  const std::string folder = slash ? std::string(path, size_t(slash - path)) : ".";
  return folder.empty() || stat(folder.c_str(), &st) == 0 ? "" : "the folder " + folder + " does not exist";
}

// Why the picture library refused to load path: a folder said as such, else
// the library's own reason.
std::string LoadRefusal(const char* path) {
  if (!picFileTypeOfName(path, false)) return "unknown picture type (by its extension)";
  const std::string folder = FolderTrouble(path);
  if (!folder.empty()) return folder;
  if (std::FILE* f = std::fopen(path, "rb")) {
    std::fclose(f);
  } else {
    return std::string("the file cannot be opened: ") + std::strerror(errno);
  }
  const char* why = picErrorText();
  return why[0] ? why : "not a picture of its type that the library reads";
}

// Why the library could not save to path.
std::string SaveRefusal(const char* path) {
  const std::string folder = FolderTrouble(path);
  if (!folder.empty()) return folder;
  const char* why = picErrorText();
  return why[0] ? why : "the picture cannot be written as its file type";
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t side = 4096, target = 0;
  const char* files[2] = {nullptr, nullptr};
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "-max") && i + 1 < argc) {
      side = uint32_t(std::strtoul(argv[++i], nullptr, 10));
    } else if (!std::strcmp(argv[i], "-target") && i + 1 < argc) {
      target = uint32_t(std::strtoul(argv[++i], nullptr, 10));
    } else if (argv[i][0] == '-' || count == 2) {
      Usage();
      return 1;
    } else {
      files[count++] = argv[i];
    }
  }
  if (count != 2 || side < 1 || side > 16384 || target > 8) {
    Usage();
    return 1;
  }
  const uint32_t outType = picFileTypeOfName(files[1], false);
  if (!outType) {
    std::fprintf(stderr, "picconv: unknown output type: %s\n", files[1]);
    return 1;
  }
  if (outType == PIC_FILE_JPEG) {
    std::fprintf(stderr, "picconv: JPEG files can be read but not written\n");
    return 3;
  }
  picSettings settings{side, side, 4, 0, nullptr};
  if (!picGetBufferSize(&settings)) {
    std::fprintf(stderr, "picconv: -max %u is too large\n", side);
    return 1;
  }
  // Fresh from the system and never cleared by us (a vector would write
  // every byte): the buffers take memory only where the picture writes them,
  // so a small picture costs what it holds, not the -max block. Past its
  // first kSmallHead bytes each buffer is held in large pages: a large
  // picture fills its buffers from end to end, and on these machines a
  // fault for each small page costs more than the decoding. The buffers
  // start kSmallHead bytes before a large-page boundary (the first exactly,
  // the second when the work size is a multiple of the large page, as under
  // the default -max), so a small picture stays in a few small pages.
  const size_t lead = HOST_LARGE_PAGE - kSmallHead;
  const size_t blockSize = (lead + settings.bufferSize + HOST_LARGE_PAGE - 1) & ~(HOST_LARGE_PAGE - 1);
  std::unique_ptr<void, decltype(&std::free)> block(std::aligned_alloc(HOST_LARGE_PAGE, blockSize), &std::free);
  if (!block) {
    std::fprintf(stderr, "picconv: no memory for -max %u\n", side);
    return 1;
  }
  uint8_t* const blockStart = static_cast<uint8_t*>(block.get());
  settings.memory = blockStart + lead - kBufferOffset;
  picInit(&settings);
  uint8_t* const second = picSecondBuffer();
  LargePagesPastTheHead(picWorkBuffer(), second);
  LargePagesPastTheHead(second, blockStart + blockSize);

  picImage picture;
  std::memset(&picture, 0, sizeof picture);
  if (!picLoad(files[0], &picture, target, 0)) {
    std::fprintf(stderr, "picconv: cannot load %s: %s\n", files[0], LoadRefusal(files[0]).c_str());
    return 2;
  }
  if (!picSave(files[1], &picture, 0, outType, picture.saveOption)) {
    std::fprintf(stderr, "picconv: cannot save %s: %s\n", files[1], SaveRefusal(files[1]).c_str());
    return 3;
  }
  std::printf("%s: %dx%d -> %s\n", files[0], picture.width, picture.height, files[1]);
  return 0;
}
