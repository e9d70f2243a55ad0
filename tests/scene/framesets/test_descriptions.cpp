// Sprite and animation descriptions: members in depth-first order with
// their defaults, image files, the member-count refusal, and the animation
// getters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/framesets/anim_desc.h"
#include "scene/framesets/sprite_desc.h"
#include "scene/resources/resource_managers.h"
#include "tests/scene/scene_files.h"

namespace {

// Builds parameter trees in memory, saves them as files and reads them back through the device as
// sprite or animation descriptions. N makes the nodes, Doll nests them into a fixed tree of six
// members with a declared count of the test's choice, and WriteFile saves the result. The device
// hands out a description object even for a file that is absent or refused, so the tests check for
// empty contents, not for null, and release each one they get.
paramwriter::Node N(const std::string& name, std::vector<std::pair<std::string, std::string>> fields,
                    std::vector<paramwriter::Node> children = {}) {
  paramwriter::Node n;
  n.name = name;
  n.fields = std::move(fields);
  n.children = std::move(children);
  return n;
}

class Descriptions : public SceneFiles {
 protected:
  // The ASSERT leaves only this helper: after a failed write the calling test still goes on to its
  // own checks.
  void WriteFile(const std::string& name, const paramwriter::Node& root) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(paramwriter::Write(root, paramwriter::Options(), &bytes, &error)) << error;
    Write(name, bytes);
  }
  // A body with a head (two children, the second with a child) and a
  // following sibling: members body, head, eye, mouth, tongue, shadow.
  paramwriter::Node Doll(const char* members) {
    // The declared count is free while the tree stays at six sprites, so "6" matches, "5" is too
    // few and "9" too many. The third "Img" has no name and the outer sprite no id, to bring out
    // the defaults.
    return N("Doll", {{"NbMembers", members}},
             {N("Img", {{"name", "body"}}), N("Img", {{"name", "face"}}), N("Img", {}),
              N("Sprite", {{"pos_x", "10"}, {"pos_y", "-4"}, {"img", "1"}, {"scale_x", "150"}, {"scale_y", "50"},
                           {"rotation", "1024"}, {"priority", "3"}, {"flip_x", "1"}},
                {N("Sprite", {{"id", "2"}},
                   {N("Sprite", {{"id", "5"}}), N("Sprite", {{"id", "6"}}, {N("Sprite", {{"id", "7"}})})})}),
              N("Sprite", {{"id", "9"}})});
  }
};

// A member's whole subtree comes before its next sibling, so id 9 is last, after 7, the deepest.
// The leading -1 is the default for the body, which has no id.
TEST_F(Descriptions, MembersDepthFirstWithDefaults) {
  WriteFile("doll.spr", Doll("6"));
  zov_cSpriteDesc* desc = Device()->GetSpriteDesc(Path("doll.spr").c_str(), nullptr);
  ASSERT_NE(desc, nullptr);
  ASSERT_EQ(desc->GetMemberCount(), 6);
  EXPECT_EQ(desc->GetImgCount(), 3);
  const zov_SpriteMember* m = desc->GetMembers();
  std::vector<int> ids;
  for (int i = 0; i < 6; ++i) ids.push_back(m[i].id);
  EXPECT_EQ(ids, (std::vector<int>{-1, 2, 5, 6, 7, 9}));
  EXPECT_FLOAT_EQ(m[0].posX, 10.0f);
  EXPECT_FLOAT_EQ(m[0].posY, -4.0f);
  EXPECT_EQ(m[0].img, 1);
  EXPECT_EQ(m[0].scaleX, 150);
  EXPECT_EQ(m[0].scaleY, 50);
  EXPECT_EQ(m[0].rotation, 1024);
  EXPECT_EQ(m[0].priority, 3);
  EXPECT_EQ(m[0].flipX, 1);
  EXPECT_EQ(m[0].flipY, 0);
  // A scale that is not in the file reads as 0, not as 100.
  EXPECT_EQ(m[1].scaleX, 0);
  EXPECT_STREQ(m[0].node->GetName(), "Sprite");
  EXPECT_STREQ(desc->GetImageFile(0).Text(), "body.tex");
  EXPECT_STREQ(desc->GetImageFile(1).Text(), "face.tex");
  // An image without a name and an index outside the list, on either side, give the same file
  // name.
  EXPECT_STREQ(desc->GetImageFile(2).Text(), "NULL.tex");
  EXPECT_STREQ(desc->GetImageFile(3).Text(), "NULL.tex");
  EXPECT_STREQ(desc->GetImageFile(-1).Text(), "NULL.tex");
  desc->Release();
}

// One member too many empties the whole description and makes one report; the five that would fit
// are not kept.
TEST_F(Descriptions, MoreMembersThanDeclaredIsRefused) {
  WriteFile("short.spr", Doll("5"));
  zov_cSpriteDesc* desc = Device()->GetSpriteDesc(Path("short.spr").c_str(), nullptr);
  EXPECT_EQ(desc->GetMemberCount(), 0);
  EXPECT_EQ(desc->GetMembers(), nullptr);
  EXPECT_EQ(Reports().size(), 1u);
  desc->Release();
  // More declared than present is fine: the records past the tree stay empty.
  WriteFile("long.spr", Doll("9"));
  desc = Device()->GetSpriteDesc(Path("long.spr").c_str(), nullptr);
  // The member count is what the tree holds, the declared count what the file says.
  EXPECT_EQ(desc->GetMemberCount(), 6);
  EXPECT_EQ(desc->GetDeclaredMemberCount(), 9);
  desc->Release();
  // A file that does not load: empty, defaults.
  desc = Device()->GetSpriteDesc(Path("none.spr").c_str(), nullptr);
  EXPECT_EQ(desc->GetMemberCount(), 0);
  EXPECT_STREQ(desc->GetImageFile(0).Text(), "NULL.tex");
  desc->Release();
}

// The file declares two animations but holds three, which separates access by number from access
// by label.
TEST_F(Descriptions, AnimationGetters) {
  WriteFile("walk.ani", N("Anims", {{"Model", "hero.spr"}, {"NbAnimatedParts", "2"}, {"NbAnimation", "2"}},
                          {N("MemberName", {{"Name", "arm"}}), N("MemberName", {}), N("Anim", {{"Label", "walk"}}),
                           N("Anim", {{"Label", "run"}}), N("Anim", {{"Label", "jump"}})}));
  zov_cAnimDesc* a = Device()->GetAnimDesc(Path("walk.ani").c_str(), nullptr);
  EXPECT_STREQ(a->GetModel(), "hero.spr");
  EXPECT_EQ(a->GetAnimatedPartCount(), 2);
  EXPECT_STREQ(a->GetMemberName(0), "arm");
  // Part 1 exists but has no name, and part 2 is past the end; both read as "NONE".
  EXPECT_STREQ(a->GetMemberName(1), "NONE");
  EXPECT_STREQ(a->GetMemberName(2), "NONE");
  // The number counts "Anim" nodes only: "run" is number 1 though it is the fourth child of the
  // root.
  ASSERT_NE(a->GetAnim(1), nullptr);
  EXPECT_STREQ(a->GetAnim(1)->GetString("Label", ""), "run");
  EXPECT_EQ(a->GetAnim(2), nullptr);  // past "NbAnimation"
  EXPECT_EQ(a->GetAnim(-1), nullptr);
  // Both ways lead to the same node, so the pointers can be compared.
  EXPECT_EQ(a->FindAnim("run"), a->GetAnim(1));
  ASSERT_NE(a->FindAnim("jump"), nullptr);  // found beyond the count
  // Labels are matched with their case.
  EXPECT_EQ(a->FindAnim("Run"), nullptr);
  a->Release();
  zov_cAnimDesc* none = Device()->GetAnimDesc(Path("none.ani").c_str(), nullptr);
  EXPECT_STREQ(none->GetModel(), "NONE");
  EXPECT_EQ(none->GetAnimatedPartCount(), 0);
  EXPECT_EQ(none->GetAnim(0), nullptr);
  none->Release();
}

}  // namespace
