// An entry of a mounted archive file that its reader refuses is damage of
// the archive, noted by name (start-up then tells the player and ends with
// status 1), whatever the reader: parameter files, frame sets, sprite
// descriptions, font lists, layer files, scripts, dolls, pictures, sounds. The
// game's error handler stays silent; the same bytes in a file on disk, or a
// name no archive holds, are never noted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/files/archive_builder.h"
#include "core/files/archive_damage.h"
#include "core/files/file_layer.h"
#include "core/params/param_file.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "scene/dolls/doll.h"
#include "scene/framesets/frame_set_res.h"
#include "scene/framesets/sprite_desc.h"
#include "scene/layers/layer_clusters.h"
#include "scene/layers/layer_gfx_ex.h"
#include "scene/scenes/scene_2d.h"
#include "scene/script/script.h"
#include "scene/sound/sound_samples.h"
#include "scene/task/factory.h"
#include "scene/text/font_list.h"
#include "scene/textures/gl_texture.h"
#include "tests/scene/dolls/doll_files.h"
#include "tests/scene/scene_files.h"
#include "tests/sound/layer_fixture.h"

namespace {
using dollfiles::N;

std::vector<uint8_t> ParamBytes(const paramwriter::Node& root) { return dollfiles::Bytes(root); }

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The resource's holder let go (the test keeps none).
void Let(zov_cResource* resource) {
  if (resource) resource->Release();
}

// The file layer over the test's memory, for up to two archives.
void StartFileLayer(std::vector<uint8_t>* memory) {
  vrBigFileSettings fs = {};
  fs.archiveCount = 2;
  fs.entryCapacity[0] = 64;
  fs.entryCapacity[1] = 64;
  fs.nameCapacity = 64;
  fs.nameSlotLength = 40;
  ASSERT_EQ(vrBigFileCheckSettings(&fs), 1);
  memory->assign(fs.memorySize, 0);
  fs.memory = memory->data();
  ASSERT_EQ(vrBigFileInit(&fs), 1);
}

// A packed archive (path) of one entry, mounted; src is its source folder.
void MountArchiveOfOne(const std::string& src, const std::string& archive, const char* entry,
                       const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(src);
  ASSERT_TRUE(scenefiles::WriteBytes(src + entry, bytes));
  ASSERT_EQ(vrBigFileCreate(archive.c_str(), 8), 1);
  ASSERT_EQ(vrBigFileAddDir(src.c_str(), archive.c_str()), 1);
  ASSERT_EQ(vrBigFileMount(archive.c_str()), 1);
}

// A reader's refusal: the entry it reads (its bytes), and the read.
struct Refusal {
  const char* reader;
  const char* entry;
  std::vector<uint8_t> bytes;
  std::function<void(const std::string& name)> read;  // name: the entry's, or a path on disk
};

class ArchiveRefusals : public SceneFiles {
 protected:
  void SetUp() override {
    SceneFiles::SetUp();
    glfw_SetBackend(&host_);
    ASSERT_EQ(glfwInit(), 1);
    ASSERT_EQ(glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW), 1);
    core_ClearCreatorList();
    core_RegisterCreators();
    scene_ = static_cast<zov_c2DScene*>(registry_->CreateLayer(1));
    core_SetCurrentScene(scene_);
    StartFileLayer(&files_);
    vrArchiveForgetUnreadable();
  }
  void TearDown() override {
    vrBigFileUnmountAll();
    vrArchiveForgetUnreadable();
    core_FontListFree();
    core_SetCurrentScene(nullptr);
    registry_->DestroyLayer(scene_);
    core_ClearCreatorList();
    glfwTerminate();
    glfw_SetBackend(nullptr);
    SceneFiles::TearDown();
  }
  // A packed archive of the one entry, mounted.
  void MountArchiveOf(const Refusal& r) {
    MountArchiveOfOne(Path(std::string("src_") + r.reader + "/"), Path(std::string(r.reader) + ".data"), r.entry,
                      r.bytes);
  }

  glfw_NullBackend host_;
  zov_c2DScene* scene_ = nullptr;
  std::vector<uint8_t> files_;
};

TEST_F(ArchiveRefusals, AnEntryEachReaderRefusesIsNotedAsDamage) {
  std::vector<uint8_t> entries;
  scenefiles::Entry(&entries, 0, 0, 0, 8, 8, 0, 0);
  ASSERT_TRUE(scenefiles::WriteTex(Path("good.tex"), {{"NbSprites", "1"}}, {"page.tga"}, entries));
  const std::vector<uint8_t> frameSet = ReadBytes(Path("good.tex"));
  ASSERT_GT(frameSet.size(), 40u);
  // The node sizes of a parameter file run past its end once it is cut.
  const std::vector<uint8_t> cutFrameSet(frameSet.begin(), frameSet.end() - 12);
  const std::vector<uint8_t> noZero = {'_', 'V', 'e', 'r', 's', 'i', 'o', 'n', '_', '=', '2'};
  ASSERT_TRUE(scenefiles::WriteTex(Path("pages.tex"), {{"NbGfxFile", "99"}}, {"page.tga"}, {}));
  const std::vector<uint8_t> pages = ReadBytes(Path("pages.tex"));
  std::filesystem::remove(Path("good.tex"));
  std::filesystem::remove(Path("pages.tex"));
  const std::vector<Refusal> refusals = {
      {"parameter file", "table.par", noZero,
       [](const std::string& name) {
         core_cParamFile f;
         EXPECT_EQ(f.Load(core_cString(name.c_str()), 0), 0);
       }},
      {"frame set, cut", "bouton.tex", cutFrameSet,
       [this](const std::string& name) { Let(Device()->GetFrameSetRes(name.c_str(), nullptr)); }},
      {"frame set, 99 pages", "pages.tex", pages,
       [this](const std::string& name) { Let(Device()->GetFrameSetRes(name.c_str(), nullptr)); }},
      {"sprite description", "body.mdl", ParamBytes(N("Model", {{"NbMembers", "-1"}})),
       [this](const std::string& name) { Let(Device()->GetSpriteDesc(name.c_str(), nullptr)); }},
      {"font list", "fonts.fnt", noZero, [](const std::string& name) { EXPECT_FALSE(core_FontListLoad(name.c_str())); }},
      {"layer clusters", "level.lcf", ParamBytes(N("Level", {{"NbLayerClusters", "4"}})),
       [this](const std::string& name) {
         core_cParam p;
         auto* clusters = static_cast<zov_cLayerClusters*>(Device()->Get(ZOV_PLACE_LAYER_CLUSTERS, name.c_str(), &p));
         ASSERT_NE(clusters, nullptr);
         EXPECT_FALSE(clusters->Load());
         Let(clusters);
       }},
      {"layer graphics", "level.gcf", ParamBytes(N("Level", {{"TileWidth", "16"}})),
       [this](const std::string& name) {
         core_cParam p;
         p.SetField("TextureWidth", "64").SetField("TextureHeight", "64");
         auto* gfx = static_cast<zov_c2DLayerGfxEx*>(Device()->Get(ZOV_PLACE_LAYER_GFX, name.c_str(), &p));
         ASSERT_NE(gfx, nullptr);
         EXPECT_FALSE(gfx->Load());
         Let(gfx);
       }},
      {"script", "intro.bin", {0xFF, 0xFF, 0xFF},
       [](const std::string& name) {
         zov_cScript script(nullptr, "intro", nullptr);
         EXPECT_FALSE(script.LoadScript(name.substr(0, name.size() - 4).c_str(), nullptr));
       }},
      {"doll", "walker.dol",
       ParamBytes(N("Doll", {{"Model", "body"}, {"NbAnimatedParts", "9999"}, {"NbAnimation", "0"}})),
       [this](const std::string& name) {
         // Its model loads: the doll's own file is what is refused.
         ASSERT_TRUE(scenefiles::WriteBytes(Path("body.mdl"), ParamBytes(dollfiles::Model({"arm"}))));
         core_cParam p;
         p.SetField("Dol", name.substr(0, name.size() - 4).c_str());
         p.SetField("Model", Path("body").c_str());
         zov_c2DDoll doll("doll", scene_, &p);
         EXPECT_FALSE(doll.LoadModel(p));
         p.Release();
       }},
      {"picture", "card.png", {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8},
       [this](const std::string& name) {
         core_cParam p("Type=2D Filter=0 Pixel=RGBA");
         Let(Device()->GetTexture(name.c_str(), &p));
       }},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.reader);
    // On disk (by its path) the refusal is no damage of an archive.
    ASSERT_TRUE(scenefiles::WriteBytes(Path(r.entry), r.bytes));
    r.read(Path(r.entry));
    EXPECT_STREQ(vrArchiveFirstUnreadable(), "") << "a file on disk";
    // A name no archive holds (a missing optional file): nothing noted.
    r.read("absent_" + std::string(r.entry));
    EXPECT_STREQ(vrArchiveFirstUnreadable(), "") << "a missing file";
    // Held by a mounted archive file: noted by its name.
    std::filesystem::remove(Path(r.entry));
    MountArchiveOf(r);
    r.read(r.entry);
    EXPECT_STREQ(vrArchiveFirstUnreadable(), r.entry);
    vrArchiveForgetUnreadable();
    vrBigFileUnmountAll();
  }
}

// Sound effects: with the sound layer running, a sample the layer refuses
// is damage when an archive holds it (without the layer nothing is read).
class ArchiveSoundRefusals : public SoundLayerFixture {};

TEST_F(ArchiveSoundRefusals, ASampleTheLayerRefusesIsNotedAsDamage) {
  ASSERT_EQ(StartAsTheGameDoes(), 1);
  std::vector<uint8_t> memory;
  StartFileLayer(&memory);
  vrArchiveForgetUnreadable();
  core_SoundSetPort(nullptr);  // the sound layer's own port
  const std::string dir = ::testing::TempDir() + "archive_sound_refusals/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::vector<uint8_t> junk = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E', 9, 9};
  ASSERT_TRUE(scenefiles::WriteBytes(dir + "beep.wav", junk));
  const std::string onDisk = dir + "beep", absent = "absent_beep", inArchive = "beep";
  for (const std::string* name : {&onDisk, &absent}) {
    const char* names[] = {name->c_str()};
    core_SoundLoadSamples(names, 1);
    EXPECT_STREQ(vrArchiveFirstUnreadable(), "") << *name;
  }
  std::filesystem::remove(dir + "beep.wav");
  MountArchiveOfOne(dir + "src/", dir + "sounds.data", "beep.wav", junk);
  const char* names[] = {inArchive.c_str()};
  core_SoundLoadSamples(names, 1);
  EXPECT_STREQ(vrArchiveFirstUnreadable(), "beep.wav");
  vrArchiveForgetUnreadable();
  vrBigFileUnmountAll();
}

}  // namespace
