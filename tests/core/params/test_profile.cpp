/*
 * Checks how a profile record gets its values: from its constructor, from a parsed tree or from a
 * file on disk. Several tests write a readable source, which the fixture turns into bytes, loads
 * as a parameter file and hands to core_ProfileRead; the record must then stand alone, because
 * file and bytes are gone when it is examined. Reading also fits the window to the desktop if a
 * window layer is running. A default memory bank is added by core_ProfileLoad or by an explicit
 * core_ProfileEnsureBank, not by reading alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/params/param_file.h"
#include "core/params/profile.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "tests/core/params/test_util.h"
#include "tools/paramfile/param_writer.h"

namespace {

class Profile : public ::testing::Test {
 protected:
  void SetUp() override {
    core_ParamPoolInit(2000, 1);
    paramtest::Reports().clear();
    core_FileSetErrorHandler(paramtest::Capture);
  }
  // The window layer is shut down while its backend is still installed, and only then is the
  // backend detached. Both must happen here, because host is a member and dies with the fixture.
  // Tests that never called Desktop skip this part.
  void TearDown() override {
    core_FileSetErrorHandler(nullptr);
    if (desktopOn) {
      glfwTerminate();
      glfw_SetBackend(nullptr);
    }
  }

  // Call this before reading a profile, since the fit happens during the read. The mode is filled
  // in before glfwInit, and the backend is passed by address, so host has to stay alive until
  // TearDown.
  void Desktop(int height) {
    host.desktopMode = {1280, height, 8, 8, 8};
    glfw_SetBackend(&host);
    ASSERT_EQ(glfwInit(), 1);
    desktopOn = true;
  }

  // Reads a profile from its readable source through a parameter file.
  int Read(core_cProfile* p, const std::string& source, uint8_t share = 0) {
    paramwriter::Node root;
    std::string error;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(paramwriter::Parse(source, "", &root, &error)) << error;
    EXPECT_TRUE(paramwriter::Write(root, {true, 4}, &bytes, &error)) << error;
    // Both the file and the bytes under it are locals and end with this call. Whatever the tests
    // later ask of the record's tree therefore has to come from a copy that core_ProfileRead made.
    core_cParamFile file;
    EXPECT_EQ(file.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), share), 1);
    return core_ProfileRead(p, file.GetRoot());
  }

  glfw_NullBackend host;
  bool desktopOn = false;
};

// Each node is present but carries no keys, so what a read stores must come from the per-key
// defaults. Memory has no Ram child, which gives zero entries.
const char kEmptyNodes[] =
    "Profile {\n"
    "  Target {\n"
    "    Caps {\n"
    "      Display\n"
    "      Sound\n"
    "      Texture\n"
    "      Memory\n"
    "    }\n"
    "    Libraries {\n"
    "      Rasteriser\n"
    "      FileSystem\n"
    "    }\n"
    "  }\n"
    "  Game\n"
    "}\n";

// These values differ from the defaults of a read: Bpp is 0 here but 4 after reading an empty
// Display node, and m_MaxFiles is 0 here but 2048 after an empty FileSystem node.
TEST_F(Profile, ConstructionValues) {
  core_cProfile p;
  EXPECT_EQ(p.m_Width, 640);
  EXPECT_EQ(p.m_Height, 480);
  EXPECT_EQ(p.m_Bpp, 0);
  EXPECT_STREQ(p.m_Name.Text(), "");
  EXPECT_STREQ(p.m_SoundFormat.Text(), "");
  EXPECT_EQ(p.m_MemEntryCount, 0);
  EXPECT_EQ(p.m_MaxFiles, 0);
  EXPECT_EQ(p.m_Tree, nullptr);
  EXPECT_EQ(p.GetGameNode(), nullptr);
}

TEST_F(Profile, EveryKeyHasItsDefaultInPresentNodes) {
  core_cProfile p;
  ASSERT_EQ(Read(&p, kEmptyNodes), 1);
  EXPECT_STREQ(p.m_Name.Text(), "None");
  EXPECT_EQ(p.m_StaticArchive, 0);
  EXPECT_EQ(p.m_Width, 640);
  EXPECT_EQ(p.m_Height, 480);
  EXPECT_EQ(p.m_Bpp, 4);
  // No Format key gives 0, whereas a Format text that does not match exactly gives 1, as the next
  // test shows with "portrait".
  EXPECT_EQ(p.m_Landscape, 0);
  EXPECT_EQ(p.m_Rotatable, 0);
  EXPECT_EQ(p.m_LogicalWidth, 640);
  EXPECT_EQ(p.m_LogicalHeight, 480);
  EXPECT_FLOAT_EQ(p.m_ScaleX, 1.0f);
  EXPECT_FLOAT_EQ(p.m_ScaleY, 1.0f);
  EXPECT_STREQ(p.m_SoundFormat.Text(), "wav");
  EXPECT_EQ(p.m_SoundSize, 0);
  EXPECT_EQ(p.m_MusicSize, 0);
  EXPECT_EQ(p.m_MaxTextureSize, 1024);
  EXPECT_EQ(p.m_MaxTextureBpp, 4);
  EXPECT_EQ(p.m_ExtraTextureMemorySize, 0);
  EXPECT_EQ(p.m_MemEntryCount, 0);
  EXPECT_EQ(p.m_MaxTextureHandles, 256);
  EXPECT_EQ(p.m_MaxUvChannels, 2);
  EXPECT_EQ(p.m_MaxCacheVerticeSize, 0);
  EXPECT_EQ(p.m_MaxDisplayList, 0);
  EXPECT_EQ(p.m_MaxDisplayList2D, 0);
  EXPECT_EQ(p.m_MaxFiles, 2048);
  EXPECT_EQ(p.m_MaxStringLength, 40);
  ASSERT_NE(p.GetGameNode(), nullptr);
  // NbCoreParams has no field in the record; callers read it from the kept Game node and supply
  // their own fallback.
  EXPECT_EQ(p.GetGameNode()->GetInt("NbCoreParams", 30000), 30000);
  EXPECT_STREQ(p.GetCapsNode()->GetName(), "Caps");
  EXPECT_STREQ(p.GetLibrariesNode()->GetName(), "Libraries");
}

TEST_F(Profile, ValuesAreReadIntoTheRecord) {
  core_cProfile p;
  ASSERT_EQ(Read(&p,
                 "Profile Name=Desk {\n"
                 "  Target StaticArchiveAvailable=7 {\n"
                 "    Caps {\n"
                 "      Display Width=768 Height=1024 Bpp=2 Format=portrait Rotable=1\n"
                 "      Sound Format=tix Size=300 MusicSize=100\n"
                 "      Texture MaxTextureSize=2048 MaxTextureBpp=2 ExtraTextureMemorySize=5\n"
                 "      Memory {\n"
                 "        Info\n"
                 "        Ram Size=1000 Name=Main Type=Fast {\n"
                 "          Other Name=PictureLib\n"
                 "          Container Name=PictureLib\n"
                 "          Container Name=Vorozu\n"
                 "        }\n"
                 "        Ram Size=20 Name=Video Type=VRam {\n"
                 "          Container Name=Rasteriser\n"
                 "          Extra Name=Unknown\n"
                 "        }\n"
                 "        Ram Size=-5 Name=ThisNameIsMuchLongerThanThirtyChars Type=normal\n"
                 "        Ram Size=1 Name=Fourth\n"
                 "      }\n"
                 "    }\n"
                 "    Libraries {\n"
                 "      Rasteriser MaxTextureHandles=512 MaxUvChannels=4 MaxCacheVerticeSize=9 MaxDisplayList=10 "
                 "MaxDisplayList2D=11\n"
                 "      FileSystem MaxFiles=100 MaxStringLength=64\n"
                 "    }\n"
                 "  }\n"
                 "  Game LogicalWidth=3072 LogicalHeight=4096 NbCoreParams=5000\n"
                 "}\n"),
            1);
  EXPECT_STREQ(p.m_Name.Text(), "Desk");
  // The source says 7, but the record holds a plain flag, so it becomes 1.
  EXPECT_EQ(p.m_StaticArchive, 1);
  EXPECT_EQ(p.m_Width, 768);
  EXPECT_EQ(p.m_Height, 1024);
  EXPECT_EQ(p.m_Bpp, 2);
  EXPECT_EQ(p.m_Landscape, 1);  // "portrait" in lower case is not "Portrait"
  // The key in the source is spelled Rotable, unlike the field; a profile must use the key's
  // spelling.
  EXPECT_EQ(p.m_Rotatable, 1);
  EXPECT_EQ(p.m_LogicalWidth, 3072);
  EXPECT_EQ(p.m_LogicalHeight, 4096);
  EXPECT_STREQ(p.m_SoundFormat.Text(), "tix");
  EXPECT_EQ(p.m_SoundSize, 300);
  EXPECT_EQ(p.m_MusicSize, 100);
  EXPECT_EQ(p.m_MaxTextureSize, 2048);
  EXPECT_EQ(p.m_MaxTextureBpp, 2);
  EXPECT_EQ(p.m_ExtraTextureMemorySize, 5);
  EXPECT_EQ(p.m_MaxTextureHandles, 512);
  EXPECT_EQ(p.m_MaxUvChannels, 4);
  EXPECT_EQ(p.m_MaxCacheVerticeSize, 9);
  EXPECT_EQ(p.m_MaxDisplayList, 10);
  EXPECT_EQ(p.m_MaxDisplayList2D, 11);
  EXPECT_EQ(p.m_MaxFiles, 100);
  EXPECT_EQ(p.m_MaxStringLength, 64);
  EXPECT_EQ(p.GetGameNode()->GetInt("NbCoreParams", 0), 5000);

  // From the first "Ram" on, every child of "Memory" is an entry; three fit.
  ASSERT_EQ(p.m_MemEntryCount, 3);
  // Info stands before the first Ram and is passed over. Four Ram nodes follow, so Fourth finds no
  // slot and is reported instead of stored.
  EXPECT_TRUE(paramtest::Reported("more than 3 memory entries"));
  EXPECT_STREQ(p.m_MemEntries[0].m_Name, "Main");
  EXPECT_EQ(p.m_MemEntries[0].m_Size, 1000u);
  EXPECT_EQ(p.m_MemEntries[0].m_Type, CORE_MEM_TYPE_FAST);
  // The container names are joined as bits. PictureLib appears twice under this Ram, in Other and
  // in Container, yet the result is still 5.
  EXPECT_EQ(p.m_MemEntries[0].m_Containers, CORE_MEM_PICTURELIB | CORE_MEM_VOROZU);  // 5
  EXPECT_EQ(p.m_MemEntries[1].m_Type, CORE_MEM_TYPE_VRAM);
  // The name Unknown in the Extra child adds no bit.
  EXPECT_EQ(p.m_MemEntries[1].m_Containers, CORE_MEM_RASTERISER);
  // An unknown type text gives 0; a negative size 0; a long name is cut.
  EXPECT_EQ(p.m_MemEntries[2].m_Type, 0);
  // The field is unsigned, so -5 stored as it stands would turn into a size of about four billion.
  EXPECT_EQ(p.m_MemEntries[2].m_Size, 0u);
  // The source name has 35 characters; the first 30 are kept, which drops the final "Chars".
  EXPECT_EQ(std::string(p.m_MemEntries[2].m_Name), std::string("ThisNameIsMuchLongerThanThirtyChars").substr(0, 30));
  EXPECT_TRUE(paramtest::Reported("cut to 30 characters"));
}

TEST_F(Profile, MissingNodesLeaveFieldsAndOnlySoundFallsBack) {
  core_cProfile p;
  // Target and Caps exist but hold only Display. The missing Texture and FileSystem groups then
  // keep their constructor zeros, while the sound format still becomes "wav". With no Target at
  // all, as in the next read, those groups get 1024 and 2048 instead.
  ASSERT_EQ(Read(&p, "Profile {\n  Target {\n    Caps {\n      Display Width=100 Height=200\n    }\n  }\n}\n"), 1);
  EXPECT_EQ(p.m_Width, 100);
  EXPECT_EQ(p.m_LogicalWidth, 100);  // no Game node: the window size
  EXPECT_EQ(p.m_LogicalHeight, 200);
  EXPECT_STREQ(p.m_SoundFormat.Text(), "wav");
  EXPECT_EQ(p.m_MaxTextureSize, 0);
  EXPECT_EQ(p.m_MaxFiles, 0);
  EXPECT_EQ(p.GetLibrariesNode(), nullptr);

  // Without a "Target" node every group takes its defaults.
  core_cProfile q;
  ASSERT_EQ(Read(&q, "Profile Name=Bare\n"), 1);
  EXPECT_STREQ(q.m_Name.Text(), "Bare");
  EXPECT_EQ(q.m_Bpp, 4);
  EXPECT_EQ(q.m_LogicalWidth, 640);
  EXPECT_EQ(q.m_MaxTextureSize, 1024);
  EXPECT_EQ(q.m_MaxTextureHandles, 256);
  EXPECT_EQ(q.m_MaxFiles, 2048);
  EXPECT_EQ(q.m_MemEntryCount, 0);

  // A root with another name changes nothing.
  core_cProfile r;
  // The root name is checked before anything is stored, so neither Name=X nor the tree reaches the
  // record.
  EXPECT_EQ(Read(&r, "Profil Name=X {\n  Target\n}\n"), 0);
  EXPECT_STREQ(r.m_Name.Text(), "");
  EXPECT_EQ(r.m_Tree, nullptr);
  EXPECT_EQ(core_ProfileRead(&r, nullptr), 0);
}

// The usable height is the desktop height less 64, so 1024 leaves 960. A taller window gets that
// height, and its width is divided by the whole-number quotient of old height and room: 2000 / 960
// is 2, so 768 becomes 384. In the last case the room is 36 and 5000 / 36 is 138; 1 / 138 would be
// 0, so the width is held at 1.
TEST_F(Profile, WindowFitsTheDesktop) {
  struct Case {
    int width, height, desktop, fittedWidth, fittedHeight;
  } cases[] = {
      {768, 1200, 1024, 768, 960},   // 1200 / 960 = 1
      {768, 2000, 1024, 384, 960},   // 2000 / 960 = 2: the width shrinks too
      {768, 960, 1024, 768, 960},    // fits already
      {768, 1200, 64, 768, 1200},    // no room at all: unchanged
      {768, 1200, 0, 768, 1200},     // no desktop known
      {1, 5000, 100, 1, 36},         // the width never drops to 0
  };
  for (const Case& c : cases) {
    core_cProfile p;
    p.m_Width = c.width;
    p.m_Height = c.height;
    core_ProfileFitDesktop(&p, c.desktop);
    EXPECT_EQ(p.m_Width, c.fittedWidth) << c.height << " on " << c.desktop;
    EXPECT_EQ(p.m_Height, c.fittedHeight) << c.height << " on " << c.desktop;
  }
}

TEST_F(Profile, ReadingAsksTheWindowLayerForTheDesktop) {
  Desktop(1024);
  core_cProfile p;
  ASSERT_EQ(Read(&p, "Profile {\n  Target {\n    Caps {\n      Display Width=768 Height=2000\n    }\n  }\n}\n"), 1);
  EXPECT_EQ(p.m_Height, 960);
  EXPECT_EQ(p.m_Width, 384);
  EXPECT_EQ(p.m_LogicalHeight, 960);  // the fitted size is the default
}

TEST_F(Profile, LoadKeepsTheTreeBeyondTheFile) {
  paramwriter::Node root;
  std::string error;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(paramwriter::Parse("Profile Name=Disk {\n  Game NbCoreParams=1234\n}\n", "", &root, &error));
  ASSERT_TRUE(paramwriter::Write(root, {true, 4}, &bytes, &error));
  std::string path = paramtest::ScratchFile("_Profile.bin", bytes);
  core_cProfile p;
  ASSERT_EQ(core_ProfileLoad(&p, path.c_str()), 1);
  EXPECT_STREQ(p.m_Name.Text(), "Disk");
  EXPECT_EQ(p.GetGameNode()->GetInt("NbCoreParams", 0), 1234);
  // A null, empty or missing path returns 0 and must leave the values of the earlier successful
  // load in place.
  EXPECT_EQ(core_ProfileLoad(&p, nullptr), 0);
  EXPECT_EQ(core_ProfileLoad(&p, ""), 0);
  EXPECT_EQ(core_ProfileLoad(&p, (path + ".none").c_str()), 0);
  EXPECT_STREQ(p.m_Name.Text(), "Disk");  // a failed load changes nothing
}

// Even a tree read with shared fields is copied whole: nothing points into
// the file once it is gone.
TEST_F(Profile, KeptTreeOwnsItsFields) {
  core_cProfile p;
  // The last argument asks the file to share its fields with the loaded bytes, which are freed
  // when Read returns. The nested Deep node shows that the copy reaches below the first level.
  ASSERT_EQ(Read(&p, "Profile Name=Shared {\n  Game NbCoreParams=77 {\n    Deep k=v\n  }\n}\n", 1), 1);
  EXPECT_FALSE(p.m_Tree->GetParams().IsExternal());
  EXPECT_EQ(p.GetGameNode()->GetInt("NbCoreParams", 0), 77);
  EXPECT_STREQ(p.GetGameNode()->GetFirstChild()->GetString("k", ""), "v");
}

// Start-up always finds a bank to move the engine heap onto.
TEST_F(Profile, LoadingGivesADefaultBankWhenTheProfileHasNone) {
  core_cProfile absent;
  // The load returns 0 but still adds a bank, so a caller can carry on with the constructor
  // values.
  EXPECT_EQ(core_ProfileLoad(&absent, "/nonexistent/_Profile.bin"), 0);
  EXPECT_EQ(absent.m_Width, 640);
  ASSERT_EQ(absent.m_MemEntryCount, 1);
  EXPECT_STREQ(absent.m_MemEntries[0].m_Name, "Default");
  EXPECT_EQ(absent.m_MemEntries[0].m_Type, CORE_MEM_TYPE_NORMAL);
  EXPECT_EQ(absent.m_MemEntries[0].m_Size, CORE_PROFILE_DEFAULT_BANK_SIZE);
  EXPECT_EQ(absent.m_MemEntries[0].m_Containers, CORE_MEM_PICTURELIB | CORE_MEM_RASTERISER | CORE_MEM_VOROZU);
  // A bank that is not VRam is now present, so a second call adds nothing and returns false.
  EXPECT_FALSE(core_ProfileEnsureBank(&absent));

  // Only VRam entries: the default goes first, the VRam ones after it.
  core_cProfile vram;
  ASSERT_EQ(Read(&vram,
                 "Profile {\n  Target {\n    Caps {\n      Memory {\n"
                 "        Ram Name=V1 Type=VRam\n        Ram Name=V2 Type=VRam\n        Ram Name=V3 Type=VRam\n"
                 "      }\n    }\n  }\n}\n"),
            1);
  // The three VRam entries already fill every slot. Putting the default first moves V1 and V2 down
  // by one and pushes V3 out, so the count stays at 3.
  ASSERT_TRUE(core_ProfileEnsureBank(&vram));
  ASSERT_EQ(vram.m_MemEntryCount, 3);
  EXPECT_STREQ(vram.m_MemEntries[0].m_Name, "Default");
  EXPECT_STREQ(vram.m_MemEntries[1].m_Name, "V1");
  EXPECT_STREQ(vram.m_MemEntries[2].m_Name, "V2");
}

// The game's own profile, written during the build from data/profile.
TEST_F(Profile, TheGamesProfileReads) {
  core_cProfile p;
  ASSERT_EQ(core_ProfileLoad(&p, VIVAR_BINARY_DIR "/data/_Profile.bin"), 1);
  EXPECT_STREQ(p.m_Name.Text(), "Vivar");
  EXPECT_EQ(p.m_Landscape, 0);
  EXPECT_EQ(p.m_Width, 768);
  // Desktop is not called in this test, so the height stays at 1024 instead of being fitted.
  EXPECT_EQ(p.m_Height, 1024);
  ASSERT_EQ(p.m_MemEntryCount, 1);
  EXPECT_EQ(p.m_MemEntries[0].m_Type, CORE_MEM_TYPE_NORMAL);
  EXPECT_EQ(p.m_MemEntries[0].m_Containers, CORE_MEM_PICTURELIB | CORE_MEM_RASTERISER | CORE_MEM_VOROZU);
  // 64u << 20 is 67108864 bytes, the least the game's bank may have.
  EXPECT_GE(p.m_MemEntries[0].m_Size, 64u << 20);
  EXPECT_LE(p.m_MusicSize, p.m_SoundSize);
  EXPECT_EQ(p.GetGameNode()->GetInt("NbCoreParams", 0), 30000);
  EXPECT_TRUE(paramtest::Reports().empty());
}

// Name and folder are kept outside any profile record. A null name leaves the old one, and a long
// name is cut to 254 characters; the 254-character case checks that the limit itself still fits
// whole.
TEST_F(Profile, NameAndFolderTexts) {
  core_ProfileSetName("vivar");
  EXPECT_STREQ(core_ProfileGetName(), "vivar");
  core_ProfileSetName(nullptr);
  EXPECT_STREQ(core_ProfileGetName(), "vivar");
  core_ProfileSetName(std::string(300, 'n').c_str());
  EXPECT_EQ(std::strlen(core_ProfileGetName()), 254u);
  core_ProfileSetName(std::string(254, 'm').c_str());
  EXPECT_EQ(std::strlen(core_ProfileGetName()), 254u);
  core_ProfileSetDir("/some/folder/");
  const char* dir = core_ProfileGetDir();
  ASSERT_GT(std::strlen(dir), 0u);
  // The closing slash lets a file name be appended directly.
  EXPECT_EQ(dir[std::strlen(dir) - 1], '/');
  EXPECT_STRNE(dir, "/some/folder/");  // always the program's folder
}

}  // namespace
