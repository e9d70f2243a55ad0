// The server the program talks to: "--server HOST" taken out of the
// arguments before the profile rule reads them, else VIVAR_SERVER, else the
// XDG config file, else the built-in host; a host that is missing, too long
// or not a host name is refused with a reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/framework.h"
#include "app/server_option.h"
#include "tests/tools/host_file_cases.h"

namespace fs = std::filesystem;

namespace {
const char kLongest[] = "a234567890123456789012345678901";  // 31 characters
const char kTooLong[] = "a2345678901234567890123456789012";  // 32
// The rule every refusal of a host states, word for word.
const std::string kRule =
    "1 to 31 letters, digits, \".\", \"-\" and \"_\", the first a letter or a digit";

// A config folder of the test's own, holding "vivar/server" when asked.
class ServerOption : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::absolute("server_option_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "xdg" / "vivar");
    fs::create_directories(dir_ / "home" / ".config" / "vivar");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  fs::path dir_;
};

struct Outcome {
  int argc = -1;
  std::vector<std::string> rest;  // the arguments left after the program path
  std::string host;
  vrServerSource source = VR_SERVER_BUILT_IN;
  std::string profile;  // what the profile rule reads from what is left
  std::string error;
};

Outcome Choose(std::vector<std::string> args, const vrServerPlaces& places) {
  args.insert(args.begin(), "/opt/vivar/vivar");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  vrServerChoice choice;
  Outcome out;
  out.argc = vrChooseServer(static_cast<int>(args.size()), argv.data(), places, &choice);
  out.host = choice.host;
  out.source = choice.source;
  out.error = choice.error;
  if (out.argc >= 0) {
    for (int i = 1; i < out.argc; ++i) out.rest.push_back(argv[i]);
    EXPECT_EQ(argv[out.argc], nullptr);
    const char* name = doDivivivizProfileNameFromArgs(out.argc, argv.data());
    out.profile = name ? name : "";
  }
  return out;
}
}  // namespace

TEST_F(ServerOption, TheCommandLineOptionLeavesTheProfileRuleAlone) {
  const vrServerPlaces none = {nullptr, nullptr, nullptr};
  const struct Case {
    std::vector<std::string> args;
    int argc;
    std::vector<std::string> rest;
    const char* host;
    vrServerSource source;
    const char* profile;
  } cases[] = {
      {{}, 1, {}, "", VR_SERVER_BUILT_IN, ""},
      {{"Demo"}, 2, {"Demo"}, "", VR_SERVER_BUILT_IN, "Demo"},
      {{"--server", "10.231.0.1"}, 1, {}, "10.231.0.1", VR_SERVER_COMMAND_LINE, ""},
      {{"--server=play.example.org"}, 1, {}, "play.example.org", VR_SERVER_COMMAND_LINE, ""},
      {{"Demo", "--server", "10.0.0.7"}, 2, {"Demo"}, "10.0.0.7", VR_SERVER_COMMAND_LINE, "Demo"},
      {{"--server", "10.0.0.7", "Demo"}, 2, {"Demo"}, "10.0.0.7", VR_SERVER_COMMAND_LINE, "Demo"},
      {{"Demo", "--server", "h", "x"}, 3, {"Demo", "x"}, "h", VR_SERVER_COMMAND_LINE, "Demo"},
      {{"--server", "first", "--server", "second"}, 1, {}, "second", VR_SERVER_COMMAND_LINE, ""},
      {{"--server", kLongest}, 1, {}, kLongest, VR_SERVER_COMMAND_LINE, ""},
      {{"--server", "my-box_2.lan"}, 1, {}, "my-box_2.lan", VR_SERVER_COMMAND_LINE, ""},
      // Not the option: a profile name that merely starts like it.
      {{"--serverless"}, 2, {"--serverless"}, "", VR_SERVER_BUILT_IN, "--serverless"},
  };
  for (const Case& c : cases) {
    Outcome o = Choose(c.args, none);
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(o.argc, c.argc);
    EXPECT_EQ(o.rest, c.rest);
    EXPECT_EQ(o.host, c.host);
    EXPECT_EQ(o.source, c.source);
    EXPECT_EQ(o.profile, c.profile);
    EXPECT_EQ(o.error, "");
  }
}

TEST_F(ServerOption, AMissingLongOrBadHostIsRefusedWithItsReason) {
  WriteFile(dir_ / "xdg" / "vivar" / "server", std::string(kTooLong) + "\n");
  const std::string configHome = (dir_ / "xdg").string();
  const struct Case {
    std::vector<std::string> args;
    const char* environment;
    bool useFile;
    std::string reason;  // a part of the error
  } cases[] = {
      {{"--server"}, nullptr, false, "needs a host"},
      {{"Demo", "--server"}, nullptr, false, "needs a host"},
      // Each refusal of a host states the rule.
      {{"--server="}, nullptr, false, "--server gives no server host (" + kRule + ")"},
      {{"--server", ""}, nullptr, false, "--server gives no server host (" + kRule + ")"},
      {{"--server", kTooLong}, nullptr, false, "longer than 31 characters (" + kRule + ")"},
      {{"--server", std::string(4000, 'x')}, nullptr, false,
       "\"" + std::string(40, 'x') + "...\" (4000 characters) from --server is longer than 31 characters (" + kRule +
           ")"},
      // The refusal states the rule that refuses it.
      {{"--server", "-h"}, nullptr, false, "\"-h\" from --server is not a host name or address (" + kRule + ")"},
      {{"--server", "a;rm -rf"}, nullptr, false, "not a host name"},
      {{"--server", "h\xc3\xa9te"}, nullptr, false, "not a host name"},
      {{"--server", "[::1]"}, nullptr, false, "not a host name"},
      {{}, "bad host", false, "VIVAR_SERVER"},
      {{}, kTooLong, false, "VIVAR_SERVER"},
      {{}, nullptr, true, "\"" + std::string(kTooLong) + "\" from " + configHome + "/vivar/server is longer than 31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args) + " env " + (c.environment ? c.environment : "-"));
    const vrServerPlaces places = {c.environment, c.useFile ? configHome.c_str() : nullptr, nullptr};
    Outcome o = Choose(c.args, places);
    EXPECT_EQ(o.argc, -1);
    EXPECT_NE(o.error.find(c.reason), std::string::npos) << o.error;
    EXPECT_EQ(o.host, "");
  }
}

TEST_F(ServerOption, CommandLineThenEnvironmentThenConfigFileThenBuiltIn) {
  const std::string xdg = (dir_ / "xdg").string(), home = (dir_ / "home").string();
  const std::string nowhere = (dir_ / "nowhere").string();
  WriteFile(dir_ / "xdg" / "vivar" / "server", "# the table at home\n\n  xdg.example.org  \r\nignored\n");
  WriteFile(dir_ / "home" / ".config" / "vivar" / "server", "home.example.org\n");
  const struct Case {
    std::vector<std::string> args;
    const char* environment;
    const char* configHome;
    const char* home;
    const char* host;
    vrServerSource source;
  } cases[] = {
      {{"--server", "cli.example.org"}, "env.example.org", xdg.c_str(), home.c_str(), "cli.example.org",
       VR_SERVER_COMMAND_LINE},
      {{}, "env.example.org", xdg.c_str(), home.c_str(), "env.example.org", VR_SERVER_ENVIRONMENT},
      {{}, "", xdg.c_str(), home.c_str(), "xdg.example.org", VR_SERVER_CONFIG_FILE},
      {{}, nullptr, nullptr, home.c_str(), "home.example.org", VR_SERVER_CONFIG_FILE},
      // A relative XDG_CONFIG_HOME does not count: ~/.config then.
      {{}, nullptr, "relative/xdg", home.c_str(), "home.example.org", VR_SERVER_CONFIG_FILE},
      {{}, nullptr, nowhere.c_str(), nullptr, "", VR_SERVER_BUILT_IN},
      {{}, nullptr, nullptr, nullptr, "", VR_SERVER_BUILT_IN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("env ") + (c.environment ? c.environment : "-") + " xdg " +
                 (c.configHome ? c.configHome : "-") + " home " + (c.home ? c.home : "-"));
    Outcome o = Choose(c.args, {c.environment, c.configHome, c.home});
    EXPECT_EQ(o.argc, 1);
    EXPECT_EQ(o.host, c.host);
    EXPECT_EQ(o.source, c.source);
    EXPECT_EQ(o.error, "");
  }
}

// The host file is read line by line, each line whole however long, as the
// run command reads it (the same table of files in its test); what is not a
// regular file is refused, never read (a FIFO or /dev/zero would hold the
// start for ever).
TEST_F(ServerOption, TheHostFileIsReadALineAtATimeWholeLines) {
  const std::string configHome = (dir_ / "xdg").string();
  for (const hostfiles::Case& c : hostfiles::Cases()) {
    SCOPED_TRACE(c.what);
    hostfiles::Lay(c, dir_ / "xdg" / "vivar" / "server");
    Outcome o = Choose({}, {nullptr, configHome.c_str(), nullptr});
    EXPECT_EQ(o.host, c.host);
    if (c.refused.empty()) {
      EXPECT_EQ(o.argc, 1);
      EXPECT_EQ(o.error, "");
      EXPECT_EQ(o.source, c.host.empty() ? VR_SERVER_BUILT_IN : VR_SERVER_CONFIG_FILE);
    } else {
      EXPECT_EQ(o.argc, -1);
      EXPECT_NE(o.error.find(c.refused), std::string::npos) << o.error;
      EXPECT_NE(o.error.find(configHome + "/vivar/server "), std::string::npos) << o.error;
    }
  }
}

// A refused host is shown escaped: no control byte, ESC or byte above
// ASCII reaches the terminal, whichever place gave the host.
TEST_F(ServerOption, ARefusedHostIsShownEscaped) {
  const struct Case {
    std::string host;
    const char* shown;
  } cases[] = {
      {"\x1b[31mred", "\"\\x1b[31mred\""},
      {"tab\there", "\"tab\\x09here\""},
      {"bell\a\r", "\"bell\\x07\\x0d\""},
      {"del\x7f", "\"del\\x7f\""},
      {"h\xc3\xa9te", "\"h\\xc3\\xa9te\""},
      {"\xc2\x9b" "2J", "\"\\xc2\\x9b2J\""},  // CSI as a UTF-8 terminal reads it
      {"back\\slash", "\"back\\\\slash\""},
      {"bad host!", "\"bad host!\""},
      // 31 escaped bytes, the longest a host can be, still shown whole.
      {std::string(31, '\x1b'), nullptr},
  };
  for (const Case& c : cases) {
    for (int place = 0; place < 2; ++place) {
      SCOPED_TRACE(::testing::PrintToString(c.host) + (place ? " from VIVAR_SERVER" : " from --server"));
      const vrServerPlaces places = {place ? c.host.c_str() : nullptr, nullptr, nullptr};
      Outcome o = place ? Choose({}, places) : Choose({"--server", c.host}, places);
      EXPECT_EQ(o.argc, -1);
      std::string expected = c.shown ? c.shown : "\"";
      if (!c.shown)
        for (int i = 0; i < 31; ++i) expected += "\\x1b";
      EXPECT_NE(o.error.find(expected + (c.shown ? "" : "\"")), std::string::npos) << o.error;
      for (unsigned char b : o.error) EXPECT_TRUE(b >= 0x20 && b < 0x7f) << o.error;
    }
  }
}
