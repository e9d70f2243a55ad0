// The include path holds to the layers: a file compiled as part of a target
// finds the headers of its own module and of what the target links, and an
// include of a module above or beside it fails to compile. Each case compiles
// a one-line probe with the flags the build gives one of the target's own
// sources (read from the build's compile_commands.json). A name that climbs
// ("..") out of a staged folder can reach any module whatever the include
// path holds: tools/check-layers.sh refuses those (test_tools_check_layers).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// A source's compile command and the folder it runs in.
struct Command {
  std::string directory, command;
};

// The JSON string value after `key` in `text` at or after `from` (the file is
// CMake's own: one object per source, plain escapes).
std::string JsonValue(const std::string& text, const std::string& key, size_t from) {
  size_t at = text.find("\"" + key + "\"", from);
  if (at == std::string::npos) return "";
  at = text.find('"', text.find(':', at) + 1);
  std::string value;
  for (size_t i = at + 1; i < text.size() && text[i] != '"'; ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    value += text[i];
  }
  return value;
}

// The command of the first source the build lists whose path under the
// source root starts with `prefix`; empty when there is none.
Command CommandFor(const std::string& prefix) {
  std::ifstream in(std::string(VIVAR_BINARY_DIR) + "/compile_commands.json");
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  const std::string file = std::string(VIVAR_SOURCE_DIR) + "/" + prefix;
  size_t at = text.find("\"file\": \"" + file);
  if (at == std::string::npos) return {};
  const size_t entry = text.rfind('{', at);
  return {JsonValue(text, "directory", entry), JsonValue(text, "command", entry)};
}

// The command made to check `probe` alone: its source swapped for the probe,
// no object and no dependency file written.
std::string ProbeCommand(const std::string& command, const std::string& probe) {
  std::istringstream words(command);
  std::vector<std::string> kept;
  std::string w;
  while (words >> w) {
    if (w == "-o" || w == "-MT" || w == "-MF" || w == "-c") {
      words >> w;  // and its argument
      continue;
    }
    if (w == "-MD" || w == "-MMD") continue;
    kept.push_back(w);
  }
  std::string out;
  for (const std::string& k : kept) out += k + " ";
  return out + "-fsyntax-only " + probe;
}

// Compiles a probe including `header` with the flags of command `c`; true
// when it compiles. `log` gets the compiler's words.
bool Compiles(const Command& c, const std::string& header, std::string* log) {
  // Outside the tree, so that only the include path can find the header.
  const fs::path probe = fs::temp_directory_path() / ("vivar_include_probe_" + std::to_string(getpid()) + ".cpp");
  std::ofstream(probe) << "#include \"" << header << "\"\n";
  const std::string run = "cd '" + c.directory + "' && " + ProbeCommand(c.command, probe.string()) + " 2>&1";
  FILE* p = popen(run.c_str(), "r");
  if (!p) return false;
  char buf[512];
  size_t n;
  log->clear();
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) log->append(buf, n);
  const int status = pclose(p);
  fs::remove(probe);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

TEST(IncludeLayers, AnIncludeCompilesOnlyDownTheLayers) {
  struct Case {
    const char* source;  // a source (or a folder of sources) of the target the probe is compiled for
    const char* header;
    bool compiles;
    bool optional = false;  // the folder may have no library yet
  } cases[] = {
      {"core/util/random.cpp", "platform/window/glfw.h", true},
      {"core/util/random.cpp", "game/game_state.h", false},           // upward
      {"scene/task/task.cpp", "render/vadurov.h", true},
      {"scene/task/task.cpp", "menus/screens/menu_connect.h", false},  // upward
      {"net/irc_client.cpp", "sound/layer/vorozu.h", false},           // beside
      {"render/screen/present.cpp", "net/irc_client.h", false},        // not linked
      {"render/setup/render_init.cpp", "game/project/screen_places.h", false},  // upward
      {"core/util/random.cpp", "menus/screens/menu_connect.h", false},         // upward
      {"game/game_state.cpp", "net/irc_client.h", true},
      {"tests/core/util/test_random.cpp", "tests/core/files/file_test_util.h", true},
      {"tests/core/util/test_random.cpp", "scene/task/task.h", false},  // a test above its module
      {"tools/paramfile/param_writer.cpp", "game/game_state.h", false},
      // The rules, once a library of their own, see the core only.
      {"game/rules/", "core/util/random.h", true, true},
      {"game/rules/", "game/game_state.h", false, true},
      {"game/rules/", "net/irc_client.h", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " including " + c.header);
    const Command command = CommandFor(c.source);
    if (c.optional && command.command.empty()) continue;
    ASSERT_FALSE(command.command.empty()) << "no compile command for " << c.source;
    std::string log;
    EXPECT_EQ(Compiles(command, c.header, &log), c.compiles) << log;
    if (!c.compiles) EXPECT_NE(log.find(c.header), std::string::npos) << log;
  }
}
