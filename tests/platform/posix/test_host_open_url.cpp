// Web links go to the opener as one argument, never through a shell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/posix/host_open_url.h"

namespace fs = std::filesystem;

namespace {
// A stand-in opener that writes its argument count and arguments, one to a
// line, to a file next to it (written under another name, then renamed).
class OpenUrl : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::absolute("open_url_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path script = dir_ / "opener";
    std::ofstream(script) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \""
                          << (dir_ / "args.part").string() << "\"\nmv \"" << (dir_ / "args.part").string() << "\" \""
                          << (dir_ / "args").string() << "\"\n";
    fs::permissions(script, fs::perms::owner_all);
    host_SetOpenUrlProgram(script.c_str());
  }
  void TearDown() override {
    host_SetOpenUrlProgram(nullptr);
    fs::remove_all(dir_);
  }
  // What the opener received, once it has written it (up to 20 s).
  std::string Received() {
    for (int i = 0; i < 2000 && !fs::exists(dir_ / "args"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream f(dir_ / "args");
    std::stringstream s;
    s << f.rdbuf();
    fs::remove(dir_ / "args");
    return s.str();
  }
  fs::path dir_;
};
}  // namespace

TEST_F(OpenUrl, TheLinkArrivesAsOneUntouchedArgument) {
  const std::string links[] = {
      "https://example.org/vivar?lang=fr&page=2",
      "https://example.org/$(touch pwned) `id` ; rm -rf x | cat > y 'q' \"d\"",
      "https://example.org/a b*c",
  };
  for (const std::string& link : links) {
    ASSERT_EQ(host_OpenUrl(link.c_str()), 1);
    EXPECT_EQ(Received(), "1\n" + link + "\n");
  }
  EXPECT_FALSE(fs::exists("pwned"));
}

// Links come from the web service: only web links go to the opener.
TEST(WebLink, OnlyHttpAndHttpsWithAHost) {
  const struct {
    const char* link;
    bool web;
  } cases[] = {
      {"http://example.org", true},
      {"https://example.org/vivar?lang=fr&page=2", true},
      {"HTTPS://Example.org/", true},
      {"http://10.0.0.1:8080/x", true},
      {"https://example.org/a b*c", true},
      {nullptr, false},
      {"", false},
      {"--help", false},
      {"-https://example.org/", false},
      {"file:///etc/passwd", false},
      {"FILE:///etc/passwd", false},
      {"smb://server/share", false},
      {"/usr/share/applications/evil.desktop", false},
      {"evil.desktop", false},
      {"javascript:alert(1)", false},
      {"mailto:a@example.org", false},
      {"ftp://example.org/", false},
      {"http:", false},
      {"http://", false},
      {"http:///etc/passwd", false},
      {"https:/example.org", false},
      {"httpx://example.org", false},
      {" https://example.org", false},
      {"https://example.org/\nfile:///etc/passwd", false},
      {"https://example.org/\x7f", false},
  };
  for (const auto& c : cases) EXPECT_EQ(host_IsWebLink(c.link), c.web) << (c.link ? c.link : "(null)");
}

TEST_F(OpenUrl, RefusesWhatItCannotOpen) {
  EXPECT_EQ(host_OpenUrl(nullptr), 0);
  EXPECT_EQ(host_OpenUrl(""), 0);
  EXPECT_EQ(host_OpenUrl("--help"), 0);  // would read as an option
  EXPECT_EQ(host_OpenUrl("file:///etc/passwd"), 0);
  EXPECT_EQ(host_OpenUrl("smb://server/share"), 0);
  // The opener ran for none of them: the next link is the first it sees.
  ASSERT_EQ(host_OpenUrl("https://example.org/after"), 1);
  EXPECT_EQ(Received(), "1\nhttps://example.org/after\n");
  host_SetOpenUrlProgram((dir_ / "no-such-opener").c_str());
  EXPECT_EQ(host_OpenUrl("https://example.org/"), 0);
}
