// Parameter files loaded by name through the framework's file access.
#include <gtest/gtest.h>

#include "core/params/param_file.h"
#include "tests/core/params/test_util.h"
#include "tools/paramfile/param_writer.h"

namespace {

class ParamFileLoad : public ::testing::Test {
 protected:
  // The report list is one static object that outlives each test, so it is emptied here; otherwise
  // a message from an earlier test could satisfy a Reported check.
  void SetUp() override {
    core_ParamPoolInit(400, 1);
    paramtest::Reports().clear();
    core_FileSetErrorHandler(paramtest::Capture);
  }
  void TearDown() override { core_FileSetErrorHandler(nullptr); }
};

// Parse and Write failures are recorded without stopping, so the bytes are returned even then.
// With binary false the same tree goes out in the writer's other form.
std::vector<uint8_t> Sample(const char* source, bool binary = true) {
  paramwriter::Node root;
  std::string error;
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(paramwriter::Parse(source, "", &root, &error)) << error;
  EXPECT_TRUE(paramwriter::Write(root, {binary, 4}, &bytes, &error)) << error;
  return bytes;
}

TEST_F(ParamFileLoad, LoadsByNameAndReloads) {
  std::string first = paramtest::ScratchFile("first.bin", Sample("Root a=1 {\n  Leaf : data\n}\n"));
  std::string second = paramtest::ScratchFile("second.bin", Sample("Other b=2\n", false));
  core_cParamFile file(core_cString(first.c_str()), 1);
  ASSERT_EQ(file.IsLoaded(), 1);
  EXPECT_EQ(file.GetRoot()->GetInt("a", 0), 1);
  EXPECT_EQ(file.GetRoot()->GetFirstChild()->GetDataSize(), 4u);
  // The same object loads a second file, this one written with binary false. The new tree must
  // replace the old one, so the root is now Other with b=2.
  ASSERT_EQ(file.Load(core_cString(second.c_str()), 1), 1);
  EXPECT_STREQ(file.GetRoot()->GetName(), "Other");
  EXPECT_EQ(file.GetRoot()->GetInt("b", 0), 2);
  EXPECT_TRUE(paramtest::Reports().empty());
}

TEST_F(ParamFileLoad, AbsentEmptyAndMalformedFilesLeaveNothingLoaded) {
  core_cParamFile file;
  EXPECT_EQ(file.IsLoaded(), 1);  // before any load
  EXPECT_EQ(file.Load(core_cString("/nonexistent/vivar/none.bin"), 1), 0);
  EXPECT_TRUE(paramtest::Reported("File missing: /nonexistent/vivar/none.bin"));
  EXPECT_EQ(file.GetRoot(), nullptr);
  std::string empty = paramtest::ScratchFile("empty.bin", {});
  EXPECT_EQ(file.Load(core_cString(empty.c_str()), 1), 0);
  std::vector<uint8_t> bytes = Sample("Root a=1 {\n  Leaf : data\n}\n");
  // Two bytes short, the file still exists and has content, so the refusal must come from checking
  // that content.
  bytes.resize(bytes.size() - 2);
  std::string cut = paramtest::ScratchFile("cut.bin", bytes);
  paramtest::Reports().clear();
  EXPECT_EQ(file.Load(core_cString(cut.c_str()), 1), 0);
  EXPECT_TRUE(paramtest::Reported("cut.bin is malformed"));
  EXPECT_EQ(file.GetRoot(), nullptr);
}

TEST_F(ParamFileLoad, WriterSourceSyntax) {
  paramwriter::Node root;
  std::string error;
  // The C++ literal doubles its backslashes, so the parser sees a\x41\n\0b for A and yields five
  // bytes: a, A, newline, zero, b.
  ASSERT_TRUE(paramwriter::Parse("# c\nR k=v {\n  A : a\\x41\\n\\0b\n  E :\n  B {\n  }\n}\n", "", &root, &error)) << error;
  ASSERT_EQ(root.children.size(), 3u);
  EXPECT_EQ(std::string(root.children[0].data.begin(), root.children[0].data.end()), std::string("aA\n\0b", 5));
  // The colon makes the leaf: E has no data yet is one, while B, just as empty but written with
  // braces, is not.
  EXPECT_TRUE(root.children[1].leaf);
  EXPECT_TRUE(root.children[1].data.empty());
  EXPECT_FALSE(root.children[2].leaf);
  struct Bad {
    const char* source;
    const char* message;
  } bad[] = {
      {"R {\n", "missing '}'"},
      {"}\n", "without an open node"},
      {"R\nS\n", "exactly one root"},
      {"R novalue\n", "expected key=value"},
      {"R : \\q\n", "bad escape"},
      {"R < /nonexistent/file\n", "cannot read"},
  };
  for (const Bad& b : bad) {
    EXPECT_FALSE(paramwriter::Parse(b.source, "", &root, &error)) << b.source;
    EXPECT_NE(error.find(b.message), std::string::npos) << error;
  }
  paramwriter::Node big;
  big.name = "R";
  // The one-character key and the 126 of the value add up to 127, with the equals sign not
  // counted.
  big.fields = {{"k", std::string(126, 'v')}};  // 127 characters
  std::vector<uint8_t> out;
  EXPECT_FALSE(paramwriter::Write(big, {true, 4}, &out, &error));
  EXPECT_FALSE(paramwriter::Write(root, {true, 3}, &out, &error));
}

}  // namespace
