/*
 * Exercises a handle to a chain of name and value fields, both as text and as the binary header of
 * a file node. Chains come from two places: entries taken from one global pool, which a release
 * gives back, and external entries that lie in the caller's bytes and are only referred to. Many
 * tests therefore compare the pool's free count before and after a step. Refused input is reported
 * through the error handler, which the fixture redirects into a list that the tests count and
 * search.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/util/diagnostics.h"
#include "core/text/engine_string.h"
#include "core/params/param.h"
#include "tests/core/params/test_util.h"

namespace {

// The forced pool of 64 entries and the emptied report list give each test known counts to start
// from. The handler is global, so it is put back to null afterwards.
class Param : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ParamPoolInit(64, 1);
    paramtest::Reports().clear();
    core_FileSetErrorHandler(paramtest::Capture);
  }
  void TearDown() override { core_FileSetErrorHandler(nullptr); }
};

std::string Order(const core_cParam& p) {
  std::string s;
  for (core_cParamEntry* e = p.First(); e; e = e->Next()) s += std::string(e->Name()) + "=" + e->Value() + ";";
  return s;
}

// A binary node header as it lies in a file: entries of a 32-bit distance,
// name and value, padded to 4, then a final zero word.
std::vector<unsigned char> BinaryHeader(const std::vector<std::pair<std::string, std::string>>& fields) {
  // Each distance runs from the start of its own link to the next link and includes the padding,
  // so it can be filled in only after the padding. For _Name=n it is 4 + 6 + 2 = 12, and for k=v
  // it is 4 + 2 + 2 = 8. The start is kept as an index because the inserts may move the vector's
  // storage.
  std::vector<unsigned char> out;
  for (const auto& kv : fields) {
    size_t at = out.size();
    out.resize(at + 4);
    out.insert(out.end(), kv.first.begin(), kv.first.end());
    out.push_back(0);
    out.insert(out.end(), kv.second.begin(), kv.second.end());
    out.push_back(0);
    while ((out.size() - at) % 4) out.push_back(0);
    uint32_t d = static_cast<uint32_t>(out.size() - at);
    std::memcpy(&out[at], &d, 4);
  }
  out.resize(out.size() + 4, 0);
  return out;
}

TEST_F(Param, EmptyHandleGivesDefaults) {
  core_cParam p;
  EXPECT_STREQ(p.GetString("x", "dflt"), "dflt");
  EXPECT_EQ(p.GetInt("x", 7), 7);
  EXPECT_FLOAT_EQ(p.GetFloat("x", 1.5f), 1.5f);
  EXPECT_STREQ(p.GetName(), "");
  EXPECT_EQ(p.GetType(), -1);
  EXPECT_EQ(p.GetSize(), 0);
  EXPECT_TRUE(p.Release());
}

// An equals sign separates tokens just as a blank does, so names and values simply alternate and a
// last name without a value gets an empty one. A repeated name keeps its first place in the chain;
// its value is the last one given, or the first with ParseTextKeepFirst.
TEST_F(Param, TextFormTokensAndDuplicates) {
  struct Case {
    const char* text;
    bool keepFirst;
    const char* order;
  } cases[] = {
      {"a=1 b=2", false, "a=1;b=2;"},
      {"a = 1", false, "a=1;"},
      {"a 1", false, "a=1;"},
      {"  ==a==1  b 2 ==", false, "a=1;b=2;"},
      {"a=1 a=2", false, "a=2;"},
      {"a=1 a=2", true, "a=1;"},
      {"a=1 b=2 a=3 c=4", false, "a=3;b=2;c=4;"},
      {"a=1 b", false, "a=1;b=;"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    core_cParam p;
    if (c.keepFirst)
      p.ParseTextKeepFirst(c.text);
    else
      p = c.text;
    EXPECT_EQ(Order(p), c.order) << c.text;
  }
  core_cParam fromNull(static_cast<const char*>(nullptr));
  EXPECT_EQ(fromNull.First(), nullptr);
}

TEST_F(Param, TypedReads) {
  // Values are stored as text and converted on reading. The default stands in for a missing field
  // only: x is present, so it reads as 0 and not as 9.
  core_cParam p("i=12abc f=2.5 t=hello neg=-3 _Name=node _Type=1 _Size=40 x=abc");
  EXPECT_EQ(p.GetInt("i", 0), 12);
  EXPECT_EQ(p.GetInt("x", 9), 0);  // atoi of text without digits
  EXPECT_EQ(p.GetInt("neg", 0), -3);
  EXPECT_FLOAT_EQ(p.GetFloat("f", 0), 2.5f);
  EXPECT_STREQ(p.GetString("t", nullptr), "hello");
  EXPECT_STREQ(p.GetName(), "node");
  EXPECT_EQ(p.GetType(), 1);
  EXPECT_EQ(p.GetSize(), 40);
  // Names compare exactly.
  EXPECT_STREQ(p.GetString("T", "none"), "none");
  EXPECT_STREQ(p.GetString("te", "none"), "none");
}

// An object carried by a field keeps every bit of its address: the handle is
// as wide as a pointer, where the integer getter keeps 32 bits.
TEST_F(Param, HandlesKeepPointerWideAddresses) {
  core_cParam p;
  int object = 0;
  // The address is 2^64 - 16, which fills the upper half of a 64-bit pointer and would be lost in
  // a 32-bit integer. It is stored as unsigned decimal text.
  void* high = reinterpret_cast<void*>(static_cast<uintptr_t>(0xFFFFFFFFFFFFFFF0ull));
  p.SetHandle("RootTask", &object).SetHandle("Camera", high).SetHandle("Scene", nullptr);
  EXPECT_EQ(p.GetHandle("RootTask"), &object);
  EXPECT_EQ(p.GetHandle("Camera"), high);
  EXPECT_STREQ(p.GetString("Camera", ""), "18446744073709551600");
  EXPECT_STREQ(p.GetString("Scene", ""), "0");
  // A stored null is written as "0" and counts as present, so the default is not used.
  EXPECT_EQ(p.GetHandle("Scene", &object), nullptr);
  // Absent, empty, signed or wordy text gives the default.
  core_cParam bad("Empty= Neg=-5 Word=abc");
  for (const char* name : {"Missing", "Empty", "Neg", "Word"})
    EXPECT_EQ(bad.GetHandle(name, &object), &object) << name;
  // Replacing in place, as SetField does.
  p.SetHandle("RootTask", high, 1);
  EXPECT_EQ(p.GetHandle("RootTask"), high);
  EXPECT_EQ(p.Count(), 3u);
}

TEST_F(Param, SetFieldReplacesInPlaceAndInsertsByPosition) {
  core_cParam p("a=1 b=2 c=3");
  p.SetField("b", "changed");
  EXPECT_EQ(Order(p), "a=1;b=changed;c=3;");
  p.SetField("zz", "1", 1);  // only if present
  EXPECT_EQ(Order(p), "a=1;b=changed;c=3;");

  struct Case {
    int position;
    const char* order;
  } cases[] = {
      {-1, "a;b;c;d;e;n;"}, {0, "n;a;b;c;d;e;"}, {-5, "n;a;b;c;d;e;"}, {1, "a;n;b;c;d;e;"},
      {2, "a;b;n;c;d;e;"},  {5, "a;b;c;d;e;n;"}, {9, "a;b;c;d;e;n;"},
  };
  for (const Case& c : cases) {
    // The position is the index the new field will have. -1 appends, lower values put it first,
    // and a position past the end, such as 9 with five fields, appends as well.
    core_cParam q("a 0 b 0 c 0 d 0 e 0");
    q.SetField("n", "0", 0, c.position);
    std::string names;
    for (core_cParamEntry* e = q.First(); e; e = e->Next()) names += std::string(e->Name()) + ";";
    EXPECT_EQ(names, c.order) << c.position;
  }
  core_cParam empty;
  empty.SetField("only", "1", 0, 3);
  EXPECT_EQ(Order(empty), "only=1;");
}

TEST_F(Param, EntryHoldsAtMost126Characters) {
  core_cParam p;
  // The limit covers name and value together without their zero bytes: 60 + 66 = 126 fits, while
  // 60 + 67 = 127 does not.
  std::string name(60, 'n'), fits(66, 'v'), over(67, 'v');
  p.SetField(name.c_str(), fits.c_str());
  EXPECT_EQ(p.GetString(name.c_str(), ""), fits);
  EXPECT_TRUE(paramtest::Reports().empty());
  // Replacing with a value that no longer fits keeps the old value.
  p.SetField(name.c_str(), over.c_str());
  EXPECT_EQ(p.GetString(name.c_str(), ""), fits);
  EXPECT_EQ(paramtest::Reports().size(), 1u);
  // The value alone uses up the 126 characters, so any name makes it too long. A refused new field
  // adds no entry, and the count stays at 1.
  p.SetField("other", std::string(126, 'x').c_str());
  EXPECT_EQ(p.Count(), 1u);
  EXPECT_EQ(paramtest::Reports().size(), 2u);
  // The text form refuses an over-long pair and goes on with the next.
  core_cParam t(("a=1 " + name + "=" + over + " b=2").c_str());
  EXPECT_EQ(Order(t), "a=1;b=2;");
  EXPECT_EQ(paramtest::Reports().size(), 3u);
  EXPECT_NE(paramtest::Reports().back().find("!!! ASSERTION FAILED !!!"), std::string::npos);
}

TEST_F(Param, CopiesAreDeepAndReleaseReturnsEntries) {
  const uint32_t freeAtStart = core_ParamPoolFreeCount();
  {
    core_cParam a("x=1 y=2");
    core_cParam b(a);
    EXPECT_NE(a.First(), b.First());
    b.SetField("x", "9");
    EXPECT_EQ(a.GetInt("x", 0), 1);
    core_cParam c(&a);
    EXPECT_EQ(Order(c), "x=1;y=2;");
    core_cParam d(static_cast<const core_cParam*>(nullptr));
    EXPECT_EQ(d.First(), nullptr);
    core_cParam& self = c;
    c = self;  // self-assignment keeps the fields
    EXPECT_EQ(Order(c), "x=1;y=2;");
    // Three handles own two entries each (a, b and c) and d owns none, which makes 6. Releasing c
    // gives 2 back, and the end of the scope returns the other 4.
    EXPECT_EQ(core_ParamPoolFreeCount(), freeAtStart - 6);
    EXPECT_TRUE(c.Release());
    EXPECT_EQ(core_ParamPoolFreeCount(), freeAtStart - 4);
  }
  EXPECT_EQ(core_ParamPoolFreeCount(), freeAtStart);
}

TEST_F(Param, SharedExternalChainIsCopiedOnWrite) {
  std::vector<unsigned char> bytes = BinaryHeader({{"_Name", "n"}, {"k", "v"}});
  std::vector<unsigned char> before = bytes;
  core_cParam file;
  uint32_t length = 0;
  // The last three arguments are the padding, whether copies may share the chain, and whether the
  // header is binary. The entries stay in the bytes passed in, so the vector has to outlive the
  // handles that refer to them.
  ASSERT_TRUE(file.ReadNodeHeader(bytes.data(), bytes.data() + bytes.size(), &length, 4, 1, 1));
  EXPECT_EQ(length, bytes.size());
  EXPECT_TRUE(file.IsExternal());
  EXPECT_EQ(Order(file), "_Name=n;k=v;");
  const uint32_t freeAtStart = core_ParamPoolFreeCount();

  core_cParam shared(file);
  EXPECT_EQ(shared.First(), file.First());
  EXPECT_TRUE(shared.Shared());
  // The first write through a sharing handle copies the whole chain into the pool, taking 2
  // entries, so the other handle still reads the old value.
  shared.SetField("k", "changed");
  EXPECT_FALSE(shared.IsExternal());
  EXPECT_FALSE(shared.Shared());
  EXPECT_STREQ(shared.GetString("k", ""), "changed");
  EXPECT_STREQ(file.GetString("k", ""), "v");
  EXPECT_EQ(core_ParamPoolFreeCount(), freeAtStart - 2);

  // Releasing an external chain only forgets it.
  core_cParam other(file);
  EXPECT_FALSE(other.Release());
  EXPECT_EQ(core_ParamPoolFreeCount(), freeAtStart - 2);
  // The file's bytes never changed except the last entry's link.
  EXPECT_EQ(std::memcmp(bytes.data() + 16, before.data() + 16, bytes.size() - 16), 0);
}

TEST_F(Param, NonSharedExternalChainIsCopiedAtAssignment) {
  std::vector<unsigned char> bytes = BinaryHeader({{"a", "1"}});
  core_cParam file;
  uint32_t length = 0;
  ASSERT_TRUE(file.ReadNodeHeader(bytes.data(), bytes.data() + bytes.size(), &length, 4, 0, 1));
  // With sharing off, the copy takes pool entries at once instead of waiting for a write.
  core_cParam copy(file);
  EXPECT_FALSE(copy.IsExternal());
  EXPECT_STREQ(copy.GetString("a", ""), "1");
}

TEST_F(Param, PoolOfOneEntry) {
  // The first field uses the only entry. The second field and the later copy each find the pool
  // empty, which adds one report apiece and leaves the existing chain as it was.
  core_ParamPoolInit(1, 1);
  core_cParam p;
  p.SetField("a", "1");
  EXPECT_EQ(Order(p), "a=1;");
  EXPECT_TRUE(paramtest::Reports().empty());
  p.SetField("b", "2");
  EXPECT_EQ(Order(p), "a=1;");
  ASSERT_EQ(paramtest::Reports().size(), 1u);
  EXPECT_NE(paramtest::Reports()[0].find("Plus de structure core_cParamEntry disponible..."), std::string::npos);
  core_cParam copy(p);  // the copy stops where the pool runs out
  EXPECT_EQ(copy.First(), nullptr);
  EXPECT_EQ(paramtest::Reports().size(), 2u);
}

// The pool hands out the block's entries in order, and released entries
// before any entry not used yet, the last released chain first.
TEST_F(Param, PoolHandsOutReleasedEntriesFirstThenTheBlockInOrder) {
  core_ParamPoolInit(8, 1);
  core_cParam a("p=1 q=2");
  core_cParam b("r=3");
  // Entries 0 and 1 go to a and entry 2 to b. After a is released, 8 - 1 = 7 are free; c then
  // takes 0 and 1 again, followed by 3, the first entry not used yet.
  core_cParamEntry* first = a.First();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Next(), first + 1);
  EXPECT_EQ(b.First(), first + 2);
  EXPECT_TRUE(a.Release());
  EXPECT_EQ(core_ParamPoolFreeCount(), 7u);
  core_cParam c("s=4 t=5 u=6");
  core_cParamEntry* e = c.First();
  const core_cParamEntry* expected[] = {first, first + 1, first + 3};
  for (const core_cParamEntry* want : expected) {
    ASSERT_EQ(e, want);
    e = e->Next();
  }
  EXPECT_EQ(e, nullptr);
  EXPECT_EQ(Order(c), "s=4;t=5;u=6;");
  EXPECT_EQ(core_ParamPoolFreeCount(), 4u);
}

TEST_F(Param, PoolInitKeepsAnExistingPoolUnlessForced) {
  core_cParam p("a=1");
  core_ParamPoolInit(5, 0);
  EXPECT_EQ(core_ParamPoolCount(), 64u);
  // Forcing replaces the pool while p still refers to the earlier block. Its entries can still be
  // read, but they lie outside the new pool, so releasing them must not add to the new free count
  // of 5.
  core_ParamPoolInit(5, 1);
  EXPECT_EQ(core_ParamPoolCount(), 5u);
  // Entries of the earlier pool now count as external.
  EXPECT_TRUE(p.IsExternal());
  EXPECT_STREQ(p.GetString("a", ""), "1");
  EXPECT_FALSE(p.Release());
  EXPECT_EQ(core_ParamPoolFreeCount(), 5u);
}

TEST_F(Param, IterationWalksEveryField) {
  core_cParam p("a=1 b=2");
  core_cString name, value;
  std::string seen;
  p.IterBegin();
  while (p.IterNext(&name, &value)) seen += std::string(name.Text()) + "=" + value.Text() + ";";
  EXPECT_EQ(seen, "a=1;b=2;");
  // Once the walk has ended, by running out or through IterEnd, IterNext keeps returning 0 until
  // the next IterBegin.
  EXPECT_EQ(p.IterNext(&name, &value), 0);
  p.IterBegin();
  p.IterEnd();
  EXPECT_EQ(p.IterNext(&name, &value), 0);
}

TEST_F(Param, BinaryHeaderReading) {
  // Only the final zero word: an empty field list of 4 bytes.
  std::vector<unsigned char> empty(4, 0);
  core_cParam p;
  uint32_t length = 0;
  ASSERT_TRUE(p.ReadNodeHeader(empty.data(), empty.data() + empty.size(), &length, 4, 1, 1));
  EXPECT_EQ(p.First(), nullptr);
  EXPECT_EQ(length, 4u);

  // Padding to 16 and reading at an odd address (unaligned links).
  std::vector<unsigned char> raw = BinaryHeader({{"_Size", "1234"}, {"b", "2"}});
  // _Size=1234 needs 4 + 6 + 5 = 15 bytes, padded to 16. The whole header is 28 bytes, which a
  // padding of 16 rounds up to 32.
  ASSERT_EQ(raw.size(), 16u + 8u + 4u);
  // One byte in front makes the address odd, and the 32 after it are just enough for the padded
  // header. The filler is not zero, so the padding bytes need not be zero either.
  std::vector<unsigned char> odd(1 + 32, 0xEE);
  std::memcpy(odd.data() + 1, raw.data(), raw.size());
  ASSERT_TRUE(p.ReadNodeHeader(odd.data() + 1, odd.data() + odd.size(), &length, 16, 0, 1));
  EXPECT_EQ(length, 32u);
  EXPECT_EQ(Order(p), "_Size=1234;b=2;");
  EXPECT_EQ(p.GetSize(), 1234);
}

TEST_F(Param, BadNodeHeadersAreRefused) {
  // The valid header is 12 bytes long, and its first link is overwritten. A distance has to be at
  // least 6, for the link and two zero bytes, and must stay within the bytes; 0x80000000 would be
  // negative if taken as signed.
  auto withDistance = [](uint32_t d) {
    std::vector<unsigned char> b = BinaryHeader({{"a", "1"}});
    std::memcpy(b.data(), &d, 4);
    return b;
  };
  std::vector<std::vector<unsigned char>> bad = {
      {1, 2, 3},               // no room for a link
      withDistance(4),         // too short for a name and a value
      withDistance(200),       // beyond the bytes
      withDistance(0x80000000u),
      {8, 0, 0, 0, 'a', 'b', 'c', 'd', 0, 0, 0, 0},  // name runs past its entry
  };
  std::vector<unsigned char> longEntry(4 + 130 + 4, 0);
  uint32_t d = 4 + 130;
  std::memcpy(longEntry.data(), &d, 4);
  std::memset(longEntry.data() + 4, 'x', 127);  // 127 + 1 characters: over 126
  longEntry[4 + 127] = 0;
  longEntry[4 + 128] = 'y';
  longEntry[4 + 129] = 0;
  bad.push_back(longEntry);
  for (size_t i = 0; i < bad.size(); ++i) {
    core_cParam p;
    uint32_t length = 99;
    paramtest::Reports().clear();
    EXPECT_FALSE(p.ReadNodeHeader(bad[i].data(), bad[i].data() + bad[i].size(), &length, 4, 1, 1)) << i;
    EXPECT_EQ(p.First(), nullptr);
    // A refusal gives exactly one report and leaves the handle empty.
    EXPECT_EQ(paramtest::Reports().size(), 1u) << i;
  }
  // Text form: no zero byte, or padding past the bytes.
  const char noEnd[] = {'a', '=', '1'};
  core_cParam p;
  uint32_t length = 0;
  EXPECT_FALSE(p.ReadNodeHeader((unsigned char*)noEnd, (const unsigned char*)noEnd + 3, &length, 1, 0, 0));
  char shortPad[] = "a=1";
  // The text and its zero byte make 4 bytes. A padding of 8 would reach past the end and is
  // refused, while a padding of 4 fits exactly.
  EXPECT_FALSE(p.ReadNodeHeader((unsigned char*)shortPad, (const unsigned char*)shortPad + 4, &length, 8, 0, 0));
  EXPECT_TRUE(p.ReadNodeHeader((unsigned char*)shortPad, (const unsigned char*)shortPad + 4, &length, 4, 0, 0));
  EXPECT_EQ(length, 4u);
  EXPECT_STREQ(p.SourceText(), shortPad);
  // Text fields are parsed into entries of the handle's own, unlike binary ones, which stay where
  // they are.
  EXPECT_FALSE(p.IsExternal());
}

}  // namespace
