// Frame-set resources: frame records from a description, the refusals, the
// alpha page choice, sharing by name, and sets built from parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/params/param.h"
#include "scene/framesets/frame_set_res.h"
#include "scene/resources/resource_managers.h"
#include "scene/textures/gl_texture.h"
#include "tests/scene/scene_files.h"

using scenefiles::Entry;

namespace {

class FrameSets : public SceneFiles {
 protected:
  // With null params the name is the path of a description; with params the set can be built
  // without any file.
  zov_cFrameSetRes* Get(const std::string& name, const core_cParam* params = nullptr) {
    return Device()->GetFrameSetRes(name.c_str(), params);
  }
  zov_cResourceMgr* Textures() { return Device()->GetManager(ZOV_PLACE_TEXTURES); }
};

TEST_F(FrameSets, FrameRecordsFromADescription) {
  Write("page0.tga", scenefiles::Tga(64, 32, 32));
  Write("page1.tga", scenefiles::Tga(128, 64, 32));
  std::vector<uint8_t> e;
  // Entry takes the page, then x, y, width, height and the hotspot, all in texels of that page.
  Entry(&e, 0, 8, 4, 16, 8, 3, 5);
  Entry(&e, 1, 0, 0, 32, 48, -2, 48);
  ASSERT_TRUE(scenefiles::WriteTex(Path("hero.tex"), {{"NbGfxFile", "2"}, {"NbSprites", "2"}},
                                   {Path("page0.tga"), Path("page1.tga")}, e));
  zov_cFrameSetRes* set = Get(Path("hero.tex"));
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->GetSpriteCount(), 2);
  EXPECT_EQ(set->GetPageCount(), 2);
  const zov_FrameRecord* f = set->GetFrame(0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->width, 16);
  EXPECT_EQ(f->height, 8);
  EXPECT_EQ(f->hotspotX, 3);
  EXPECT_EQ(f->hotspotY, 5);
  // UVs from a description sit half a texel inside the frame: x 8 gives 8.5, and the right edge 8
  // + 16 gives 23.5, both over the page width 64.
  EXPECT_FLOAT_EQ(f->u0, 8.5f / 64);
  EXPECT_FLOAT_EQ(f->v0, 4.5f / 32);
  EXPECT_FLOAT_EQ(f->u1, 23.5f / 64);
  EXPECT_FLOAT_EQ(f->v1, 11.5f / 32);
  EXPECT_EQ(f->texture, 0u);
  // Frame 1 on page 1: its texture word is 4 (no stray low bits), its UVs
  // against that page's size, a negative hotspot kept.
  f = set->GetFrame(1);
  EXPECT_EQ(f->texture, 4u);
  EXPECT_EQ(f->hotspotX, -2);
  EXPECT_FLOAT_EQ(f->u1, 31.5f / 128);
  EXPECT_FLOAT_EQ(f->v1, 47.5f / 64);
  // Two frames have indices 0 and 1, so index 2 is the first one past the end and answers null.
  EXPECT_EQ(set->GetFrame(2), nullptr);
  // The pages are real renderer textures.
  zov_cGLTexture* page0 = set->GetPage(0, 0);
  ASSERT_NE(page0, nullptr);
  EXPECT_GE(page0->GetTextureNumber(), 0);
  EXPECT_EQ(page0->GetWidth(), 64);
  EXPECT_EQ(set->GetPage(0, 1), nullptr);  // a TGA takes no alpha page
  EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);

  // A second request shares; the last release gives the pages back.
  EXPECT_EQ(Get(Path("hero.tex")), set);
  EXPECT_EQ(set->GetReferences(), 2);
  EXPECT_EQ(Device()->GetManager(ZOV_PLACE_FRAME_SETS)->ReleaseByName(Path("hero.tex").c_str()), 1);
  // One of the two references is still held, so the pages must survive this first release.
  EXPECT_NE(Textures()->GetList(), nullptr);
  set->Release();
  EXPECT_EQ(Textures()->GetList(), nullptr);
  EXPECT_EQ(Device()->GetManager(ZOV_PLACE_FRAME_SETS)->GetList(), nullptr);
}

TEST_F(FrameSets, RefusedDescriptionsHaveNoFrames) {
  Write("page.tga", scenefiles::Tga(32, 32, 32));
  std::vector<uint8_t> one, two;
  Entry(&one, 0, 0, 0, 8, 8, 0, 0);
  Entry(&two, 0, 0, 0, 8, 8, 0, 0);
  Entry(&two, 1, 0, 0, 8, 8, 0, 0);
  std::vector<uint8_t> page16;
  // Pages count from 0, so a 16-page set ends at page 15 and index 16 is the first one out of
  // range.
  Entry(&page16, 16, 0, 0, 8, 8, 0, 0);
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> fields;
    const std::vector<uint8_t>* entries;
  } cases[] = {
      {"page 1 of a one-page set", {{"NbGfxFile", "1"}, {"NbSprites", "2"}}, &two},
      {"page 16 of a 16-page set", {{"NbGfxFile", "16"}, {"NbSprites", "1"}}, &page16},
      {"17 pages", {{"NbGfxFile", "17"}, {"NbSprites", "1"}}, &one},
      {"two frames, one entry", {{"NbGfxFile", "1"}, {"NbSprites", "2"}}, &one},
      {"negative frame count", {{"NbGfxFile", "1"}, {"NbSprites", "-1"}}, &one},
      {"negative vertex count", {{"NbSprites", "1"}, {"NbVertex", "-4"}}, &one},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string name = "refused" + std::to_string(n++) + ".tex";
    // One picture is listed whatever NbGfxFile claims, so the 16- and 17-page cases name more
    // pages than they supply.
    ASSERT_TRUE(scenefiles::WriteTex(Path(name), c.fields, {Path("page.tga")}, *c.entries));
    // Cleared per case so that the count of one below belongs to this refusal alone.
    scenefiles::Reports().clear();
    zov_cFrameSetRes* set = Get(Path(name));
    // A refusal still hands back a set object, just without frames, so it has to be released like
    // a good one.
    ASSERT_NE(set, nullptr) << c.what;
    EXPECT_EQ(set->GetSpriteCount(), 0) << c.what;
    EXPECT_EQ(set->GetFrames(), nullptr) << c.what;
    EXPECT_EQ(set->GetFrame(0), nullptr) << c.what;
    EXPECT_EQ(Reports().size(), 1u) << c.what;
    set->Release();
  }
  // A description that is not there: an empty set, listed, not loaded again.
  zov_cFrameSetRes* none = Get(Path("absent.tex"));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->GetSpriteCount(), 0);
  EXPECT_EQ(Get(Path("absent.tex")), none);
  // Two requests were made for the absent name, hence two releases.
  none->Release();
  none->Release();
  EXPECT_EQ(Textures()->GetList(), nullptr);
}

// An alpha page is looked for beside .dds, .pvr and .pcx pictures, whatever the case of the
// extension; .bmp wins when a .tga is there too. The .png and .tga rows have candidates beside
// them and must ignore them.
TEST_F(FrameSets, AlphaPageBesideCompressedPictures) {
  struct Case {
    const char* picture;
    std::vector<const char*> beside;
    const char* alpha;  // null: none
  } cases[] = {
      {"a.dds", {"a.bmp", "a.tga"}, "a.bmp"},
      {"b.pvr", {"b.tga"}, "b.tga"},
      {"c.PCX", {"c.bmp"}, "c.bmp"},
      {"d.dds", {}, nullptr},
      {"e.png", {"e.bmp", "e.tga"}, nullptr},
      {"f.tga", {"f.bmp"}, nullptr},
  };
  for (const Case& c : cases) {
    // Three bytes are no real picture: the choice of alpha page rests on file names, and page 0
    // must exist as an object even so.
    Write(c.picture, {1, 2, 3});
    for (const char* b : c.beside) Write(b, scenefiles::Tga(8, 8, 8));
    std::string tex = std::string(c.picture) + ".tex";
    std::vector<uint8_t> e;
    Entry(&e, 0, 0, 0, 8, 8, 0, 0);
    ASSERT_TRUE(scenefiles::WriteTex(Path(tex), {{"NbSprites", "1"}}, {Path(c.picture)}, e));
    zov_cFrameSetRes* set = Get(Path(tex));
    ASSERT_NE(set->GetPage(0, 0), nullptr) << c.picture;
    zov_cGLTexture* alpha = set->GetPage(0, 1);
    if (c.alpha) {
      ASSERT_NE(alpha, nullptr) << c.picture;
      EXPECT_EQ(alpha->GetName(), Path(c.alpha).c_str()) << c.picture;
      EXPECT_EQ(alpha->GetCode(ZOV_TEX_INTENSITY), 1) << c.picture;
      EXPECT_EQ(alpha->GetCode(ZOV_TEX_FILTER), 0) << c.picture;
    } else {
      EXPECT_EQ(alpha, nullptr) << c.picture;
    }
    set->Release();
  }
  EXPECT_EQ(Textures()->GetList(), nullptr);
}

TEST_F(FrameSets, MissingPagePictureGivesNoTextureAndEmptyFrames) {
  std::vector<uint8_t> e;
  Entry(&e, 0, 4, 4, 8, 8, 0, 0);
  // The description is valid but lost.tga is never written, so the frame keeps its size of 8 while
  // the page has width 0 and texture number -1.
  ASSERT_TRUE(scenefiles::WriteTex(Path("lost.tex"), {{"NbSprites", "1"}}, {Path("lost.tga")}, e));
  zov_cFrameSetRes* set = Get(Path("lost.tex"));
  zov_cGLTexture* page = set->GetPage(0, 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetWidth(), 0);
  EXPECT_EQ(page->GetTextureNumber(), -1);
  ASSERT_EQ(set->GetSpriteCount(), 1);
  const zov_FrameRecord* f = set->GetFrame(0);
  EXPECT_EQ(f->width, 8);
  // No infinite coordinates: nothing is cut from a page that has no size.
  EXPECT_EQ(f->u0, 0.0f);
  EXPECT_EQ(f->u1, 0.0f);
  EXPECT_EQ(f->v1, 0.0f);
  set->Release();
}

TEST_F(FrameSets, BuiltFromParametersOverABlankPage) {
  std::vector<uint8_t> e;
  Entry(&e, 0, 16, 8, 16, 16, 8, 8);
  Entry(&e, 0, 0, 0, 64, 32, 0, 0);
  core_cParam params("Create=1 NbSprites=2 Width=64 Height=32");
  // The handle is a bare pointer into the vector, so both entries are added first; a later one
  // could reallocate the storage and leave it dangling.
  params.SetHandle("FrameInfos", e.data());
  zov_cFrameSetRes* set = Get("Font", &params);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->GetPageCount(), 1);
  zov_cGLTexture* page = set->GetPage(0, 0);
  ASSERT_NE(page, nullptr);
  // The blank page takes its name from the set's, with "Gfx" appended.
  EXPECT_STREQ(page->GetName().Text(), "FontGfx");
  EXPECT_EQ(page->GetCode(ZOV_TEX_PIXEL), 1);
  EXPECT_EQ(page->GetCode(ZOV_TEX_TYPE), 1);
  EXPECT_EQ(page->GetWidth(), 64);
  ASSERT_EQ(set->GetSpriteCount(), 2);
  const zov_FrameRecord* f = set->GetFrame(0);
  // Inset 0 here.
  EXPECT_FLOAT_EQ(f->u0, 16.0f / 64);
  EXPECT_FLOAT_EQ(f->v0, 8.0f / 32);
  EXPECT_FLOAT_EQ(f->u1, 32.0f / 64);
  EXPECT_FLOAT_EQ(f->v1, 24.0f / 32);
  // The second frame covers the full page, so its right edge is 64 / 64, exactly 1.
  EXPECT_FLOAT_EQ(set->GetFrame(1)->u1, 1.0f);
  // Without "FrameInfos": no frames.
  core_cParam bare("Create=1 NbSprites=2 Width=32 Height=32");
  zov_cFrameSetRes* empty = Get("Bare", &bare);
  EXPECT_EQ(empty->GetSpriteCount(), 0);
  empty->Release();
  set->Release();
  EXPECT_EQ(Textures()->GetList(), nullptr);
}

}  // namespace
