// Resources: get-or-create and release by holders, "NULL" never shared,
// paths, and keyword look-ups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/params/param.h"
#include "scene/resources/keyword_table.h"
#include "scene/resources/resource.h"

namespace {
// Names noted by Blob::Unload in call order. The list is shared by the whole process, so SetUp
// empties it before each test.
std::vector<std::string> g_unloaded;

class Blob : public zov_cResource {
 public:
  // Without a parameter list, or with one that has no "Size", the size is 0, so any other size
  // shows which request built the object.
  Blob(zov_cResourceMgr* manager, const char* name, const core_cParam* params)
      : zov_cResource(manager, name), size(params ? params->GetInt("Size", 0) : 0) {}
  ~Blob() override { ++deleted; }
  void Unload() override { g_unloaded.push_back(m_Name.Text()); }
  int size;
  static int deleted;
};
int Blob::deleted = 0;

class BlobMgr : public zov_cResourceMgr {
 public:
  using zov_cResourceMgr::zov_cResourceMgr;
  zov_cResource* GetOrCreate(const char* name, const core_cParam* params) override {
    return GetOrCreateOf<Blob>(name, params);
  }
};

class Resources : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ParamPoolInit(100, 0);
    g_unloaded.clear();
    Blob::deleted = 0;
  }
};

TEST_F(Resources, SharedByNameAndDeletedByTheLastRelease) {
  BlobMgr mgr("Sprites");
  core_cParam params("Size=12");
  zov_cResource* a = mgr.GetOrCreate("hero", &params);
  // This request brings no parameters, yet the size stays 12 below: a listed name gets the same
  // object with one more holder, and the constructor does not run again.
  zov_cResource* b = mgr.GetOrCreate("hero", nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->GetReferences(), 2);
  EXPECT_EQ(static_cast<Blob*>(a)->size, 12);  // made by the first request
  EXPECT_EQ(mgr.Lookup("hero"), a);
  EXPECT_EQ(mgr.Lookup("Hero"), nullptr);
  // Release answers the holders left: 2 becomes 1 here, and the unload and the delete wait for the
  // 0 reached by a->Release().
  EXPECT_EQ(mgr.Release(a), 1);
  EXPECT_TRUE(g_unloaded.empty());
  a->Release();  // through its manager
  EXPECT_EQ(g_unloaded, std::vector<std::string>{"hero"});
  EXPECT_EQ(Blob::deleted, 1);
  EXPECT_EQ(mgr.GetList(), nullptr);
}

TEST_F(Resources, NullIsNeverShared) {
  BlobMgr mgr;
  zov_cResource* a = mgr.GetOrCreate("NULL", nullptr);
  zov_cResource* b = mgr.GetOrCreate("NULL", nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetReferences(), 1);
  EXPECT_EQ(mgr.Lookup("NULL"), nullptr);
  EXPECT_EQ(mgr.ReleaseByName("NULL"), 0);  // cannot be found by name
  EXPECT_EQ(Blob::deleted, 0);
  // Neither object can be reached by name, so each is given back through its pointer. Each has one
  // holder, so each Release deletes one Blob.
  mgr.Release(a);
  mgr.Release(b);
  EXPECT_EQ(Blob::deleted, 2);
}

TEST_F(Resources, ReleaseByNameAndNewestFirst) {
  BlobMgr mgr;
  zov_cResource* one = mgr.GetOrCreate("one", nullptr);
  zov_cResource* two = mgr.GetOrCreate("two", nullptr);
  EXPECT_EQ(mgr.GetList(), two);
  EXPECT_EQ(two->m_Next, one);
  EXPECT_EQ(mgr.ReleaseByName("absent"), 0);
  // Here 0 means that the last holder is gone, while for "absent" it means that nothing was found.
  // The answer alone cannot tell them apart, so the list is checked as well.
  EXPECT_EQ(mgr.ReleaseByName("one"), 0);
  EXPECT_EQ(mgr.GetList(), two);
  EXPECT_EQ(two->m_Next, nullptr);
  // Reset forgets the list without touching what it held.
  mgr.Reset();
  EXPECT_EQ(mgr.GetList(), nullptr);
  EXPECT_EQ(two->GetReferences(), 1);
  EXPECT_EQ(Blob::deleted, 1);
  // After Reset no manager lists this object, though it still counts one holder, so the test
  // deletes it itself. The single deletion counted above was "one".
  delete two;
}

TEST_F(Resources, PathJoinsTheManagerNameWithTwoSlashes) {
  BlobMgr named("Sprites"), unnamed;
  zov_cResource* a = named.GetOrCreate("hero", nullptr);
  zov_cResource* b = unnamed.GetOrCreate("hero", nullptr);
  EXPECT_EQ(a->GetPath(), "Sprites//hero");
  EXPECT_EQ(b->GetPath(), "hero");
  EXPECT_TRUE(a->IsReady());
  named.Release(a);
  unnamed.Release(b);
}

TEST(KeywordTable, LooksUpExactKeywords) {
  struct Case {
    const core_cKeywordTable& table;
    const char* text;
    int value;
  } cases[] = {
      {g_2DNodeKeywords, "PosY", 1},        {g_2DNodeKeywords, "posy", -1},    {g_2DNodeKeywords, "x", 0},
      {g_2DNodeKeywords, "Bright", 14},     {g_2DNodeKeywords, "ActiveVisible", 9},
      {g_2DNodeKeywords, "", -1},           {g_2DNodeKeywords, nullptr, -1},   {g_TextureKeywords, "ALPHA", 1},
      {g_TextureKeywords, "Intensity", 3},  {g_TextureKeywords, "NEAREST", 0}, {g_TextureKeywords, "Linear", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.table.Lookup(c.text), c.value) << (c.text ? c.text : "(null)");
  EXPECT_EQ(g_2DNodeKeywords.Count(), 17u);
  EXPECT_EQ(g_TextureKeywords.Count(), 12u);
  const core_cKeywordTable empty(0, nullptr);
  // A table of no entries must answer -1 for a text, with no array behind it.
  EXPECT_EQ(empty.Lookup("x"), -1);
  // The first of two equal keywords wins.
  const core_KeywordPair twice[] = {{"k", 5}, {"k", 6}};
  EXPECT_EQ(core_cKeywordTable(twice).Lookup("k"), 5);
}
}  // namespace
