/*
 * Sends assertions, file errors and traces through the diagnostics and checks what arrives, either
 * at a recording handler or on the captured stderr.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/util/diagnostics.h"

namespace {
std::string g_Seen;
int g_Calls = 0;
void Record(const char* text) {
  ++g_Calls;
  // Building a std::string from a null pointer is undefined, so null is recorded as a visible
  // text.
  g_Seen = text ? text : "(null)";
}

class Diagnostics : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Seen.clear();
    g_Calls = 0;
    core_FileSetErrorHandler(Record);
  }
  // The handler is global, so it is reset here to keep Record out of other tests.
  void TearDown() override { core_FileSetErrorHandler(nullptr); }
};
}  // namespace

TEST_F(Diagnostics, FailedAssertionGoesToTheHandlerAndTheProgramGoesOn) {
  core_Assert(1, "never %d", 1);
  EXPECT_EQ(g_Calls, 0);
  core_Assert(0, "File missing: %s", "a.bin");
  EXPECT_EQ(g_Calls, 1);
  EXPECT_EQ(g_Seen, "!!! ASSERTION FAILED !!! ( / 0) File missing: a.bin\n");
}

TEST_F(Diagnostics, LongMessagesAreCutAt511Characters) {
  std::string longText(2000, 'x');
  core_Assert(0, "%s", longText.c_str());
  const std::string head = "!!! ASSERTION FAILED !!! ( / 0) ";
  // The limit covers only the formatted message; the head before it and the newline after it come
  // on top.
  ASSERT_EQ(g_Seen.size(), head.size() + 511 + 1);
  EXPECT_EQ(g_Seen.compare(0, head.size(), head), 0);
  EXPECT_EQ(g_Seen.back(), '\n');
}

TEST_F(Diagnostics, HandlerIsInstallableAndNullRestoresTheDefault) {
  core_FileError(nullptr);
  EXPECT_EQ(g_Seen, "(null)");  // the retry call passes null through
  EXPECT_EQ(core_FileGetErrorHandler(), &Record);
  core_FileSetErrorHandler(nullptr);
  EXPECT_EQ(core_FileGetErrorHandler(), &core_DefaultFileError);
  ::testing::internal::CaptureStderr();
  core_FileError(nullptr);  // the default shows nothing for null
  core_FileError("disk gone");
  std::string shown = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("[error] disk gone"), std::string::npos);
  // The search resumes 10 characters on, past the start of the first "disk gone" at offset 8, so
  // only a second copy can match.
  EXPECT_NE(shown.find("disk gone", shown.find("[error] disk gone") + 10), std::string::npos);  // then traced
}

TEST_F(Diagnostics, TraceFormatsIntoTheDebugChannel) {
  ::testing::internal::CaptureStderr();
  core_Trace("\nFrameworkINIT %d\n", 3);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "\nFrameworkINIT 3\n");
}
