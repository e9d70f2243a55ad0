// picconv: converts a picture file to another file type through the picture
// library, e.g. "picconv in.jpg out.tga". The types come from the names'
// extensions; an optional target converts the pixels first (0..8, see
// picConvert). Exit status: 0 done, 1 usage, 2 load failed, 3 save failed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "picture/pic_formats.h"
#include "picture/picture.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: picconv [-max SIDE] [-target N] INPUT OUTPUT\n"
               "  types by extension: .tga .bmp .png .jpg (read only)\n"
               "  -max SIDE   largest width and height handled (default 4096)\n"
               "  -target N   pixel format before saving: 0 keep, 3 16-bit 1-5-5-5,\n"
               "              4 16-bit 5-6-5, 5 24-bit, 6 32-bit\n");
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
  // so a small picture costs what it holds, not the -max block.
  std::unique_ptr<void, decltype(&std::free)> block(std::calloc(settings.bufferSize, 1), &std::free);
  if (!block) {
    std::fprintf(stderr, "picconv: no memory for -max %u\n", side);
    return 1;
  }
  settings.memory = block.get();
  picInit(&settings);

  picImage picture;
  std::memset(&picture, 0, sizeof picture);
  if (!picLoad(files[0], &picture, target, 0)) {
    const bool jpeg = picFileTypeOfName(files[0], false) == PIC_FILE_JPEG;
    std::fprintf(stderr, "picconv: cannot load %s%s%s\n", files[0], jpeg ? ": " : "",
                 jpeg ? picJpegErrorText() : "");
    return 2;
  }
  if (!picSave(files[1], &picture, 0, outType, picture.saveOption)) {
    std::fprintf(stderr, "picconv: cannot save %s\n", files[1]);
    return 3;
  }
  std::printf("%s: %dx%d -> %s\n", files[0], picture.width, picture.height, files[1]);
  return 0;
}
