// The layer check: clean on this repository, and each kind of planted fault
// in a small tree is named with its file and line.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;
const std::string kScript = std::string(VIVAR_SOURCE_DIR) + "/tools/check-layers.sh";

// Runs the check over a folder, as a program of its own (so it must be
// executable); returns its exit status and what it printed.
int Check(const std::string& root, std::string* out) {
  FILE* p = popen(("'" + kScript + "' '" + root + "' 2>&1").c_str(), "r");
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
            ("vivar_layers_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
             std::to_string(getpid()));
    fs::remove_all(root_);
    // A clean tree: includes pointing down the order in each form the check
    // reads, the rules below the game, an internal header shared between
    // folders of its module and read by a test above it, a host header where
    // it belongs; the files that relative includes name are there (a climb
    // to a file that is not beside goes on through the include path).
    Write("core/a.h", "#pragma once\n#include \"platform/window/glfw.h\"\n");
    Write("scene/item.cpp", "#include \"core/a.h\"\n#include <render/r.h>\n#include <cstring>\n#include \"item.h\"\n");
    Write("platform/x11/host.cpp", "#include <X11/Xlib.h>\n#include <unistd.h>\n");
    Write("tests/core/test_a.cpp", "#include <sys/wait.h>\n#include \"tests/core/util.h\"\n");
    Write("game/rules/deal.cpp", "#include \"game/rules/deal.h\"\n#include \"core/a.h\"\n#include \"../rules/cards.h\"\n");
    Write("game/screen/frame.cpp", "#include \"game/rules/deal.h\"\n#include \"../rules/cards.h\"\n#include \"scene/item.h\"\n");
    Write("game/table.cpp", "#include \"rules/deal.h\"\n");
    Write("render/draw/d.cpp", "#include \"render/mesh/mesh_internal.h\"\n#include \"../mesh/mesh.h\"\n");
    Write("tests/scene/test_s.cpp", "#include \"render/render_internal.h\"\n#include \"../core/util.h\"\n");
    Write("tests/game/rules/test_r.cpp", "#include \"game/rules/deal.h\"\n#include \"tests/support/x.h\"\n");
    for (const char* beside : {"game/rules/cards.h", "render/mesh/mesh.h", "tests/core/util.h"}) Write(beside, "#pragma once\n");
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
      {"core/angle.cpp", "#include <game/g.h>\n", "core/angle.cpp:1: core includes game/g.h of game, a module above it"},
      {"tests/render/test_r.cpp", "#include \"game/g.h\"\n", "tests/render/test_r.cpp:1: render includes game/g.h of game"},
      {"core/util/rel.cpp", "#include \"../../game/x.h\"\n",
       "core/util/rel.cpp:1: core includes ../../game/x.h (game/x.h) of game, a module above it"},
      {"render/rel.h", "#include \"./../scene/s.h\"\n", "render/rel.h:1: render includes ./../scene/s.h (scene/s.h) of scene"},
      {"tests/core/test_rel.cpp", "#include \"../scene/scene_files.h\"\n",
       "tests/core/test_rel.cpp:1: core includes ../scene/scene_files.h (tests/scene/scene_files.h) of scene"},
      {"net/side.h", "#include \"sound/s.h\"\n", "net/side.h:1: net includes sound/s.h of sound, a module beside it"},
      {"scene/peek.cpp", "#include \"render/render_internal.h\"\n",
       "scene/peek.cpp:1: scene includes render/render_internal.h, an internal header of render"},
      {"game/peek.cpp", "#include \"rules/deal_internal.h\"\n",
       "game/peek.cpp:1: game includes rules/deal_internal.h (game/rules/deal_internal.h), an internal header of rules"},
      {"platform/window/w.cpp", "#include <X11/Xlib.h>\n", "platform/window/w.cpp:1: host header <X11/Xlib.h>"},
      {"game/g.cpp", "#  include <pthread.h>\n", "game/g.cpp:1: host header <pthread.h>"},
      {"picture/p.cpp", "#include \"tests/support/gl_fake.h\"\n", "picture/p.cpp:1: a module includes a test header"},
      {"sound/s.cpp", "#include <tests/sound/fake.h>\n", "sound/s.cpp:1: a module includes a test header"},
      {"game/rules/up.cpp", "#include \"core/a.h\"\n#include \"game/screen/frame.h\"\n",
       "game/rules/up.cpp:2: rules includes game/screen/frame.h of game, a module above it"},
      {"game/rules/rel.h", "#include \"../screen/frame.h\"\n", "game/rules/rel.h:1: rules includes ../screen/frame.h (game/screen/frame.h) of game"},
      {"game/rules/side.cpp", "#include \"net/socket.h\"\n", "game/rules/side.cpp:1: rules includes net/socket.h of net, a module beside it"},
      {"tests/game/rules/test_up.cpp", "#include \"game/game_state.h\"\n",
       "tests/game/rules/test_up.cpp:1: rules includes game/game_state.h of game, a module above it"},
      // Climbs that the compiler takes through the include path, whose staged
      // folders sit side by side: refused whichever module they reach.
      {"render/setup/up.cpp", "#include <../game/game/project/places.h>\n",
       "render/setup/up.cpp:1: render includes <../game/game/project/places.h>, which climbs (..) out of the folders "
       "of the include path towards game"},
      {"render/setup/up.h", "#include \"../game/game/project/places.h\"\n",
       "render/setup/up.h:1: render includes \"../game/game/project/places.h\", which climbs (..) out of the folders "
       "of the include path towards game"},
      {"core/far.cpp", "#include <../../../menus/m.h>\n", "core/far.cpp:1: core includes <../../../menus/m.h>, which climbs"},
      {"core/out.cpp", "#include \"../../x.h\"\n", "core/out.cpp:1: core includes \"../../x.h\", which climbs"},
      {"render/up2.cpp", "#include \"core/../../x.h\"\n", "render/up2.cpp:1: render includes \"core/../../x.h\", which climbs"},
      {"tests/render/screen/test_up.cpp", "#include \"../game/game/g.h\"\n",
       "tests/render/screen/test_up.cpp:1: render includes \"../game/game/g.h\", which climbs (..) out of the folders "
       "of the include path towards game"},
      // The same climb spelt through a staged folder of a lower module.
      {"render/setup/via.cpp", "#include <core/../game/project/places.h>\n",
       "render/setup/via.cpp:1: render includes core/../game/project/places.h of game, a module above it"},
      {"render/setup/rel.cpp", "#include \"../../game/project/places.h\"\n",
       "render/setup/rel.cpp:1: render includes ../../game/project/places.h (game/project/places.h) of game, a module "
       "above it"},
      {"render/setup/angle.cpp", "#include <game/project/places.h>\n",
       "render/setup/angle.cpp:1: render includes game/project/places.h of game, a module above it"},
      {"core/menus.cpp", "#include \"menus/screens/menu_connect.h\"\n",
       "core/menus.cpp:1: core includes menus/screens/menu_connect.h of menus, a module above it"},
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
