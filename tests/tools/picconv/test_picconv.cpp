// picconv's files, held fixed byte for byte: every input type of the picture
// fixtures written as each output type, kept (target 0) and converted to one
// other target (1 to 8 in turn), and the 1024 x 1024 JPEG under the default
// -max. Each row is a digest of the exit statuses and the bytes written,
// taken from the tool before its block was laid out in large pages; any
// change to what the tool writes or refuses shows here.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

uint64_t Fnv1a(uint64_t h, const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}
const uint64_t kFnvStart = 0xcbf29ce484222325ull;

const char* const kFixtures = VIVAR_SOURCE_DIR "/tests/picture/fixtures/";

// Runs picconv with args, its output thrown away (its standard error in
// errors when given); its exit status, or -1 when it did not exit.
int RunPicconv(const std::vector<std::string>& args, const char* errors = nullptr) {
  std::vector<std::string> words = {VIVAR_PICCONV_FILE};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(&w[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, errors ? errors : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int started = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  int status = 0;
  if (started != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

struct Row {
  const char* input;
  const char* output;  // the output file's extension, which picks its type
  int targets[2];
  uint64_t digest;
};

// Digest of converting the row's input to its output type at each of its
// targets: per target the exit status and then the file's bytes (none when
// it was not written). maxSide 0 leaves -max at the tool's default.
uint64_t Digest(const Row& row, int maxSide) {
  const std::string out = std::string("picconv_out.") + row.output;
  uint64_t h = kFnvStart;
  for (int target : row.targets) {
    std::remove(out.c_str());
    std::vector<std::string> args;
    if (maxSide) args = {"-max", std::to_string(maxSide)};
    args.insert(args.end(), {"-target", std::to_string(target), kFixtures + std::string(row.input), out});
    const uint8_t status = uint8_t(RunPicconv(args));
    h = Fnv1a(h, &status, 1);
    std::ifstream f(out, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), {}};
    h = Fnv1a(h, bytes.data(), bytes.size());
  }
  std::remove(out.c_str());
  return h;
}

void Check(const Row* rows, size_t count, int maxSide) {
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(std::string(rows[i].input) + " -> ." + rows[i].output);
    const uint64_t got = Digest(rows[i], maxSide);
    EXPECT_EQ(got, rows[i].digest) << "got 0x" << std::hex << got;
  }
}

// Small pictures of every input type (paletted, grey, 24- and 32-bit, with
// transparency, 4-bit, JPEG subsamplings with restarts, DXT1) under -max 256.
const Row kSmall[] = {
    {"q75_420_35x21.jpg", "tga", {0, 1}, 0xac07f4fd7460aab2ull},
    {"q75_420_35x21.jpg", "bmp", {0, 2}, 0xfc0866778de07d9cull},
    {"q75_420_35x21.jpg", "png", {0, 3}, 0x8035394b8494ffaaull},
    {"q75_420_35x21.jpg", "pcx", {0, 4}, 0xbd05680e82a5b935ull},
    {"q75_420_35x21.jpg", "gif", {0, 5}, 0x0835ed07b4ee5163ull},
    {"q90_444_64x48.jpg", "tga", {0, 6}, 0xa708415e38df40c7ull},
    {"q90_444_64x48.jpg", "bmp", {0, 7}, 0xd035adf76e361ee4ull},
    {"q90_444_64x48.jpg", "png", {0, 8}, 0x6c88d18ca2067380ull},
    {"q90_444_64x48.jpg", "pcx", {0, 1}, 0x7b1e2a344f6dab85ull},
    {"q90_444_64x48.jpg", "gif", {0, 2}, 0x0064c4c3dda7774dull},
    {"q80_420_restart_64x48.jpg", "tga", {0, 3}, 0x57089cf41aa17d06ull},
    {"q80_420_restart_64x48.jpg", "bmp", {0, 4}, 0x9e8d33def759be60ull},
    {"q80_420_restart_64x48.jpg", "png", {0, 5}, 0x4160e1e6d2b5af6full},
    {"q80_420_restart_64x48.jpg", "pcx", {0, 6}, 0x4741d5cb3b7ddf25ull},
    {"q80_420_restart_64x48.jpg", "gif", {0, 7}, 0x0835ed07b4ee5163ull},
    {"pal8_11x9.tga", "tga", {0, 8}, 0x02754e67835fd3daull},
    {"pal8_11x9.tga", "bmp", {0, 1}, 0xb2b0751cab26766full},
    {"pal8_11x9.tga", "png", {0, 2}, 0x9212b9e86638ffd9ull},
    {"pal8_11x9.tga", "pcx", {0, 3}, 0x3aa575caf44fc310ull},
    {"pal8_11x9.tga", "gif", {0, 4}, 0xcf525e027337b986ull},
    {"rgba32_9x6.tga", "tga", {0, 5}, 0x82270381cfc6e1f1ull},
    {"rgba32_9x6.tga", "bmp", {0, 6}, 0x0e668417af75ee6full},
    {"rgba32_9x6.tga", "png", {0, 7}, 0x1683c1b36ae5610full},
    {"rgba32_9x6.tga", "pcx", {0, 8}, 0x23460d91759672a0ull},
    {"rgba32_9x6.tga", "gif", {0, 1}, 0x23c2d1b63df34c6full},
    {"grey_10x4.tga", "tga", {0, 2}, 0x2c1963d7e4a83227ull},
    {"grey_10x4.tga", "bmp", {0, 3}, 0x845100012aa915edull},
    {"grey_10x4.tga", "png", {0, 4}, 0x139f3af7e4f32bb8ull},
    {"grey_10x4.tga", "pcx", {0, 5}, 0xa94b21c5e7ef7723ull},
    {"grey_10x4.tga", "gif", {0, 6}, 0x187531853427c4afull},
    {"pal4_11x9.bmp", "tga", {0, 7}, 0x9a94ac608e18cadbull},
    {"pal4_11x9.bmp", "bmp", {0, 8}, 0xf447c5a8a1b5506bull},
    {"pal4_11x9.bmp", "png", {0, 1}, 0xa4d03b9d7e289589ull},
    {"pal4_11x9.bmp", "pcx", {0, 2}, 0x545ec85ad64cf6a5ull},
    {"pal4_11x9.bmp", "gif", {0, 3}, 0xb49393ab171b7fe9ull},
    {"rgb24_13x7.bmp", "tga", {0, 4}, 0x15e4fee0223655c2ull},
    {"rgb24_13x7.bmp", "bmp", {0, 5}, 0x024c66783fbd5a6dull},
    {"rgb24_13x7.bmp", "png", {0, 6}, 0xecc544bc3a839e65ull},
    {"rgb24_13x7.bmp", "pcx", {0, 7}, 0xc7c3849fa8587644ull},
    {"rgb24_13x7.bmp", "gif", {0, 8}, 0x0835ec07b4ee4fb0ull},
    {"ours_pal8_33x17.pcx", "tga", {0, 1}, 0x464d89ad208ed4d8ull},
    {"ours_pal8_33x17.pcx", "bmp", {0, 2}, 0xa5cf7c35a2fd501bull},
    {"ours_pal8_33x17.pcx", "png", {0, 3}, 0xe8f0832b358082b5ull},
    {"ours_pal8_33x17.pcx", "pcx", {0, 4}, 0x4bb6e4e2f36d06e4ull},
    {"ours_pal8_33x17.pcx", "gif", {0, 5}, 0xf3746aa1f265cac2ull},
    {"gce_11x9.gif", "tga", {0, 6}, 0x955372cf34fad9a2ull},
    {"gce_11x9.gif", "bmp", {0, 7}, 0x9009408b071e1b0bull},
    {"gce_11x9.gif", "png", {0, 8}, 0x35e790cb692e1fcaull},
    {"gce_11x9.gif", "pcx", {0, 1}, 0x66abbb11d82b883eull},
    {"gce_11x9.gif", "gif", {0, 2}, 0x1762e79318e7e499ull},
    {"rgba_9x6.png", "tga", {0, 3}, 0x59ac8f9e34f831a9ull},
    {"rgba_9x6.png", "bmp", {0, 4}, 0x2dc448ce9fe8f16full},
    {"rgba_9x6.png", "png", {0, 5}, 0x034b3f130a564fb8ull},
    {"rgba_9x6.png", "pcx", {0, 6}, 0x4a9487cf895cb9bdull},
    {"rgba_9x6.png", "gif", {0, 7}, 0x0835ed07b4ee5163ull},
    {"dxt1_32x32.dds", "tga", {0, 8}, 0x0835ed07b4ee5163ull},
    {"dxt1_32x32.dds", "bmp", {0, 1}, 0x578f15a4f1b295cbull},
    {"dxt1_32x32.dds", "png", {0, 2}, 0x90a0b6294a8d9e7bull},
    {"dxt1_32x32.dds", "pcx", {0, 3}, 0x191d8483092f701dull},
    {"dxt1_32x32.dds", "gif", {0, 4}, 0x0835ed07b4ee5163ull},
};

const Row kLarge[] = {
    {"bench1024.jpg", "tga", {0, 5}, 0x22c4b8144cc91357ull},
    {"bench1024.jpg", "bmp", {0, 5}, 0xd3569c766ae5bbf3ull},
};

}  // namespace

TEST(Picconv, WritesTheSameBytesForEveryTypeAndTarget) {
  Check(kSmall, sizeof kSmall / sizeof kSmall[0], 256);
}

// The default -max block, with a picture filling several large pages of
// each work buffer: as 32 bits (kept) and as 24 bits.
TEST(Picconv, WritesTheSameBytesForALargePictureUnderTheDefaultMax) {
  Check(kLarge, sizeof kLarge / sizeof kLarge[0], 0);
}

// The frame header's width and height of a JPEG set to w and h.
std::vector<uint8_t> WithFrameSize(std::vector<uint8_t> b, uint16_t w, uint16_t h) {
  for (size_t i = 2; i + 9 <= b.size(); ++i)
    if (b[i] == 0xFF && b[i + 1] == 0xC0) {
      b[i + 5] = uint8_t(h >> 8), b[i + 6] = uint8_t(h);
      b[i + 7] = uint8_t(w >> 8), b[i + 8] = uint8_t(w);
      return b;
    }
  ADD_FAILURE() << "no frame header";
  return b;
}

// The file's bytes, or none when it cannot be read.
std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// PNG chunk CRC (the one the format uses: reflected 0xEDB88320).
uint32_t Crc32(const uint8_t* p, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

void Put32Big(uint8_t* p, uint32_t v) { p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v); }

// A PNG's header width and height set to w and h, its CRC made right again.
std::vector<uint8_t> PngOfSize(std::vector<uint8_t> b, uint32_t w, uint32_t h) {
  Put32Big(&b[16], w);
  Put32Big(&b[20], h);
  Put32Big(&b[29], Crc32(&b[12], 17));
  return b;
}

// An uncompressed 24-bit TGA header of w x h (top row first).
std::vector<uint8_t> TgaHeader(uint16_t w, uint16_t h) {
  return {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(w), uint8_t(w >> 8), uint8_t(h), uint8_t(h >> 8), 24, 0x20};
}

// A 24-bit BMP's headers (54 bytes) for w x h.
std::vector<uint8_t> BmpHeader(int32_t w, int32_t h) {
  std::vector<uint8_t> b(54, 0);
  auto put = [&b](size_t at, uint32_t v, int n) {
    for (int k = 0; k < n; ++k) b[at + k] = uint8_t(v >> (8 * k));
  };
  b[0] = 'B', b[1] = 'M';
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, uint32_t(w), 4);
  put(22, uint32_t(h), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  return b;
}

// What picconv said on standard error.
std::string Said(const std::string& errors) {
  std::ifstream e(errors);
  return std::string((std::istreambuf_iterator<char>(e)), std::istreambuf_iterator<char>());
}

// A picture it cannot load: status 2 and one line naming the file and its
// own cause, for every reader's refusals (an empty file, a cut one, a bad
// CRC, an empty or huge frame, a folder with a picture's name...).
TEST(Picconv, EveryLoadRefusalSaysItsOwnCause) {
  const std::vector<uint8_t> jpeg = Bytes(std::string(kFixtures) + "q75_420_32x32.jpg");
  const std::vector<uint8_t> png = Bytes(std::string(kFixtures) + "rgba_9x6.png");
  ASSERT_GT(jpeg.size(), 100u);
  ASSERT_GT(png.size(), 60u);
  std::vector<uint8_t> badCrc = png;
  badCrc[20] ^= 0x01;  // the height, its CRC left as it was
  std::vector<uint8_t> tgaCut = TgaHeader(2, 2);
  tgaCut.insert(tgaCut.end(), {1, 2, 3});
  const std::string dir = VIVAR_BINARY_DIR "/picconv_refusals_";
  const struct {
    const char* file;
    std::vector<uint8_t> bytes;  // none: the file is not written
    std::string reason;  // "... is a folder": the test makes a folder of that name
  } cases[] = {
      {"huge.jpg", WithFrameSize(jpeg, 65535, 65535), "the frame (65535 x 65535) is larger than the picture buffers"},
      {"narrow.jpg", WithFrameSize(jpeg, 0, 32), "the frame is empty (width or height 0)"},
      {"absent.jpg", {}, "the file cannot be opened: No such file or directory"},
      {"text.jpg", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}, "not a JPEG file"},
      {"plain.xyz", {1, 2, 3}, "unknown picture type (by its extension)"},
      {"d.jpg", {}, dir + "d.jpg is a folder"},
      {"d.png", {}, dir + "d.png is a folder"},
      {"empty.png", {}, "empty file"},
      {"cut.png", std::vector<uint8_t>(png.begin(), png.begin() + 60), "truncated: the file ends inside a chunk's frame"},
      {"cut-in-data.png", std::vector<uint8_t>(png.begin(), png.begin() + 47),
       "truncated: the gAMA chunk runs past the end of the file"},
      {"header-only.png", std::vector<uint8_t>(png.begin(), png.begin() + 20), "truncated: shorter than a PNG header"},
      {"crc.png", badCrc, "bad CRC in the IHDR chunk"},
      {"narrow.png", PngOfSize(png, 0, 6), "width 0"},
      {"flat.png", PngOfSize(png, 9, 0), "height 0"},
      {"huge.png", PngOfSize(png, 65535, 65535), "too large: 65535 x 65535 pixels"},
      {"text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'},
       "not a PNG file (its signature is wrong)"},
      {"empty.tga", {}, "empty file"},
      {"cut.tga", {0, 0, 2}, "truncated: shorter than a TGA header"},
      {"narrow.tga", TgaHeader(0, 2), "width 0"},
      {"huge.tga", TgaHeader(65535, 65535), "too large: 65535 x 65535 pixels"},
      {"cut-pixels.tga", tgaCut, "truncated: the file ends in the pixels"},
      {"empty.bmp", {}, "empty file"},
      {"cut.bmp", {'B', 'M', 0, 0}, "truncated: shorter than a BMP header"},
      {"narrow.bmp", BmpHeader(0, 2), "width 0"},
      {"huge.bmp", BmpHeader(65535, 65535), "too large: 65535 x 65535 pixels"},
      {"cut-pixels.bmp", BmpHeader(2, 2), "truncated: the file ends in the pixels"},
  };
  // The table, as a person reads it (in the test's log).
  std::string table;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = dir + c.file;
    std::filesystem::remove_all(path);
    const bool empty = c.reason == "empty file";
    if (c.reason.find(" is a folder") != std::string::npos) {
      std::filesystem::create_directory(path);
    } else if (!c.bytes.empty() || empty) {
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    }
    const std::string errors = dir + "errors.txt";
    EXPECT_EQ(RunPicconv({path, dir + "out.tga"}, errors.c_str()), 2);
    const std::string text = Said(errors);
    EXPECT_EQ(text, "picconv: cannot load " + path + ": " + c.reason + "\n");
    const std::string said = "picconv: cannot load " + path + ": ";
    table += std::string(c.file) + " | " + (text.compare(0, said.size(), said) == 0 ? text.substr(said.size()) : text);
    std::filesystem::remove_all(path);
  }
  RecordProperty("refusals", table);
  std::printf("%s", table.c_str());
}

// A picture it cannot save: status 3 and the cause, for each writer.
TEST(Picconv, EverySaveRefusalSaysItsOwnCause) {
  const std::string dir = VIVAR_BINARY_DIR "/picconv_save_refusals_";
  const std::string input = std::string(kFixtures) + "rgba_9x6.png";
  std::filesystem::remove_all(dir + "missing");
  std::filesystem::remove_all(dir + "d.png");
  std::filesystem::create_directory(dir + "d.png");
  struct Case {
    std::string output;
    std::string reason;
  };
  std::vector<Case> cases = {
      {dir + "missing/out.tga", "the folder " + dir + "missing does not exist"},
      {dir + "missing/out.png", "the folder " + dir + "missing does not exist"},
      {dir + "missing/out.bmp", "the folder " + dir + "missing does not exist"},
      {dir + "d.png", dir + "d.png is a folder"},
  };
  // A full disk: the small picture sits in the stream's buffer until the
  // close, which is where the write fails.
  for (const char* type : {"tga", "png", "bmp"}) {
    const std::string full = dir + "full." + type;
    std::filesystem::remove(full);
    std::error_code linked;
    std::filesystem::create_symlink("/dev/full", full, linked);
    if (!linked) cases.push_back({full, "cannot write " + full + ": No space left on device"});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    const std::string errors = dir + "errors.txt";
    EXPECT_EQ(RunPicconv({input, c.output}, errors.c_str()), 3);
    EXPECT_EQ(Said(errors), "picconv: cannot save " + c.output + ": " + c.reason + "\n");
  }
  std::filesystem::remove_all(dir + "d.png");
}
