// The layer check: clean on this repository, and each kind of planted fault
// in a small tree is named with its file and line.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;
const std::string kScript = std::string(VIVAR_SOURCE_DIR) + "/tools/check-layers.sh";

// Runs the check over a folder; returns its exit status and what it printed.
int Check(const std::string& root, std::string* out) {
  FILE* p = popen(("bash " + kScript + " " + root + " 2>&1").c_str(), "r");
  if (!p) return -1;
  std::string text;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
  int status = pclose(p);
  *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class LayerCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("vivar_layers_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    // A clean tree: includes pointing down the order, a host header where it belongs.
    Write("core/a.h", "#pragma once\n#include \"platform/window/glfw.h\"\n");
    Write("scene/item.cpp", "#include \"core/a.h\"\n#include \"render/r.h\"\n#include <cstring>\n");
    Write("platform/x11/host.cpp", "#include <X11/Xlib.h>\n#include <unistd.h>\n");
    Write("tests/core/test_a.cpp", "#include <sys/wait.h>\n#include \"tests/core/util.h\"\n");
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const std::string& name, const std::string& text) {
    fs::create_directories((root_ / name).parent_path());
    std::ofstream(root_ / name) << text;
  }
  fs::path root_;
};
}  // namespace

TEST(LayerCheckRepository, TheTreeIsClean) {
  std::string out;
  EXPECT_EQ(Check(VIVAR_SOURCE_DIR, &out), 0) << out;
}

TEST_F(LayerCheck, CleanTreePasses) {
  std::string out;
  EXPECT_EQ(Check(root_.string(), &out), 0) << out;
}

TEST_F(LayerCheck, PlantedFaultsAreNamed) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;
  } cases[] = {
      {"core/up.cpp", "// fine\n#include \"scene/item.h\"\n", "core/up.cpp:2: core includes scene/item.h of scene, a module above it"},
      {"tests/render/test_r.cpp", "#include \"game/g.h\"\n", "tests/render/test_r.cpp:1: render includes game/g.h of game"},
      {"net/side.h", "#include \"sound/s.h\"\n", "net/side.h:1: net includes sound/s.h of sound, a module beside it"},
      {"platform/window/w.cpp", "#include <X11/Xlib.h>\n", "platform/window/w.cpp:1: host header <X11/Xlib.h>"},
      {"game/g.cpp", "#  include <pthread.h>\n", "game/g.cpp:1: host header <pthread.h>"},
      {"picture/p.cpp", "#include \"tests/support/gl_fake.h\"\n", "picture/p.cpp:1: a module includes a test header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Write(c.file, c.text);
    std::string out;
    EXPECT_EQ(Check(root_.string(), &out), 1);
    EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    fs::remove(root_ / c.file);
  }
  std::string out;
  EXPECT_EQ(Check(root_.string(), &out), 0) << out;
}
