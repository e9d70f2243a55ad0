/*
 * Builds parameter files in memory with the writer tool, loads them, and checks the resulting node
 * tree in both the text and the binary format. A file is a padded text header followed by one root
 * node; each node has a header of fields and a body of _Size bytes that holds either data or its
 * child nodes. Later tests copy trees beyond the life of their file, load over an existing tree,
 * and feed in cut or damaged bytes. The last one uses trees so deep and so wide that walking,
 * copying and destroying them has to work without recursion.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/util/diagnostics.h"
#include "core/params/param_file.h"
#include "tests/core/params/test_util.h"
#include "tools/paramfile/param_writer.h"

namespace {

// The pool is made anew with 4000 entries, since the fields of text-form nodes are parsed into it.
// The captured reports tell a refused file from one that loaded.
class ParamFile : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ParamPoolInit(4000, 1);
    paramtest::Reports().clear();
    core_FileSetErrorHandler(paramtest::Capture);
  }
  void TearDown() override { core_FileSetErrorHandler(nullptr); }
};

paramwriter::Node Leaf(const std::string& name, const std::string& data) {
  paramwriter::Node n;
  n.name = name;
  n.leaf = true;
  n.data.assign(data.begin(), data.end());
  return n;
}

paramwriter::Node Branch(const std::string& name, std::vector<paramwriter::Node> children = {}) {
  paramwriter::Node n;
  n.name = name;
  n.children = std::move(children);
  return n;
}

// Root{ A{ a1(leaf "hello") B{ x(leaf) } } Empty{} C(key=value){ x(leaf "") } }
paramwriter::Node SampleTree() {
  paramwriter::Node a = Branch("A", {Leaf("a1", "hello"), Branch("B", {Leaf("x", "12345")})});
  paramwriter::Node c = Branch("C", {Leaf("x", "")});
  c.fields = {{"key", "value"}, {"n", "42"}};
  paramwriter::Node root = Branch("Root", {a, Branch("Empty"), c});
  root.fields = {{"Name", "sample"}};
  return root;
}

// A writer error fails the calling test and shows its message, but the bytes are still returned.
std::vector<uint8_t> Bytes(const paramwriter::Node& root, bool binary, uint32_t pad) {
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_TRUE(paramwriter::Write(root, {binary, pad}, &out, &error)) << error;
  return out;
}

// Follows the next links from the given node, so passing a first child lists the children of one
// parent in file order.
std::string Names(const core_cParamNode* first) {
  std::string s;
  for (const core_cParamNode* n = first; n; n = n->GetNext()) s += std::string(n->GetName()) + ";";
  return s;
}

struct Format {
  bool binary;
  uint32_t pad;
};

class ParamFileFormats : public ParamFile, public ::testing::WithParamInterface<Format> {};

TEST_P(ParamFileFormats, TreeReadsBackWhole) {
  const Format f = GetParam();
  std::vector<uint8_t> bytes = Bytes(SampleTree(), f.binary, f.pad);
  core_cParamFile file;
  ASSERT_EQ(file.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), 1), 1);
  EXPECT_TRUE(paramtest::Reports().empty());
  EXPECT_STREQ(file.GetVersion().Text(), f.binary ? "2.0" : "1.0");
  EXPECT_EQ(file.GetHeaderInt("_Pad", 0), static_cast<int>(f.pad));
  // The nodes are Root, A, a1, B, Empty, C and two named x, which makes 8.
  EXPECT_EQ(file.GetHeaderInt("_NbNode", 0), 8);
  EXPECT_EQ(file.GetHeaderInt("_Missing", -7), -7);
  // The header text and its zero byte fill a multiple of the pad.
  EXPECT_EQ((file.GetHeaderText().Length() + 1) % f.pad, 0u);

  core_cParamNode* root = file.GetRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->GetName(), "Root");
  EXPECT_STREQ(root->GetString("Name", ""), "sample");
  EXPECT_EQ(Names(root->GetFirstChild()), "A;Empty;C;");
  core_cParamNode* a = root->GetFirstChild();
  EXPECT_EQ(Names(a->GetFirstChild()), "a1;B;");
  core_cParamNode* a1 = a->GetFirstChild();
  ASSERT_EQ(a1->GetDataSize(), 5u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(a1->GetData()), 5), "hello");
  EXPECT_EQ(a1->GetParent(), a);
  EXPECT_EQ(a->GetData(), nullptr);
  core_cParamNode* empty = a->GetNext();
  EXPECT_EQ(empty->GetFirstChild(), nullptr);
  // A branch without children still has a _Size field, holding 0, so the default of -1 is not
  // returned.
  EXPECT_EQ(empty->GetInt("_Size", -1), 0);
  core_cParamNode* c = empty->GetNext();
  EXPECT_STREQ(c->GetString("key", ""), "value");
  EXPECT_EQ(c->GetInt("n", 0), 42);
  EXPECT_EQ(c->GetFirstChild()->GetDataSize(), 0u);
  // A branch's children fill its body exactly; the root ends the file.
  EXPECT_EQ(a->GetFirstChild()->GetNext()->GetEnd(), a->GetEnd());
  EXPECT_EQ(root->GetEnd(), file.GetRoot()->GetEnd());
  // Every header length is a multiple of the pad; a first child starts right
  // after its parent's header.
  for (core_cParamNode* n : {root, a, a1, empty, c}) {
    EXPECT_EQ(n->GetHeaderLength() % f.pad, 0u) << n->GetName();
    if (n->GetFirstChild()) {
      // A node's end less its _Size is where its body starts; taking off the header length as well
      // gives the start of the node. The left side is thus the child's first byte and the right
      // side the first byte of the parent's body.
      EXPECT_EQ(n->GetFirstChild()->GetEnd() - n->GetFirstChild()->GetHeaderLength() -
                    n->GetFirstChild()->GetInt("_Size", 0),
                n->GetEnd() - n->GetInt("_Size", 0));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(VersionsAndPads, ParamFileFormats,
                         ::testing::Values(Format{false, 1}, Format{false, 4}, Format{true, 1}, Format{true, 2},
                                           Format{true, 4}, Format{true, 16}));

TEST_F(ParamFile, FindAndCountFollowTheSearchOrder) {
  std::vector<uint8_t> bytes = Bytes(SampleTree(), true, 4);
  core_cParamFile file;
  ASSERT_EQ(file.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), 1), 1);
  core_cParamNode* root = file.GetRoot();
  core_cParamNode* first = root->GetFirstChild();
  // Not deep: direct children only.
  EXPECT_EQ(first->Find("C", 0), first->GetNext()->GetNext());
  EXPECT_EQ(first->Find("B", 0), nullptr);
  EXPECT_EQ(first->Find("x", 0), nullptr);
  // Deep: depth first, so A's grandchild x comes before C's child x.
  core_cParamNode* x = first->Find("x", 1);
  ASSERT_NE(x, nullptr);
  EXPECT_STREQ(x->GetParent()->GetName(), "B");
  // One x is under B and the other under C; the count takes in both because it goes on to A's
  // siblings and their children.
  EXPECT_EQ(first->Count("x", 1), 2);
  EXPECT_EQ(first->Count("x", 0), 0);
  EXPECT_EQ(root->Count("Root", 1), 1);
  // A search from a node never climbs to its parent's siblings.
  core_cParamNode* b = first->GetFirstChild()->GetNext();
  EXPECT_EQ(b->Find("C", 1), nullptr);
  EXPECT_EQ(b->GetFirstChild()->Find("x", 1), b->GetFirstChild());
}

TEST_F(ParamFile, TextHeaderKeepsTheFirstValueOfAName) {
  const char data[] = "_Version_=1.0 _Pad=1\0_Name=first _Size=0 _Name=second k=1 k=2";
  core_cParamFile file;
  // The size includes the literal's own zero byte, which is what ends the root's header.
  ASSERT_EQ(file.LoadFromMemory(data, sizeof data, 0), 1);
  EXPECT_STREQ(file.GetRoot()->GetName(), "first");
  EXPECT_EQ(file.GetRoot()->GetInt("k", 0), 1);
  // Without a version the headers are text; without a pad, 4 is used.
  const char plain[] = "x=1\0_Name=r\0\0";
  // The file header takes 4 bytes and the root 8. What is left after the root does not make the
  // load fail.
  ASSERT_EQ(file.LoadFromMemory(plain, sizeof plain - 1, 0), 1);
  EXPECT_STREQ(file.GetRoot()->GetName(), "r");
  EXPECT_EQ(file.GetRoot()->GetHeaderLength(), 8u);  // 7 characters and the zero, padded to 4
}

TEST_F(ParamFile, CopiesOutliveTheFile) {
  std::vector<uint8_t> bytes = Bytes(SampleTree(), true, 4);
  core_cParamNode* copy = nullptr;
  core_cParamNode* shallow = nullptr;
  {
    core_cParamFile file;
    // The last argument turns sharing off, so the copies get fields of their own. The file is
    // destroyed at the end of this scope, and the copies are read only after that.
    ASSERT_EQ(file.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), 0), 1);
    copy = new core_cParamNode(*file.GetRoot(), 1);
    shallow = new core_cParamNode(*file.GetRoot()->GetFirstChild(), 0);
  }
  EXPECT_EQ(copy->GetParent(), nullptr);
  EXPECT_EQ(copy->GetNext(), nullptr);
  EXPECT_STREQ(copy->GetString("Name", ""), "sample");
  EXPECT_EQ(Names(copy->GetFirstChild()), "A;Empty;C;");
  core_cParamNode* a1 = copy->Find("a1", 1);
  ASSERT_NE(a1, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(a1->GetData()), a1->GetDataSize()), "hello");
  // Parent links inside the copy lead to the copied nodes, not to the tree that is gone.
  EXPECT_EQ(a1->GetParent()->GetParent(), copy);
  EXPECT_EQ(copy->Count("x", 1), 2);
  EXPECT_EQ(copy->Find("B", 1)->GetFirstChild()->GetParent(), copy->Find("B", 1));
  EXPECT_EQ(shallow->GetFirstChild(), nullptr);
  EXPECT_STREQ(shallow->GetName(), "A");
  delete shallow;
  delete copy;
}

TEST_F(ParamFile, SharedFieldsAreCopiedOnWriteAndLoadsReplaceTheTree) {
  std::vector<uint8_t> bytes = Bytes(SampleTree(), true, 4);
  const uint32_t freeAtStart = core_ParamPoolFreeCount();
  core_cParamFile file;
  ASSERT_EQ(file.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), 1), 1);
  EXPECT_EQ(core_ParamPoolFreeCount(), freeAtStart);  // binary fields stay in the file
  core_cParamNode* c = file.GetRoot()->Find("C", 1);
  core_cParamNode copy(*c, 0);
  // With sharing on, the copy points to the same entries in the file's bytes until SetField gives
  // it a chain of its own.
  EXPECT_EQ(copy.GetParams().First(), c->GetParams().First());
  copy.GetParams().SetField("key", "other");
  EXPECT_STREQ(copy.GetString("key", ""), "other");
  EXPECT_STREQ(c->GetString("key", ""), "value");

  // Text-form trees use pool entries; loading again gives the first tree's back.
  std::vector<uint8_t> text = Bytes(SampleTree(), false, 4);
  ASSERT_EQ(file.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size()), 1), 1);
  const uint32_t afterOne = core_ParamPoolFreeCount();
  ASSERT_EQ(file.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size()), 1), 1);
  // An unchanged count shows that the first tree's entries were given back; otherwise each reload
  // would use up more of the pool.
  EXPECT_EQ(core_ParamPoolFreeCount(), afterOne);
  // A failed load still drops the tree that was there before, so node pointers kept from it must
  // not be used.
  EXPECT_EQ(file.LoadFromMemory(nullptr, 0, 1), 0);
  EXPECT_EQ(file.GetRoot(), nullptr);
}

// Every cut of a valid file is refused cleanly, never read past its end.
TEST_F(ParamFile, EveryTruncationIsRefused) {
  for (bool binary : {false, true}) {
    std::vector<uint8_t> bytes = Bytes(SampleTree(), binary, 4);
    // The root's body reaches to the last byte of the file, so even a cut of one byte leaves a
    // size that no longer fits. The cut is copied into a vector of its exact length, so that
    // nothing valid follows it.
    for (size_t n = 1; n < bytes.size(); ++n) {
      std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
      core_cParamFile file;
      EXPECT_EQ(file.LoadFromMemory(cut.data(), static_cast<uint32_t>(n), 1), 0) << binary << " " << n;
      EXPECT_EQ(file.GetRoot(), nullptr);
    }
  }
}

TEST_F(ParamFile, MalformedFilesAreRefused) {
  // Returns true when the file is refused properly: the load gives 0, no root is left, and at
  // least one report was made.
  auto load = [](const std::string& s) {
    core_cParamFile file;
    paramtest::Reports().clear();
    uint8_t ok = file.LoadFromMemory(s.data(), static_cast<uint32_t>(s.size()), 1);
    return ok == 0 && file.GetRoot() == nullptr && !paramtest::Reports().empty();
  };
  using namespace std::string_literals;
  // The s suffix makes strings that keep their full length, so the bytes after an embedded zero
  // still belong to the file.
  EXPECT_TRUE(load("_Version_=1.0 no end of header"s));
  EXPECT_TRUE(load("_Version_=1.0\0"s));                                   // no root
  EXPECT_TRUE(load("_Version_=1.0 _Pad=0\0_Name=r\0\0\0"s));               // pad 0
  EXPECT_TRUE(load("_Version_=1.0 _Pad=3\0_Name=r\0\0\0"s));               // pad 3
  EXPECT_TRUE(load("_Version_=1.0 _Pad=1\0_Name=r _Size=-4\0"s));          // negative size
  EXPECT_TRUE(load("_Version_=1.0 _Pad=1\0_Name=r _Size=5 _Type=1\0abcd"s));  // data past the end
  // A child that runs past its parent's body.
  EXPECT_TRUE(load("_Version_=1.0 _Pad=1\0_Size=7\0_Size=9 _Type=1\0abcdefghijk"s));
  // A child header that has no end inside its parent.
  EXPECT_TRUE(load("_Version_=1.0 _Pad=1\0_Size=3\0abc\0"s));
  // Binary: a distance out of bounds in a child's header.
  std::vector<uint8_t> ok = Bytes(Branch("R", {Leaf("l", "data")}), true, 4);
  std::string good(ok.begin(), ok.end());
  EXPECT_FALSE(load(good));
  std::string broken = good;
  // The second _Size in the file is in the child's header, and the 4 bytes before a name are its
  // entry's distance. Setting the lowest byte to 0x7F makes it 127, further than the bytes there
  // reach.
  size_t child = good.find("_Size", good.find("_Size") + 1) - 4;
  broken[child] = 0x7F;
  EXPECT_TRUE(load(broken));
}

// Nesting and sibling lists far deeper than any stack would allow recursion.
TEST_F(ParamFile, DeepNestingAndLongSiblingListsNeedNoRecursion) {
  const int kDepth = 200000;
  // Binary headers: "_Size" with the body length, then the final zero word.
  auto header = [](uint64_t size) {
    std::string value = std::to_string(size);
    std::string e(4, '\0');
    e += "_Size";
    e += '\0';
    e += value;
    e += '\0';
    while (e.size() % 4) e += '\0';
    uint32_t d = static_cast<uint32_t>(e.size());
    std::memcpy(&e[0], &d, 4);
    return e + std::string(4, '\0');
  };
  // A header grows with the number of digits in its size, so lengths are worked out from the
  // innermost node outwards. header(0) is 12 + 4 = 16 bytes; the node around it has a header of 16
  // + 4 = 20, so total[1] is 36 and total[2] is 56.
  std::vector<uint64_t> total(kDepth + 1);  // total[k]: length of the node k levels above the innermost
  total[0] = header(0).size();
  for (int k = 1; k <= kDepth; ++k) total[k] = header(total[k - 1]).size() + total[k - 1];
  const std::string prefix = std::string("_Version_=2.0 _Pad=4 ") + '\0';
  std::string deep = prefix;
  deep.reserve(total[kDepth] + 32);
  // Headers are written from the outermost node inwards, each giving the length of all that
  // follows it. No body needs closing, since the nested nodes end at the same byte.
  for (int k = kDepth; k >= 1; --k) deep += header(total[k - 1]);
  deep += header(0);
  {
    core_cParamFile file;
    // The pool's 4000 entries are far fewer than the nodes. The load works because binary fields
    // stay in the file's bytes, and the copy below shares them.
    ASSERT_EQ(file.LoadFromMemory(deep.data(), static_cast<uint32_t>(deep.size()), 1), 1);
    EXPECT_EQ(file.GetRoot()->Count("", 1), kDepth + 1);
    EXPECT_EQ(file.GetRoot()->Find("nothing", 1), nullptr);
    // The end of this scope destroys both trees, so the destructors have to cope with the same
    // depth.
    core_cParamNode copy(*file.GetRoot(), 1);
    EXPECT_EQ(copy.Count("", 1), kDepth + 1);
  }
  // One branch with many leaf children.
  const int kSiblings = 200000;
  const std::string leaf = header(0);
  // The root's body is 200000 leaves of 16 bytes, which is 3200000 bytes.
  std::string wide = prefix + header(leaf.size() * kSiblings);
  for (int i = 0; i < kSiblings; ++i) wide += leaf;
  core_cParamFile file;
  ASSERT_EQ(file.LoadFromMemory(wide.data(), static_cast<uint32_t>(wide.size()), 1), 1);
  EXPECT_EQ(file.GetRoot()->GetFirstChild()->Count("", 0), kSiblings);
}

}  // namespace
