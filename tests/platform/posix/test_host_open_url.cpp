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

TEST_F(OpenUrl, RefusesWhatItCannotOpen) {
  EXPECT_EQ(host_OpenUrl(nullptr), 0);
  EXPECT_EQ(host_OpenUrl(""), 0);
  EXPECT_EQ(host_OpenUrl("--help"), 0);  // would read as an option
  host_SetOpenUrlProgram((dir_ / "no-such-opener").c_str());
  EXPECT_EQ(host_OpenUrl("https://example.org/"), 0);
}
