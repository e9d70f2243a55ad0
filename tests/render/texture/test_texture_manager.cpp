// The texture table on the fake GL: sharing by name and reference counts,
// the refusals of vadurov_CreateTexture, release, binding within the
// per-unit tables, locks and the record's layout.
#include "render/lights/lights.h"
#include "tests/render/texture/texture_fixture.h"

namespace {
// Exercises the life of a texture record: creation or sharing by name, counted references, binding
// to units, locking and release. Each test starts a fresh table through StartTextures, then checks
// both sides of a call: the record's fields through Rec, and the GL work through the fake's log.
// The log is cleared before a step whose calls are counted from zero, so those counts belong to
// that step alone.
class TextureManager : public TextureFixture {};

TEST_F(TextureManager, SharedByBaseNameWithReferenceCounts) {
  StartTextures();
  int a = Create32("pages/one/card.tga", 64, 64, 0x00102030);
  ASSERT_GE(a, 0);
  EXPECT_EQ(std::string(Rec(a).name), "card.tga");
  EXPECT_EQ(Rec(a).references, 1);
  // Another folder, the same file name: the same record.
  int b = Create32("other/card.tga", 32, 32, 0);
  // The record found by name wins over the new arguments: the 32 x 32 size and the other colour
  // cause no second GL texture, only one more reference.
  EXPECT_EQ(b, a);
  EXPECT_EQ(Rec(a).references, 2);
  EXPECT_EQ(Count("glGenTextures"), 1u);
  EXPECT_EQ(vadurov_CapsRecord()->texturesInUse, 1u);

  // Case-sensitive look-up, with and without a reference.
  EXPECT_EQ(vadurov_FindTexture("Card.tga", 0), -1);
  EXPECT_EQ(vadurov_FindTexture("card.tga", 0), a);
  EXPECT_EQ(Rec(a).references, 2);
  // A last argument of 1 makes the look-up take a reference of its own, which its caller has to
  // release like one from a creation.
  EXPECT_EQ(vadurov_FindTexture("card.tga", 1), a);
  EXPECT_EQ(Rec(a).references, 3);

  vadurov_ReleaseTexture(a);
  vadurov_ReleaseTexture(a);
  EXPECT_EQ(Count("glDeleteTextures"), 0u);
  EXPECT_TRUE(Rec(a).desc.flags & VADUROV_TEX_IN_USE);
  // The count stood at 3 (two creations and one counted look-up), so the first two releases only
  // lower it to 1 and this third one deletes the GL name and frees the record.
  vadurov_ReleaseTexture(a);
  EXPECT_EQ(Calls("glDeleteTextures"), std::vector<std::string>{"glDeleteTextures(1,ptr)"});
  EXPECT_FALSE(Rec(a).desc.flags & VADUROV_TEX_IN_USE);
  EXPECT_EQ(vadurov_FindTexture("card.tga", 0), -1);
}

TEST_F(TextureManager, ReleasingAFreeRecordDoesNothing) {
  StartTextures();
  int a = Create32("a.tga", 32, 32, 0);
  int b = Create32("b.tga", 32, 32, 0);
  vadurov_ReleaseTexture(a);
  ASSERT_EQ(Count("glDeleteTextures"), 1u);
  // GL may give the freed name to another texture: a second release of the
  // free record must not delete it again.
  gl.clear();
  vadurov_ReleaseTexture(a);
  vadurov_ReleaseTexture(a);
  EXPECT_EQ(Count("glDeleteTextures"), 0u);
  EXPECT_EQ(Rec(a).references, 0);
  EXPECT_TRUE(Rec(b).desc.flags & VADUROV_TEX_IN_USE);
  EXPECT_EQ(Rec(b).references, 1);
  vadurov_ReleaseTexture(-1);
  vadurov_ReleaseTexture(8);
  EXPECT_EQ(Count("glDeleteTextures"), 0u);
  // The freed record is taken again by the next texture, with a count of 1.
  EXPECT_EQ(Create32("c.tga", 32, 32, 0), a);
  EXPECT_EQ(Rec(a).references, 1);
}

TEST_F(TextureManager, CreateRefusals) {
  StartTextures();
  struct Case {
    const char* what;
    int width, height, code, depth;
    const char* name;
  };
  // One character more than the longest accepted name. Such a name is refused and not cut short,
  // since two long names with the same beginning could otherwise end up sharing a record.
  std::string longName(95, 'x');
  const Case cases[] = {
      {"null name", 32, 32, 8, 1, nullptr},
      {"95-character name", 32, 32, 8, 1, longName.c_str()},
      {"zero width", 0, 32, 8, 1, "t"},
      {"zero height", 32, 0, 8, 1, "t"},
      {"DXT5 code 12", 32, 32, 12, 1, "t"},
      {"code 9", 32, 32, 9, 1, "t"},
      {"code 14", 32, 32, 14, 1, "t"},
      {"code 21", 32, 32, 21, 1, "t"},
      {"code 23", 32, 32, 23, 1, "t"},
      {"depth 2 with a flat code", 32, 32, 7, 2, "t"},
      // More pixels than the picture library's work buffer holds (picAdopt
      // checks one slice only).
      {"3D copy past the work size", 1024, 1024, 22, 8, "t"},
  };
  // Most cases reuse the name "t". If one of them were wrongly accepted, later ones could find its
  // record by name and fail too, so the first failure reported is the one to look at.
  for (const Case& c : cases) {
    EXPECT_EQ(vadurov_CreateTexture(nullptr, c.width, c.height, c.code, c.name, 0, 0, 0, 0, 0, c.depth, nullptr, 0),
              -1)
        << c.what;
  }
  // The refusals come before a GL name is generated, so a refused creation leaves nothing to
  // delete.
  EXPECT_EQ(Count("glGenTextures"), 0u);
  // 94 characters still fit.
  std::string fits(94, 'y');
  EXPECT_GE(vadurov_CreateTexture(nullptr, 32, 32, 8, fits.c_str(), 0, 0, 0, 0, 0, 1, nullptr, 0), 0);
}

TEST_F(TextureManager, NullPixelsGiveAnOpaqueWhiteTexture) {
  StartTextures();
  int n = vadurov_CreateTexture(nullptr, 32, 32, 8, "white", 0, 0, 0, 0, 0, 1, nullptr, 0);
  ASSERT_GE(n, 0);
  // The words are read back from the upload itself: 32 x 32 pixels of 4 bytes make 1024 words, and
  // alpha is checked together with the colour.
  std::vector<uint32_t> words = LastWords();
  ASSERT_EQ(words.size(), 32u * 32u);
  for (uint32_t w : words) ASSERT_EQ(w, 0xFFFFFFFFu);
}

TEST_F(TextureManager, FullTableRefusesAndFailedUploadLeavesTheRecordFree) {
  StartTextures(2);
  EXPECT_GE(Create32("a", 32, 32, 0), 0);
  EXPECT_GE(Create32("b", 32, 32, 0), 0);
  EXPECT_EQ(Create32("c", 32, 32, 0), -1);
  EXPECT_EQ(vadurov_LoadTexture("/no/such/picture.tga", 0, 0, 0, 0, 0, 0), -1);
  // The load above had no free record to use. With record 1 freed, the next one can fail only
  // because of its missing file, and record 1 must not stay marked as in use.
  vadurov_ReleaseTexture(1);
  EXPECT_EQ(vadurov_LoadTexture("/no/such/picture.tga", 0, 0, 0, 0, 0, 0), -1);
  EXPECT_FALSE(Rec(1).desc.flags & VADUROV_TEX_IN_USE);
  EXPECT_EQ(vadurov_LoadTexture(nullptr, 0, 0, 0, 0, 0, 0), -1);
}

TEST_F(TextureManager, BindRecordsTheUnitAndUnbindingStaysInTheTables) {
  StartTextures(8, 4, 0, false, false, 2);  // tables for 4 units, the driver has 2
  int a = Create32("a", 32, 32, 0);
  int b = Create32("b", 32, 32, 0);
  gl.clear();
  vadurov_BindTexture(0, a, 0);
  vadurov_BindTexture(1, b, 2);
  vadurov_BindTexture(3, a, 0);  // past the driver's units: recorded, no GL work for it
  // A reference and not a copy, so the checks after the unbinding below read the tables as they
  // are then.
  const vadurovTables& t = g_vadurov.tables;
  EXPECT_EQ(t.boundIndex[0], a);
  EXPECT_EQ(t.boundIndex[1], b);
  EXPECT_EQ(t.texGenMode[1], 2);
  EXPECT_EQ(t.boundIndex[3], a);
  // The bind to unit 3 counts here although it reached no GL unit: three binds, and a highest unit
  // of 3 + 1 = 4, against two glBindTexture calls.
  EXPECT_EQ(vadurov_CapsRecord()->bindsThisFrame, 3u);
  EXPECT_EQ(vadurov_CapsRecord()->highestUnitPlus1, 4u);
  std::vector<std::string> units = Calls("glActiveTextureARB");
  for (const std::string& u : units) EXPECT_NE(u, "glActiveTextureARB(" + std::to_string(VR_GL_TEXTURE0_ARB + 3) + ")");
  EXPECT_EQ(Calls("glBindTexture").size(), 2u);

  // Unbinding unit 1 unbinds units 2 and 3 as well, and only those.
  gl.clear();
  vadurov_BindTexture(1, -1, 0);
  EXPECT_EQ(t.boundIndex[0], a);
  for (int u = 1; u < 4; ++u) {
    EXPECT_EQ(t.boundIndex[u], -1) << u;
    EXPECT_EQ(t.boundRecord[u], -1) << u;
    EXPECT_EQ(t.texGenMode[u], 0) << u;
  }
  // Units 2 and 3 were cleared as well, but the unit left current is the one the caller named.
  EXPECT_EQ(vadurov_CurrentTextureUnit(), 1);
  EXPECT_GT(Count("glDisable"), 0u);
  // Again on the same unit: nothing.
  gl.clear();
  vadurov_BindTexture(1, -1, 0);
  EXPECT_TRUE(gl.calls.empty());
  // Units outside the tables are ignored.
  vadurov_BindTexture(4, a, 0);
  vadurov_BindTexture(-1, a, 0);
  EXPECT_TRUE(gl.calls.empty());
}

TEST_F(TextureManager, ThreeDTexturesBindToTheirTarget) {
  StartTextures();
  std::vector<uint8_t> volume(32 * 32 * 4, 7);
  int n = vadurov_CreateTexture(volume.data(), 32, 32, 22, "volume", 0, 0, 0, 0, 0, 4, nullptr, 0);
  ASSERT_GE(n, 0);
  EXPECT_EQ(Rec(n).desc.depth, 4);
  EXPECT_EQ(Rec(n).desc.format, uint32_t(VADUROV_STORED_3D_RGBA));
  EXPECT_EQ(Count("glTexImage3D"), 1u);
  gl.clear();
  vadurov_BindTexture(1, n, 0);
  EXPECT_EQ(Calls("glBindTexture"), std::vector<std::string>{"glBindTexture(" + std::to_string(VR_GL_TEXTURE_3D) + "," +
                                                             std::to_string(Rec(n).glName) + ")"});
}

TEST_F(TextureManager, LockCopiesTheDescriptionAndTouchesOnlyBitZero) {
  StartTextures();
  int n = Create32("locked.tga", 64, 32, 0x00FF0000);
  // Kept so that the flags can be compared whole: locking may add only the lock bit, and unlocking
  // must give back exactly this value.
  const uint16_t before = Rec(n).desc.flags;
  vadurov_TextureLock lock;
  ASSERT_EQ(vadurov_LockTexture(n, &lock), 1);
  EXPECT_EQ(lock.desc.width, 64);
  EXPECT_EQ(lock.desc.height, 32);
  EXPECT_EQ(lock.glName, Rec(n).glName);
  EXPECT_STREQ(vadurov_LockedTextureName(lock.nameRef), "locked.tga");
  EXPECT_EQ(Rec(n).desc.flags, before | VADUROV_TEX_LOCKED);
  vadurov_UnlockTexture(n);
  EXPECT_EQ(Rec(n).desc.flags, before);
  vadurov_TextureLock untouched;
  // The pattern makes a write by the refused lock visible: four untouched bytes of 0xAB read back
  // as 0xABABABAB.
  std::memset(&untouched, 0xAB, sizeof untouched);
  EXPECT_EQ(vadurov_LockTexture(8, &untouched), 0);
  EXPECT_EQ(untouched.glName, 0xABABABABu);
}

TEST_F(TextureManager, MakeFlagsAndSmallCalls) {
  // Each argument counts only as zero or not, and sets the bit of its position: the 5 in third
  // place gives 4, the -1 in fifth place gives 16, and the whole is 1 + 4 + 16 + 32 = 53.
  EXPECT_EQ(vadurov_MakeTextureFlags(1, 0, 5, 0, -1, 1), 1u | 4u | 16u | 32u);
  EXPECT_EQ(vadurov_TextureSizeLog2(32), 5);
  EXPECT_EQ(vadurov_TextureSizeLog2(4096), 12);
  // 0 is the answer for sizes that are refused: 48 is no power of two, and 8192 is one but lies
  // above 4096.
  EXPECT_EQ(vadurov_TextureSizeLog2(48), 0);
  EXPECT_EQ(vadurov_TextureSizeLog2(8192), 0);
  StartTextures(4, 2);
  float m[16];
  for (int i = 0; i < 16; ++i) m[i] = float(i);
  vadurov_SetTextureMatrix(1, m);
  float out[16] = {};
  vadurov_GetTextureMatrix(1, out);
  EXPECT_EQ(out[14], 14.0f);
  // m[15] was 15, yet 1 comes back, while m[14] returns as given: the last element is not taken
  // from the caller.
  EXPECT_EQ(out[15], 1.0f);
  vadurov_SetTextureMatrix(2, m);  // outside the tables: ignored
  // Unit 0 was never set, so the values expected here are those of an identity matrix.
  vadurov_GetTextureMatrix(0, out);
  EXPECT_EQ(out[1], 0.0f);
  EXPECT_EQ(out[15], 1.0f);
}
}  // namespace
