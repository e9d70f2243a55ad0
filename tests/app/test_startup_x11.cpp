// The program under a real X server: it starts, shows its splash picture
// from the moment its window appears until the first screen is in (never a
// window of the bare clear colour or an empty one in between), and on the
// window manager's close request ends with status 0, its start-up traces in
// order; asked for, the start-up trace marks its phases in the start-up
// order on a clock that never goes back. Without a usable resource archive
// (missing, damaged, or with data that a load finds damaged later) it names
// the file on standard error and in its window, and ends with status 1.
// gtest before Xlib: Xlib defines None and Bool as macros.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/codecs/crc.h"
#include "core/files/archive_format.h"
#include "core/files/file_layer.h"
#include "core/util/little_endian.h"
#include "sound/layer/vorozu.h"
#include "tests/support/child_program.h"
#include "tests/support/screenshot.h"
#include "tests/support/x11_find_window.h"
#include "tests/support/x11_xtest.h"

namespace {
using Clock = std::chrono::steady_clock;

// The running program with its standard output on a pipe.
struct Program : ChildProgram {
  void Start(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env = {}) {
    ChildProgram::Start(VIVAR_BINARY_DIR "/app/vivar", VIVAR_BINARY_DIR "/app", args, env);
  }
};

struct Shot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  const unsigned char* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// The window's contents as the X server holds them.
bool Capture(Display* d, Window w, Shot* shot) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return false;
  XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!image) return false;
  shot->width = a.width;
  shot->height = a.height;
  shot->rgba.assign(static_cast<size_t>(a.width) * a.height * 4, 255);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      unsigned long p = XGetPixel(image, x, y);
      unsigned char* o = &shot->rgba[(static_cast<size_t>(y) * a.width + x) * 4];
      o[0] = static_cast<unsigned char>((p & image->red_mask) >> __builtin_ctzl(image->red_mask));
      o[1] = static_cast<unsigned char>((p & image->green_mask) >> __builtin_ctzl(image->green_mask));
      o[2] = static_cast<unsigned char>((p & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
    }
  XDestroyImage(image);
  return true;
}

bool IsClearColour(const unsigned char* p) {
  // Cleared to (0, 0.25, 0.125): 0, 63..64, 31..32.
  return p[0] <= 1 && p[1] >= 62 && p[1] <= 65 && p[2] >= 30 && p[2] <= 33;
}

bool IsClearedWindow(const Shot& shot) {
  for (int y = 0; y < shot.height; y += 8)
    for (int x = 0; x < shot.width; x += 8)
      if (!IsClearColour(shot.At(x, y))) return false;
  return true;
}

// The splash picture as the data maker wrote it (24-bit, bottom-up rows).
struct Splash {
  int width = 0, height = 0;
  std::vector<unsigned char> bgr;
  bool Load(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || b[28] != 24) return false;
    auto u32 = [&](size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24; };
    width = static_cast<int>(u32(18));
    height = static_cast<int>(u32(22));
    const size_t row = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    if (width <= 0 || height <= 0 || b.size() < u32(10) + row * height) return false;
    bgr.assign(b.begin() + u32(10), b.begin() + u32(10) + row * height);
    return true;
  }
  // The picture's pixel at (x, y) counted from the top left.
  const unsigned char* At(int x, int y) const {
    const size_t row = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    return &bgr[(height - 1 - y) * row + static_cast<size_t>(x) * 3];
  }
};

// How far the window is from the splash as the game draws it (the left
// three quarters of the picture over the whole window): the mean difference
// per channel over a grid of points, 0 to 255.
double SplashDistance(const Shot& shot, const Splash& splash) {
  double sum = 0;
  int count = 0;
  for (int gy = 1; gy < 48; ++gy)
    for (int gx = 1; gx < 36; ++gx) {
      const int x = shot.width * gx / 36, y = shot.height * gy / 48;
      const unsigned char* p = shot.At(x, y);
      const unsigned char* q = splash.At(splash.width * 3 / 4 * x / shot.width, splash.height * y / shot.height);
      sum += std::abs(p[0] - q[2]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[0]);
      count += 3;
    }
  return sum / count;
}

// The connect screen is in: its wooden backdrop in the corner (red over
// green over blue; the splash's felt is green) and light letters (every
// channel above 200, which the fade-in reaches only near its end).
bool ShowsFirstScreen(const Shot& shot) {
  const unsigned char* corner = shot.At(2, 2);
  if (!(corner[0] >= 30 && corner[0] > corner[1] && corner[1] > corner[2])) return false;
  int light = 0;
  for (int y = 0; y < shot.height; y += 2)
    for (int x = 0; x < shot.width; x += 2) {
      const unsigned char* p = shot.At(x, y);
      light += p[0] > 200 && p[1] > 200 && p[2] > 200;
    }
  return light > 50;
}

void SendClose(Display* d, Window w) {
  XEvent ev = {};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &ev);
  XFlush(d);
}

// Positions of the texts in the output, each after the one before; -1 for
// the first one missing.
int FirstMissing(const std::string& out, const std::vector<std::string>& texts) {
  size_t at = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    size_t p = out.find(texts[i], at);
    if (p == std::string::npos) return static_cast<int>(i);
    at = p + texts[i].size();
  }
  return -1;
}

class StartupX11 : public ::testing::Test {
 protected:
  void SetUp() override {
    // A server left without clients by the test before resets itself and
    // refuses connections meanwhile: tried again for a while.
    const auto end = Clock::now() + std::chrono::seconds(3);
    while (!(display_ = XOpenDisplay(nullptr)) && Clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!display_) GTEST_SKIP() << "no X display";
  }
  void TearDown() override {
    if (display_) XCloseDisplay(display_);
  }

  // Starts the program, waits for its window to show a presented frame
  // (the splash, or the cleared table where there is none) and returns the
  // window (0 on time-out).
  Window StartAndWaitForFrames(Program& program, const std::vector<std::string>& args, Shot* shot,
                               const std::vector<std::pair<std::string, std::string>>& env = {}) {
    Splash splash;
    const bool haveSplash = splash.Load(VIVAR_BINARY_DIR "/data/resource/loader.bmp");
    program.Start(args, env);
    auto end = Clock::now() + std::chrono::seconds(30);
    Window w = 0;
    while (Clock::now() < end) {
      program.Drain();
      if (!w) w = FindNamedWindow(display_, DefaultRootWindow(display_), "Pellucon 2.9.9.6");
      if (w && Capture(display_, w, shot) && shot->width > 0 &&
          (IsClearedWindow(*shot) || (haveSplash && SplashDistance(*shot, splash) < kSplashShown)))
        return w;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
  }

  // A window within this of the splash shows it; the cleared table or the
  // first screen are several times further.
  static constexpr double kSplashShown = 12.0;
  Display* display_ = nullptr;
};

TEST_F(StartupX11, ShowsTheSplashUntilTheFirstScreenAndEndsOnCloseRequest) {
  Splash splash;
  ASSERT_TRUE(splash.Load(VIVAR_BINARY_DIR "/data/resource/loader.bmp"));
  const std::set<Window> before = TopLevelWindows(display_);
  Program program;
  program.Start({});
  // Every capture from the window's mapping (before the program has named
  // it or drawn into it) to the first screen.
  Window w = 0;
  Shot shot, firstSplash;
  int captures = 0, splashes = 0, cleared = 0;
  bool firstScreen = false;
  double nearest = 1e9, first = -1;
  const auto end = Clock::now() + std::chrono::seconds(90);
  while (!firstScreen && Clock::now() < end) {
    program.Drain();
    if (!w) w = FindNewMappedWindow(display_, before);
    if (!w || !Capture(display_, w, &shot) || shot.width == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    ++captures;
    const double distance = SplashDistance(shot, splash);
    if (first < 0) first = distance;
    if (distance < nearest) nearest = distance;
    if (distance < kSplashShown && splashes++ == 0) firstSplash = shot;
    // The bare clear colour where the splash should be: before the first
    // screen nothing else may show it.
    if (IsClearedWindow(shot) && cleared++ == 0)
      EXPECT_EQ(vrWritePNG("startup_cleared.png", shot.rgba, shot.width, shot.height), "");
    firstScreen = ShowsFirstScreen(shot);
  }
  ASSERT_NE(w, 0u) << "no window; output so far:\n" << program.text;
  EXPECT_TRUE(firstScreen) << captures << " captures";
  // The window shows the splash from its mapping on, before GL has drawn.
  EXPECT_LT(first, kSplashShown) << "the window's first content";
  EXPECT_GT(splashes, 0) << "the splash never showed in " << captures << " captures (nearest " << nearest << ")";
  EXPECT_EQ(cleared, 0) << "of " << captures << " captures before the first screen";
  if (splashes) {
    EXPECT_EQ(firstSplash.width, 768);
    EXPECT_EQ(vrWritePNG("startup_screenshot.png", firstSplash.rgba, firstSplash.width, firstSplash.height), "");
  }

  SendClose(display_, w);
  EXPECT_EQ(program.Wait(20.0), 0) << program.text;
  EXPECT_EQ(FirstMissing(program.text, {"\nEnter doDivivivizUserInit\n\n", "\nFrameworkINIT\n\n",
                                        "\ndoDivivivizInit\n", "\nGLFW INIT\n", "\nGLFW OPENWINDOW\n",
                                        "\ncore_ProfileGetName()\n", "\n2 RES\n"}),
            -1)
      << program.text;
  EXPECT_EQ(program.text.find("failed Framework"), std::string::npos);
  EXPECT_EQ(program.text.find("failed Vadurov"), std::string::npos);
  EXPECT_EQ(program.text.find("failed Vorozu"), std::string::npos);  // silent without a device
  EXPECT_EQ(program.text.find("start-trace"), std::string::npos);  // off unless asked for
}

TEST_F(StartupX11, StartTraceMarksThePhasesInStartUpOrder) {
  Program program;
  Shot shot;
  Window w = StartAndWaitForFrames(program, {}, &shot, {{"VIVAR_START_TRACE", "1"}});
  ASSERT_NE(w, 0u) << "no presented frame; output so far:\n" << program.text;
  // The window shows the splash from its mapping, before the frame step
  // runs: the close waits for the marks it is to see.
  EXPECT_TRUE(program.WaitFor(" present 2\n", 60.0)) << program.text;
  SendClose(display_, w);
  EXPECT_EQ(program.Wait(20.0), 0) << program.text;
  // The library start-up's order, the window's opening inside the game's
  // start, then the first two presents of the frame step.
  const std::vector<std::string> phases = {"program entered",
                                           "window layer started (GL driver loading on its thread)",
                                           "file layer and archives",
                                           "profile read",
                                           "memory banks and resource registry",
                                           "renderer",
                                           "picture library",
                                           "sound layer",
                                           "input devices",
                                           "system information",
                                           "frame timer started (window open)",
                                           "splash presented",
                                           "game start (window, start task, splash)",
                                           "present 1",
                                           "present 2"};
  // Each mark's line, in order; its time never before the one before. A
  // mark may follow output that ended without a line break.
  size_t at = 0;
  double last = 0.0;
  for (const std::string& phase : phases) {
    size_t mark = program.text.find("start-trace ", at);
    ASSERT_NE(mark, std::string::npos) << phase << "\n" << program.text;
    char* end = nullptr;
    const double ms = std::strtod(program.text.c_str() + mark + 12, &end);
    const size_t text = static_cast<size_t>(end - program.text.c_str()) + 1;
    EXPECT_EQ(program.text.compare(text, phase.size() + 1, phase + "\n"), 0)
        << phase << " at\n" << program.text.substr(mark, 120);
    EXPECT_GE(ms, last) << phase;
    last = ms;
    at = text;
  }
}

TEST_F(StartupX11, ProfileNameArgumentMountsOneArchiveSlot) {
  // A plain word names the profile (its archive is missing, which is not an
  // error); one holding a colon, or three words, name none.
  struct Case {
    std::vector<std::string> args;
    const char* slots;
  } cases[] = {{{"Demo"}, "\n1 RES\n"}, {{"C:/games"}, "\n2 RES\n"}, {{"a", "b", "c"}, "\n2 RES\n"}};
  for (const Case& c : cases) {
    Program program;
    Shot shot;
    Window w = StartAndWaitForFrames(program, c.args, &shot);
    ASSERT_NE(w, 0u) << c.args[0] << ": " << program.text;
    SendClose(display_, w);
    EXPECT_EQ(program.Wait(20.0), 0) << c.args[0];
    EXPECT_EQ(FirstMissing(program.text, {"\ncore_ProfileGetName()\n", c.slots}), -1) << c.args[0] << program.text;
  }
}

std::vector<char> ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// The name of the file the build packed under key, from the folder the
// archive is made of; the key in hex when none has it.
std::string NameOfKey(uint32_t key) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (const fs::directory_entry& f : fs::directory_iterator(VIVAR_BINARY_DIR "/data/resource", error)) {
    uint32_t k = 0;
    const std::string name = f.path().filename().string();
    if (vrBigFileKey(name.c_str(), &k) && k == key) return name;
  }
  char text[24];
  std::snprintf(text, sizeof text, "entry 0x%08X", key);
  return text;
}

// The damaged entries of an archive's bytes as the program names them: the
// first few whose blocks do not unpack, by name, and how many more ("" when
// the block check finds none).
std::string DamagedEntries(const std::vector<char>& bytes) {
  const std::string path = "damaged_entries.dat";
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  char why[64];
  vrBigFileDamage damage;
  const bool sound = vrBigFileCheckBlocks(path.c_str(), why, sizeof why, &damage);
  std::filesystem::remove(path);
  if (sound) return "";
  std::string names;
  for (uint32_t i = 0; i < damage.count && i < VR_BIGFILE_DAMAGE_KEYS; ++i)
    names += (i ? ", " : "") + NameOfKey(damage.keys[i]);
  if (damage.count > VR_BIGFILE_DAMAGE_KEYS) names += " (+" + std::to_string(damage.count - VR_BIGFILE_DAMAGE_KEYS) + ")";
  return names;
}

// A fresh folder holding the program, its profile and (when bytes are
// given) a resource archive of those bytes; the archive's path.
std::string ProgramWithArchive(const std::filesystem::path& folder, const std::vector<char>* bytes) {
  namespace fs = std::filesystem;
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::error_code linked;
  fs::create_hard_link(VIVAR_BINARY_DIR "/app/vivar", folder / "vivar", linked);
  if (linked) fs::copy_file(VIVAR_BINARY_DIR "/app/vivar", folder / "vivar");
  fs::copy_file(VIVAR_BINARY_DIR "/app/_Profile.bin", folder / "_Profile.bin");
  const std::string archive = (folder / "resource.dat").string();
  if (bytes) std::ofstream(archive, std::ios::binary).write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
  return archive;
}

// Starts the program of folder, with or without a display, its standard
// error joined to standard output on the pipe; the line it must print about
// the archive, with the reason why.
std::string StartTellingArchive(ChildProgram& program, const std::filesystem::path& folder, bool display,
                                const std::string& archive, const char* why) {
  std::vector<std::pair<std::string, std::string>> env;
  if (!display) env.push_back({"DISPLAY", ""});
  program.Start("/bin/sh", folder.string(), {"-c", "exec ./vivar 2>&1"}, env);
  return "vivar: the resource archive " + archive + " cannot be used " + why;
}

// A missing, empty, truncated or altered resource archive: the line on
// standard error naming the file, the message drawn in the window in place
// of the first screen, status 1 once the window is closed; with no display
// at all, the line and status 1 as well.
TEST_F(StartupX11, AMissingOrDamagedResourceArchiveIsNamedAndEndsWithStatusOne) {
  namespace fs = std::filesystem;
  const std::vector<char> good = ReadAll(VIVAR_BINARY_DIR "/app/resource.dat");
  ASSERT_GT(good.size(), 4096u);
  struct Case {
    const char* what;
    bool present;
    std::vector<char> bytes;
    bool display;
    const char* why;
  };
  std::vector<char> altered = good;
  altered[8] ^= 0x40;  // the archive version
  // The first used entry's offset (its key non-zero) far past the end.
  std::vector<char> directory = good;
  size_t entry = 16;
  while (entry + 12 <= directory.size() && !(directory[entry] | directory[entry + 1] | directory[entry + 2] |
                                             directory[entry + 3]))
    entry += 12;
  ASSERT_LT(entry + 12, directory.size());
  directory[entry + 8 + 3] = 0x7F;
  // The damaged data names its entries (those past the cut, the one whose
  // offset points past the end).
  const std::vector<char> truncated(good.begin(), good.begin() + good.size() / 2);
  const std::string cut = "(truncated or damaged data in " + DamagedEntries(truncated) + ")";
  const std::string moved = "(truncated or damaged data in " + DamagedEntries(directory) + ")";
  const std::vector<Case> cases = {
      {"missing", false, {}, true, "(missing or unreadable)"},
      {"empty", true, {}, true, "(empty)"},
      {"truncated", true, truncated, true, cut.c_str()},
      {"altered header", true, altered, true, "(damaged header)"},
      {"altered directory", true, directory, true, moved.c_str()},
      {"missing, no display", false, {}, false, "(missing or unreadable)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = fs::absolute("archive_check");
    const std::string archive = ProgramWithArchive(folder, c.present ? &c.bytes : nullptr);

    ChildProgram program;
    const std::string line = StartTellingArchive(program, folder, c.display, archive, c.why);
    EXPECT_TRUE(program.WaitFor(line, 60.0)) << program.text;
    if (c.display) {
      // The message in the window: letters over the cleared table.
      Shot shot;
      Window w = 0;
      bool drawn = false;
      const auto end = Clock::now() + std::chrono::seconds(60);
      while (!drawn && Clock::now() < end) {
        program.Drain();
        if (!w) w = FindNamedWindow(display_, DefaultRootWindow(display_), "Pellucon 2.9.9.6");
        if (w && Capture(display_, w, &shot) && shot.width > 0 && IsClearColour(shot.At(0, 0))) {
          int letters = 0;
          for (int y = shot.height / 3; y < shot.height * 2 / 3; ++y)
            for (int x = 0; x < shot.width; ++x) letters += shot.At(x, y)[0] > 200;
          drawn = letters > 200;
        }
        if (!drawn) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      ASSERT_TRUE(drawn) << program.text;
      EXPECT_EQ(vrWritePNG((std::string("archive_") + std::to_string(&c - &cases[0]) + ".png").c_str(), shot.rgba,
                           shot.width, shot.height),
                "");
      SendClose(display_, w);
    }
    EXPECT_EQ(program.Wait(60.0), 1) << program.text;
    fs::remove_all(folder);
  }
}

// The place of an archive entry's data in the archive's bytes, found by its
// name's key in the directory; npos when the archive has no such entry.
size_t EntryOffset(const std::vector<char>& archive, const char* name) {
  uint32_t key = 0;
  vrCrc32InitTable();
  if (!vrBigFileKey(name, &key)) return std::string::npos;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(archive.data());
  if (archive.size() < VR_BIGFILE_HEADER_SIZE) return std::string::npos;
  vrBigFileHeader h;
  vrBigFileHeaderRead(&h, bytes);
  for (uint32_t i = 0; i < h.count && VR_BIGFILE_HEADER_SIZE + (i + 1) * size_t(VR_BIGFILE_ENTRY_SIZE) <= archive.size();
       ++i) {
    vrBigFileEntry e;
    vrBigFileEntryRead(&e, bytes + VR_BIGFILE_HEADER_SIZE + i * size_t(VR_BIGFILE_ENTRY_SIZE));
    if (e.key == key) return e.offset;
  }
  return std::string::npos;
}

// The bounding box of the bright letters in a shot, and the count of pixels
// that are neither letters nor the cleared table.
struct Drawn {
  int letters = 0, other = 0;
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Drawn WhatIsDrawn(const Shot& shot) {
  Drawn d;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const unsigned char* p = shot.At(x, y);
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) {
        ++d.letters;
        d.x0 = std::min(d.x0, x);
        d.y0 = std::min(d.y0, y);
        d.x1 = std::max(d.x1, x);
        d.y1 = std::max(d.y1, y);
      } else if (!IsClearColour(p) && p[0] + p[1] + p[2] > 0) {
        ++d.other;  // the letters' dark outline and the black beside the view excepted
      }
    }
  return d;
}

// An archive whose header and directory are whole but whose data is not: 64
// bits flipped by a seeded random over the data (found by the start's check,
// as a packed block that does not unpack), a few bytes of a picture the
// first screens need, stored raw (found when the picture does not decode),
// or one bit of the red button's packed frame-set description, inside an
// LZO literal that unpacks cleanly (refused by the parameter-file reader).
// The line names the archive and the damaged entries, the window shows the
// message naming them too, alone, over the cleared table, and the player's
// click on it ends the program with status 1; with no display, the line and
// status 1.
TEST_F(StartupX11, DamagedDataIsNamedAndTheMessageLeavesOnAClickWithStatusOne) {
  namespace fs = std::filesystem;
  const std::vector<char> good = ReadAll(VIVAR_BINARY_DIR "/app/resource.dat");
  ASSERT_GT(good.size(), 4096u);
  vrBigFileHeader header;
  vrBigFileHeaderRead(&header, reinterpret_cast<const uint8_t*>(good.data()));
  const size_t data = VR_BIGFILE_HEADER_SIZE + size_t(VR_BIGFILE_ENTRY_SIZE) * header.count;
  ASSERT_LT(data, good.size());
  auto Flipped = [&good, data](unsigned seed) {
    std::vector<char> bytes = good;
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> bit(0, (good.size() - data) * 8 - 1);
    for (int i = 0; i < 64; ++i) {
      const size_t b = bit(random);
      bytes[data + b / 8] = static_cast<char>(bytes[data + b / 8] ^ (1 << (b % 8)));
    }
    return bytes;
  };
  const std::vector<char> flipped = Flipped(53), flipped11 = Flipped(11);
  const std::string named = DamagedEntries(flipped), named11 = DamagedEntries(flipped11);
  ASSERT_NE(named, "");
  ASSERT_NE(named11, "");
  // Bit 4 of byte 134 of the packed red button description: a node size
  // of 0x18 becomes 0x20000018, which no block check can see.
  std::vector<char> button = good;
  const size_t buttonAt = EntryOffset(good, "bouton_rouge.tex");
  ASSERT_NE(buttonAt, std::string::npos);
  button[buttonAt + 134] = static_cast<char>(button[buttonAt + 134] ^ 0x10);
  ASSERT_EQ(DamagedEntries(button), "") << "the block check sees the flipped bit";
  // A few bytes inside the first block of a picture, a block stored raw.
  auto AlterPicture = [&good](const char* name) {
    std::vector<char> bytes = good;
    const size_t at = EntryOffset(good, name);
    EXPECT_NE(at, std::string::npos) << name;
    if (at == std::string::npos) return bytes;
    const uint8_t* block = reinterpret_cast<const uint8_t*>(good.data()) + at;
    EXPECT_EQ(vrLoad32LE(block), vrLoad32LE(block + 4)) << name << ": its first block is not stored raw";
    for (size_t k = 0; k < 8; ++k) bytes[at + 8 + 4000 + 997 * k] ^= 0x10;
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<char> bytes;
    bool display;
    std::string entries;  // as named on both
    std::string why;
  };
  const std::vector<Case> cases = {
      {"64 bits flipped over the data", flipped, true, named, "(truncated or damaged data in " + named + ")"},
      {"64 bits flipped over the data, seed 11", flipped11, true, named11,
       "(truncated or damaged data in " + named11 + ")"},
      {"the backdrop picture altered", AlterPicture("background.png"), true, "background.png",
       "(background.png is damaged)"},
      {"one bit of the red button's description", button, true, "bouton_rouge.tex", "(bouton_rouge.tex is damaged)"},
      {"64 bits flipped, no display", flipped, false, named, "(truncated or damaged data in " + named + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = fs::absolute("archive_data_check");
    const std::string archive = ProgramWithArchive(folder, &c.bytes);

    ChildProgram program;
    const std::string line = StartTellingArchive(program, folder, c.display, archive, c.why.c_str());
    ASSERT_TRUE(program.WaitFor(line + ": the game cannot run without it\n", 60.0)) << program.text;
    if (!c.display) {
      EXPECT_EQ(program.Wait(60.0), 1) << program.text;
      fs::remove_all(folder);
      continue;
    }
    // The message alone: letters in the window's middle, nothing else but
    // the cleared table (no screen, no picture, no button).
    Shot shot;
    Window w = 0;
    Drawn drawn;
    const auto end = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < end) {
      program.Drain();
      if (!w) w = FindNamedWindow(display_, DefaultRootWindow(display_), "Pellucon 2.9.9.6");
      if (w && Capture(display_, w, &shot) && shot.width > 0 && IsClearColour(shot.At(0, 0))) {
        drawn = WhatIsDrawn(shot);
        if (drawn.letters > 200 && drawn.other < drawn.letters * 4 && drawn.y0 > shot.height / 4 &&
            drawn.y1 < shot.height * 3 / 4)
          break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(vrWritePNG((std::string("archive_data_") + std::to_string(&c - &cases[0]) + ".png").c_str(), shot.rgba,
                         shot.width, shot.height),
              "");
    ASSERT_GT(drawn.letters, 200) << program.text;
    EXPECT_LT(drawn.other, drawn.letters * 4);
    EXPECT_GT(drawn.y0, shot.height / 4);
    EXPECT_LT(drawn.y1, shot.height * 3 / 4);
    // The message drawn names the archive and the entries (as the program
    // traces the text it lays out).
    EXPECT_TRUE(program.Said("\n\nresource.dat:\n" + c.entries + "\n")) << program.text;
    // The way out: a click in the middle of the message.
    const X11Point middle = X11ToRoot(display_, w, {(drawn.x0 + drawn.x1) / 2, (drawn.y0 + drawn.y1) / 2});
    X11Click(
        display_, middle, [] {}, [] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }, [] {});
    EXPECT_EQ(program.Wait(60.0), 1) << program.text;
    fs::remove_all(folder);
  }
}

// Without a sound device (or with one) the start prints at most one line
// about sound, on either output: the libraries' own lines are kept off.
TEST_F(StartupX11, AStartPrintsAtMostOneLineAboutSound) {
  ChildProgram program;
  program.Start("/bin/sh", VIVAR_BINARY_DIR "/app", {"-c", "exec ./vivar 2>&1"});
  ASSERT_TRUE(program.WaitFor("\nEnd cManager", 60.0)) << program.text;
  Window w = 0;
  const auto end = Clock::now() + std::chrono::seconds(30);
  while (!w && Clock::now() < end) {
    w = FindNamedWindow(display_, DefaultRootWindow(display_), "Pellucon 2.9.9.6");
    if (!w) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_NE(w, 0u) << program.text;
  SendClose(display_, w);
  EXPECT_EQ(program.Wait(30.0), 0) << program.text;
  int lines = 0;
  size_t at = 0;
  while (at < program.text.size()) {
    size_t next = program.text.find('\n', at);
    if (next == std::string::npos) next = program.text.size();
    std::string line = program.text.substr(at, next - at);
    for (char& c : line) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    lines += line.find("sound") != std::string::npos || line.find("alsa") != std::string::npos ||
             line.find("al lib") != std::string::npos || line.find("openal") != std::string::npos;
    at = next + 1;
  }
  EXPECT_LE(lines, 1) << program.text;
}
}  // namespace

namespace {
// The sound device opens once the first frame is on screen, beside the
// frames that follow: OpenAL Soft (the configuration given for this run)
// with its wave back end, a device writing what it plays to a file, or with
// no back end at all, so no device. With a device the mixer's output
// reaches the file; with none the one line says so, after the first
// present, and the program goes on and ends as always.
TEST_F(StartupX11, TheSoundDeviceOpensOnceTheFirstFrameIsShown) {
  const std::string tag = std::to_string(getpid());
  const std::string wave = ::testing::TempDir() + "vivar_startup_sound_" + tag + ".wav";
  const std::string conf = ::testing::TempDir() + "vivar_startup_alsoft_" + tag + ".conf";
  const std::string noDevice = std::string(kVorozuNoDeviceLine) + "\n";  // on standard error
  // The wave back end writes its header, then what it plays: a tenth of a
  // second of 16-bit stereo more is a stream going on.
  const std::uintmax_t kStreaming = 44 + 44100 / 10 * 4;
  for (const bool device : {true, false}) {
    SCOPED_TRACE(device ? "a device" : "no device");
    std::ofstream(conf) << "[general]\ndrivers = " << (device ? "wave" : "none") << "\n[wave]\nfile = " << wave
                        << "\n";
    std::filesystem::remove(wave);
    Program program;
    program.errorsToo = true;
    Shot shot;
    Window w = StartAndWaitForFrames(program, {}, &shot, {{"ALSOFT_CONF", conf}, {"VIVAR_START_TRACE", "1"}});
    ASSERT_NE(w, 0u) << program.text;
    if (device) {
      std::error_code error;
      const auto end = Clock::now() + std::chrono::seconds(30);
      while (Clock::now() < end && !(std::filesystem::file_size(wave, error) > kStreaming && !error))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      EXPECT_GT(std::filesystem::file_size(wave, error), kStreaming) << "the device never played";
    } else {
      ASSERT_TRUE(program.WaitFor(noDevice, 30.0)) << program.text;
      EXPECT_LT(program.text.find(" present 1\n"), program.text.find(noDevice)) << program.text;
    }
    SendClose(display_, w);
    EXPECT_EQ(program.Wait(20.0), 0) << program.text;
    const size_t said = program.text.find(noDevice);
    EXPECT_EQ(said != std::string::npos, !device) << program.text;
    if (said != std::string::npos) EXPECT_EQ(program.text.find(noDevice, said + 1), std::string::npos) << "said once";
  }
  std::filesystem::remove(wave);
  std::filesystem::remove(conf);
}
}  // namespace
