// The concrete managers and the device's places: one instance per name,
// counted holders, "NULL" never shared, release by name, places filled by
// the device's start and given up with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scene/device/draw_device_2d.h"
#include "scene/resources/file_data.h"
#include "scene/resources/res_registry.h"
#include "scene/resources/resource_managers.h"
#include "tests/scene/scene_files.h"

namespace {

// Counts what it makes and what it destroys.
int g_made = 0, g_gone = 0;
class CountedRes : public zov_cResource {
 public:
  // The parameters go unused: only the number of constructions matters to the tests.
  CountedRes(zov_cResourceMgr* m, const char* name, const core_cParam*) : zov_cResource(m, name) { ++g_made; }
  ~CountedRes() override { ++g_gone; }
  void Unload() override {}
};
class CountedMgr : public zov_cResourceMgr {
 public:
  zov_cResource* GetOrCreate(const char* name, const core_cParam* params) override {
    return GetOrCreateOf<CountedRes>(name, params);
  }
};

TEST(ResourceManagers, FileDataSharedByNameAndReadWhole) {
  std::string path = std::string(::testing::TempDir()) + "file_data.bin";
  // The 0 inside the data shows that the size does not stop at a text end; 250 shows that a byte
  // above 127 survives.
  std::vector<uint8_t> bytes = {1, 2, 3, 250, 0, 7};
  ASSERT_TRUE(scenefiles::WriteBytes(path, bytes));
  zov_cFileDataMgr m;
  auto* a = static_cast<zov_cFileData*>(m.GetOrCreate(path.c_str(), nullptr));
  auto* b = static_cast<zov_cFileData*>(m.GetOrCreate(path.c_str(), nullptr));
  ASSERT_EQ(a, b);
  EXPECT_EQ(a->GetReferences(), 2);
  // The sizes must agree before the next line builds a range from the data pointer and that size.
  ASSERT_EQ(a->GetSize(), bytes.size());
  EXPECT_EQ(std::vector<uint8_t>(a->GetData(), a->GetData() + a->GetSize()), bytes);
  // A missing file: no bytes, still listed, not read again.
  auto* none = static_cast<zov_cFileData*>(m.GetOrCreate("no/such/file", nullptr));
  EXPECT_EQ(none->GetData(), nullptr);
  // This repeated request also counts as a holder, so the missing file needs the two releases
  // below.
  EXPECT_EQ(m.GetOrCreate("no/such/file", nullptr), none);
  // Two holders: the first release by name leaves 1, the second leaves 0 and takes the entry off
  // the list. The third also answers 0, but because the name is no longer found.
  EXPECT_EQ(m.ReleaseByName(path.c_str()), 1);
  EXPECT_EQ(m.ReleaseByName(path.c_str()), 0);
  EXPECT_EQ(m.Lookup(path.c_str()), nullptr);
  EXPECT_EQ(m.ReleaseByName(path.c_str()), 0);  // no longer held: nothing done
  none->Release();
  none->Release();
  EXPECT_EQ(m.GetList(), nullptr);
}

TEST(ResourceManagers, NullIsNeverSharedAndTheLastReleaseDeletes) {
  // The counters outlive a test, so each test that reads them starts them at 0.
  g_made = g_gone = 0;
  CountedMgr m;
  zov_cResource* a = m.GetOrCreate("NULL", nullptr);
  zov_cResource* b = m.GetOrCreate("NULL", nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(g_made, 2);
  EXPECT_EQ(a->GetReferences(), 1);
  zov_cResource* c = m.GetOrCreate("hero", nullptr);
  EXPECT_EQ(m.GetOrCreate("hero", nullptr), c);
  EXPECT_EQ(g_made, 3);
  EXPECT_EQ(m.GetList(), c);  // newest first
  // "hero" was requested twice, so its first release leaves 1 and destroys nothing; the second
  // brings g_gone to 1 while both "NULL" objects live on.
  EXPECT_EQ(m.Release(c), 1);
  EXPECT_EQ(g_gone, 0);
  EXPECT_EQ(m.Release(c), 0);
  EXPECT_EQ(g_gone, 1);
  EXPECT_EQ(m.ReleaseByName("NULL"), 0);  // never found by name
  EXPECT_EQ(g_gone, 1);
  a->Release();
  b->Release();
  // One "hero" and two "NULL" objects: each of the 3 constructions is now matched by a
  // destruction.
  EXPECT_EQ(g_gone, 3);
  EXPECT_EQ(m.GetList(), nullptr);
}

TEST(ResourceManagers, BaseManagersMakeNothing) {
  zov_cResourceMgrEx ex;
  zov_cTextureMgrBase base;
  EXPECT_EQ(ex.GetOrCreate("a", nullptr), nullptr);
  EXPECT_EQ(ex.Wrap("a", 0, nullptr), nullptr);
  EXPECT_EQ(base.GetOrCreate("a", nullptr), nullptr);
  EXPECT_EQ(base.Wrap("a", 0, nullptr), nullptr);
}

TEST(ResourceManagers, DevicePlacesFilledAndGivenUpWithTheDevice) {
  zov_cResRegistry2D* registry = new zov_cResRegistry2D();
  zov_c2DDrawDevice* device = zov_cResRegistry::GetDevice();
  // Places are numbered from 1. Making the registry brings a device but no managers; those arrive
  // with MakeManagers2D.
  for (int p = 1; p <= ZOV_PLACE_COUNT; ++p) EXPECT_EQ(device->GetManager(p), nullptr) << p;
  device->MakeManagers2D();
  const std::vector<int> filled = {ZOV_PLACE_TEXTURES,     ZOV_PLACE_MD2_MODELS,  ZOV_PLACE_FRAME_SETS,
                                   ZOV_PLACE_FILE_DATA,    ZOV_PLACE_ANIM_DESCS,  ZOV_PLACE_SPRITE_DESCS,
                                   ZOV_PLACE_BOO_LAYER_GFX, ZOV_PLACE_LAYER_GFX, ZOV_PLACE_LAYER_CLUSTERS,
                                   ZOV_PLACE_GFX_BLOBS};
  for (int p = 1; p <= ZOV_PLACE_COUNT; ++p) {
    // Compared as booleans, so a place filled by mistake fails just as one left empty does.
    bool expected = std::find(filled.begin(), filled.end(), p) != filled.end();
    EXPECT_EQ(device->GetManager(p) != nullptr, expected) << p;
  }
  EXPECT_NE(dynamic_cast<zov_cTextureMgr*>(device->GetManager(ZOV_PLACE_TEXTURES)), nullptr);
  EXPECT_NE(dynamic_cast<zov_cFrameSetResMgr*>(device->GetManager(ZOV_PLACE_FRAME_SETS)), nullptr);
  EXPECT_EQ(device->GetTextureMgr(), device->GetManager(ZOV_PLACE_TEXTURES));
  EXPECT_EQ(device->GetManager(0), nullptr);
  EXPECT_EQ(device->GetManager(14), nullptr);
  // An empty place answers null; one filled by hand is used.
  EXPECT_EQ(device->Get(ZOV_PLACE_FRAME_SET_ITEMS, "x", nullptr), nullptr);
  g_made = g_gone = 0;
  device->SetManager(ZOV_PLACE_GFX_BLOB_PARTS, new CountedMgr());
  zov_cResource* r = device->Get(ZOV_PLACE_GFX_BLOB_PARTS, "part", nullptr);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(g_made, 1);
  // Released while the device still stands, because a release goes through the resource's manager.
  r->Release();
  // The start again keeps what it has.
  zov_cResourceMgr* textures = device->GetManager(ZOV_PLACE_TEXTURES);
  device->MakeManagers2D();
  // The same pointer shows that the second call did not replace the manager, which could leave its
  // resources pointing to one that is gone.
  EXPECT_EQ(device->GetManager(ZOV_PLACE_TEXTURES), textures);
  delete device;
  delete registry;
}

}  // namespace
