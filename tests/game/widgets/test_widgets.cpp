// The widgets over small frame sets and fonts: sprites, captions (60% when
// too wide), hit boxes, icon frames 7 and 11, the picture button's default
// sprite, clicks with the valid sound up to the screen, the toggle, and the
// on-screen keyboard's keys typing through the key set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/project/class_table.h"
#include "game/project/menu_base.h"
#include "game/project/vivar_project.h"
#include "game/project/vivar_sound.h"
#include "game/rules/deal_phases.h"
#include "game/screen/deal_frame.h"
#include "game/screen/deal_items.h"
#include "game/widgets/keyboard_widgets.h"
#include "game/widgets/vivar_widgets.h"
#include "platform/input/key_set.h"
#include "platform/window/glfw.h"
#include "platform/window/glfw_null_backend.h"
#include "scene/input/input_zone.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/items/item_2d.h"
#include "scene/task/creator.h"
#include "scene/task/task_messages.h"
#include "scene/text/text_item.h"
#include "tests/game/screen/deal_screen_fixture.h"
#include "tests/scene/text/font_files.h"

namespace {
// Filled by the play hook and by Parent::OnMessage; SetUp empties both lists, so each test
// compares them whole and a sound or Id too many fails as surely as a missing one.
std::vector<int> g_Played;
std::vector<int> g_Ids;

// A screen whose parent records message 58.
class Parent : public zov_cTask {
 public:
  Parent(zov_cCreator* c, const char* n, const core_cParam* p) : zov_cTask(c, n, p) {}
  int Update() override { return 0; }
  bool Create(int restart) override { return MarkStarted(restart); }
  void Stop() override { zov_cTask::Stop(); }
  // Notes the first word of the button message, then hands the message on to the base class
  // unchanged, so the recording does not replace the normal handling.
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    if (code == VivarMsgButtonId) g_Ids.push_back(zov_IntOf(a));
    return zov_cTask::OnMessage(code, a, b, c);
  }
};
class Screen : public MenuBase {
 public:
  using MenuBase::MenuBase;
};

// Gives -1 when the item is null, is no zov_c2DItemEx or holds another kind of frame set, because
// each cast then yields null. A missing sprite so fails a frame comparison instead of stopping the
// program.
int32_t FrameOf(zov_cTask* item) {
  auto* ex = dynamic_cast<zov_c2DItemEx*>(item);
  auto* frames = ex ? dynamic_cast<zov_cFrameSetEx*>(ex->GetFrameSet()) : nullptr;
  return frames ? frames->GetFrame() : -1;
}

// Copies the four floats in the order least x, least y, greatest x, greatest y, so that one
// EXPECT_EQ compares the whole box and prints it on failure.
std::vector<float> HitOf(zov_cButton* b) {
  const float* r = b->GetInput()->GetHitRect();
  return {r[0], r[1], r[2], r[3]};
}

class Widgets : public fontfiles::FontFiles {
 protected:
  // The order matters: the backend is set before glfwInit, the class list is emptied before it is
  // filled, and the sprites and fonts are on disk before a test makes its first widget. The
  // working directory belongs to the whole process, so the old one is kept for TearDown.
  void SetUp() override {
    FontFiles::SetUp();
    glfw_SetBackend(&host_);
    ASSERT_EQ(glfwInit(), 1);
    ASSERT_EQ(glfwOpenWindow(640, 480, 8, 8, 8, 0, 0, 0, GLFW_WINDOW), 1);
    core_ClearCreatorList();
    core_RegisterCreators();
    VivarRegisterClasses();
    core_RegisterCreator(&screenCreator_);
    oldDir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    // Frame i of each set is 4 + i wide and 10 + i tall.
    for (const char* name : {"bouton_rouge", "bouton_bleu", "bouton_vert", "up", "key", "space", "large", "shift",
                             "del", "ok", "black", "bouton_tick"})
      WriteFrameSet(name, 3);
    WriteFrameSet("Interface", 12);
    // The button sprites at the game's own size, so that the captions here
    // fit their faces with the family's look (caption_fit.h).
    for (const char* name : {"bouton_rouge", "bouton_bleu", "bouton_vert"}) {
      // Three equal entries, 384 x 128 each, written over the small set of the same name from the
      // loop above. A width of 384 at scale 5 gives the main button a face of 1920 units, the
      // figure the fitted caption is measured against.
      std::vector<uint8_t> e;
      for (int i = 0; i < 3; ++i) scenefiles::Entry(&e, 0, 0, 0, 384, 128, 192, 64);
      ASSERT_TRUE(scenefiles::WriteTex(Path(std::string(name) + ".tex"), {{"NbSprites", "3"}}, {Path("glyphs.tga")}, e));
    }
    const std::string letters = " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    WriteFonts({{"firaBold", int(letters.size()), letters},
                {"fira", int(letters.size()), letters},
                {"firaBlack", int(letters.size()), letters}});
    g_Played.clear();
    g_Ids.clear();
    g_VivarSound = {};
    // The lambda captures nothing and keeps only the slot, which is why the list it fills stands
    // at namespace scope.
    g_VivarSound.play = [](int slot, int, int, int, int) {
      g_Played.push_back(slot);
      return 0;
    };
    vrKeyClear();
    // The parent is built straight from its creator, which is never registered; the screen is made
    // by its type name, so its creator had to be registered first.
    parent_ = new Parent(&parentCreator_, "parent", nullptr);
    parent_->Create(0);
    screen_ = static_cast<MenuBase*>(parent_->CreateChild("screen", "Screen", 1, nullptr, 1, 0));
    ASSERT_NE(nullptr, screen_);
  }
  // Undoes SetUp from the top down: the task tree goes while its classes and the window still
  // exist. The class list must be emptied here, since it was given the address of screenCreator_,
  // a member that dies with the fixture.
  void TearDown() override {
    parent_->Destroy();
    delete parent_;
    std::filesystem::current_path(oldDir_);
    core_ClearCreatorList();
    g_VivarSound = {};
    vrKeyClear();
    glfwTerminate();
    glfw_SetBackend(nullptr);
    FontFiles::TearDown();
  }
  // Makes a widget under the screen from a "Key=value Key=value" string. The result is null when
  // the class made is not a T, so callers check it before use. The tests do not delete it: it is a
  // child of the screen.
  template <class T>
  T* Make(const char* type, const char* params) {
    core_cParam p(params);
    T* item = dynamic_cast<T*>(screen_->CreateChild("w", type, 1, &p, 1, 0));
    p.Release();
    return item;
  }
  zov_cCreatorOf<Parent> parentCreator_{"Parent"};
  zov_cCreatorOf<Screen> screenCreator_{"Screen"};
  Parent* parent_ = nullptr;
  MenuBase* screen_ = nullptr;
  glfw_NullBackend host_;
  std::filesystem::path oldDir_;
};

TEST_F(Widgets, CaptionedButtonsBySpriteFontAndWidth) {
  struct Case {
    const char* type;
    const char* params;
    const char* sprite;
    float spriteScale[2];
    float captionScale[2];
    float captionY;
    std::vector<float> hit;
  } cases[] = {
      {"VivarMainButton", "Text=OK", "bouton_rouge", {5, 3}, {4, 4}, -190.0f, {-920, -200, 920, 200}},
      // Wider than Width + 96: 60% of the size, half as far down.
      {"VivarMainButton", "Text=ABCDEFGHIJKLMNOP Width=0", "bouton_rouge", {5, 3}, {2.4f, 2.4f}, -95.0f,
       {-920, -200, 920, 200}},
      {"VivarMainButtonBleu", "Text=ABCDEFGHIJKLMNOP Width=0", "bouton_bleu", {5, 3}, {2.8f, 2.4f}, -95.0f,
       {-920, -200, 920, 200}},
      {"VivarLobbyButton", "Text=ABCDEFGHIJKLMNOP Width=0", "bouton_bleu", {7, 5}, {1.8f, 1.8f}, -100.0f,
       {-920, -200, 920, 200}},
      // Limited by the sprite frame's width (frame 1: 384 wide; the text 569).
      {"VivarGameButton", "Text=ABCDEFGHIJKLMNOPQRSTUVWXY Width=4000", "bouton_rouge", {3.8f, 1.7f}, {1.4f, 1.4f}, -40.0f,
       {-736, -110, 736, 110}},
      // At 1.8, so that descenders stay on the pill.
      {"VivarPushButton", "Text=A", "bouton_vert", {2.2f, 1.2f}, {1.8f, 1.8f}, -80.0f, {-460, -100, 460, 100}},
  };
  // Each row is checked in its resting state, where the sprite shows frame 1. No row may count as
  // fitted: the 60% look alone has to be enough for the long captions. For the main button that
  // look is 4 x 0.6 = 2.4, at -190 / 2 = -95.
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.type) + " " + k.params);
    auto* b = Make<VivarCaptionButton>(k.type, k.params);
    ASSERT_NE(nullptr, b);
    zov_c2DItem* part = b->GetPart()->GetRenderNode();
    EXPECT_EQ(1, FrameOf(b->GetPart()));
    EXPECT_FLOAT_EQ(k.spriteScale[0], part->GetScaleX());
    EXPECT_FLOAT_EQ(k.spriteScale[1], part->GetScaleY());
    zov_c2DItem* caption = b->GetCaption()->GetRenderNode();
    EXPECT_FLOAT_EQ(k.captionScale[0], caption->GetScaleX());
    EXPECT_FLOAT_EQ(k.captionScale[1], caption->GetScaleY());
    EXPECT_NEAR(k.captionY, caption->GetPosY(), 0.5f);
    EXPECT_EQ(k.hit, HitOf(b));
    EXPECT_TRUE(caption->IsVisible());
    EXPECT_FALSE(b->IsFitted());
  }
  // Wider than the face even at 60% (1,287 units, one word): smaller, on the
  // face, its middle where the narrow look puts it (font height 72).
  auto* b = Make<VivarCaptionButton>("VivarMainButton", "Text=abcdefghijklmnopqrstuvwxyz Width=0");
  ASSERT_NE(nullptr, b);
  EXPECT_TRUE(b->IsNarrow());
  EXPECT_TRUE(b->IsFitted());
  zov_c2DItem* caption = b->GetCaption()->GetRenderNode();
  auto* text = dynamic_cast<zov_c2DText*>(b->GetCaption());
  ASSERT_NE(nullptr, text);
  EXPECT_EQ(1287, text->GetTextWidth());
  // The text may take 86% of the face: 384 x 5 x 0.86 = 1651.2 units, so the scale comes to about
  // 1651.2 / 1287 = 1.28, well under 2.4.
  EXPECT_NEAR(1287 * caption->GetScaleX(), 384 * 5 * 0.86f, 1.0f);
  EXPECT_LT(caption->GetScaleX(), 2.4f);
  // Half the font height is 36, so the middle of the narrow look lies at -95 + 2.4 x 36 = -8.6. At
  // a scale of about 1.28 the caption has to start near -54.8 to keep that middle.
  EXPECT_NEAR(caption->GetPosY() + caption->GetScaleY() * 36, -95 + 2.4f * 36, 0.5f);
  // A new caption that fits is shown with the family's look again.
  b->SetText("OK");
  EXPECT_FALSE(b->IsFitted());
  EXPECT_FLOAT_EQ(4.0f, caption->GetScaleX());
  EXPECT_NEAR(-190.0f, caption->GetPosY(), 0.5f);
}

// Without a Text parameter there is no caption: the button itself shows frame 7 and its part frame
// 11. The hit box follows the button's own frame, with halves cut to whole units: 11 / 2 gives 5
// and 17 / 2 gives 8.
TEST_F(Widgets, IconButtonShowsInterfaceFrames7And11AndReactsToItsFrame) {
  auto* b = Make<VivarMainButton>("VivarMainButton", "");
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(nullptr, b->GetCaption());
  EXPECT_EQ(7, FrameOf(b));
  EXPECT_EQ(11, FrameOf(b->GetPart()));
  EXPECT_FLOAT_EQ(-14.0f, b->GetPart()->GetRenderNode()->GetPosX());
  // Frame 7 is 11 x 17.
  EXPECT_EQ((std::vector<float>{-5, -8, 5, 8}), HitOf(b));
}

TEST_F(Widgets, PictureButtonsTheirSpriteAndHitBox) {
  auto* b = Make<VivarButton>("VivarButton", "Frame=2");
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(2, FrameOf(b->GetPart())) << "sprite \"up\" by default";
  EXPECT_EQ((std::vector<float>{-3, -6, 3, 6}), HitOf(b)) << "half of frame 2 (6 x 12)";
  // The card is drawn at twice its size, so frame 1 (5 x 11) gives a box of 10 x 22, or 5 and 11
  // each way. Halving to whole units before doubling would give 4 and 10 instead.
  auto* card = Make<VivarCarte>("VivarCarte", "Spr=up Frame=1 Task=MenuGame");
  ASSERT_NE(nullptr, card);
  EXPECT_EQ((std::vector<float>{-5, -11, 5, 11}), HitOf(card));
  EXPECT_FLOAT_EQ(2.0f, card->GetPart()->GetRenderNode()->GetScaleX());
  EXPECT_STREQ("MenuGame", card->GetButType().Text());
  // This box stays at 64 each way, although the frames written for the sprite are only a few units
  // wide. Ticked shows frame 0 and unticked frame 1, each read after an Update that follows the
  // change.
  auto* tick = Make<VivarTickButton>("VivarTickButton", "");
  ASSERT_NE(nullptr, tick);
  EXPECT_EQ((std::vector<float>{-64, -64, 64, 64}), HitOf(tick));
  tick->SetTicked(1);
  tick->Update();
  EXPECT_EQ(0, FrameOf(tick));
  tick->OnClick();
  tick->Update();
  EXPECT_EQ(1, FrameOf(tick));
}

// A bid clicked in one deal shows its pressed frame; hidden once the bidding
// is over, it goes back to its normal frame, so that the next deal's bidding
// does not offer it as pressed. The deal's items as the game screen makes
// them, its buttons game buttons over their frame set.
TEST_F(Widgets, AGameButtonHiddenByTheDealGoesBackToItsNormalFrame) {
  VivarDealScreen s;
  HookLog log;
  SoloGame(s, log);
  VivarDealItems items;
  // Every slot of the deal's items gets a real node, since the whole set is handed over on each
  // frame and not just the button under test.
  auto node = [&] { return screen_->CreateChild("i", "2DNode", 1, nullptr, 1, 0); };
  for (auto& i : items.handItems) i = node();
  for (auto& i : items.chienItems) i = node();
  for (auto& i : items.trickItems) i = node();
  for (auto& i : items.playerInfos) i = node();
  for (auto& i : items.playerScores) i = node();
  for (auto& i : items.seatMarkers) i = node();
  items.star = node();
  items.startIcon = node();
  for (auto& b : items.buttons) {
    b = Make<VivarGameButton>("VivarGameButton", "Text=A");
    ASSERT_NE(nullptr, b);
  }
  auto* petite = static_cast<VivarGameButton*>(items.buttons[VivarButtonPetite]);
  VivarDealTexts texts;
  VivarShownTexts shown;
  // One frame of the deal: the first call works out what is shown, the second carries it over to
  // the items. The record of shown texts lives outside the lambda, so it lasts from one frame to
  // the next.
  auto frame = [&] {
    VivarDealFrame(s, 10.0, false);
    VivarApplyDealItems(s, texts, items, shown);
  };
  g_VivarGame.phase = VivarPhaseBidding;
  g_VivarGame.currentPlayer = g_LocalSeat;
  frame();
  ASSERT_NE(0, s.shown[VivarButtonPetite]) << "the bidding offers Petite";
  petite->SetChildValue(0);  // the click's pressed frame
  // Without this check the test could pass for nothing: a button that never left frame 1 would
  // also show frame 1 at the end.
  ASSERT_EQ(0, FrameOf(petite->GetPart()));
  g_VivarGame.phase = VivarPhasePlay;
  frame();
  ASSERT_EQ(0, s.shown[VivarButtonPetite]);
  EXPECT_EQ(1, FrameOf(petite->GetPart())) << "hidden, the bid keeps its pressed frame";
}

TEST_F(Widgets, ClickPlaysValidAndReachesTheScreenAsItsId) {
  auto* b = Make<VivarMainButton>("VivarMainButton", "Text=OK Id=7");
  ASSERT_NE(nullptr, b);
  // The click goes in as a message, so the whole path is covered: the button plays its sound, and
  // the screen passes the Id up to the parent, which records it.
  b->SendMessage(ZOV_MSG_BUTTON, 0, 0, 0, 0);
  EXPECT_EQ((std::vector<int>{VivarSfxValid}), g_Played);
  EXPECT_EQ((std::vector<int>{7}), g_Ids) << "no target: message 58 with the Id";
  EXPECT_EQ(0, FrameOf(b->GetPart())) << "the sprite shows frame 0 once clicked";

  // OnClick is called directly here. It changes the state from 0 to 1, and the frame is read after
  // the next Update.
  auto* push = Make<VivarPushButton>("VivarPushButton", "Text=A");
  push->Update();
  EXPECT_EQ(1, FrameOf(push->GetPart()));
  push->OnClick();
  EXPECT_EQ(1, push->GetState());
  push->Update();
  EXPECT_EQ(0, FrameOf(push->GetPart()));
}

TEST_F(Widgets, KeyboardMakesItsKeysAndTypes) {
  auto* kb = Make<VivarGameKeyboard>("VivarGameKeyboard", "");
  ASSERT_NE(nullptr, kb);
  for (int i = 0; i < VivarKeyboardKeyCount; ++i) {
    VivarKeyboardKey* key = kb->GetKeyItem(i);
    ASSERT_NE(nullptr, key) << i;
    // A key stands at twice the x of its entry in the keyboard table.
    EXPECT_FLOAT_EQ(2.0f * kVivarKeyboard[i].x, key->GetRenderNode()->GetPosX()) << i;
  }
  EXPECT_EQ((std::vector<float>{-128, -80, 128, 80}), HitOf(kb->GetKeyItem(0)));
  EXPECT_EQ((std::vector<float>{-704, -80, 704, 80}), HitOf(kb->GetKeyItem(27)));
  EXPECT_EQ((std::vector<float>{-160, -80, 160, 80}), HitOf(kb->GetKeyItem(31)));
  EXPECT_EQ(1, kb->GetKeyItem(29)->GetKey().isShiftKey);

  // Shift is clicked first and is still down when the letter is typed, so the key set holds both
  // 292 and 48. The letter key gives 48 and not 65, the ASCII code of 'A'.
  kb->GetKeyItem(29)->OnClick();  // shift
  kb->GetKeyItem(10)->OnClick();  // A
  EXPECT_TRUE(vrKeyDown(292));
  EXPECT_TRUE(vrKeyDown(48));
  EXPECT_FALSE(vrKeyDown(65));
  EXPECT_EQ((std::vector<int>{VivarSfxTouch, VivarSfxTouch}), g_Played);
  zov_cTask* sprite = kb->GetKeyItem(10)->FindByName("PartButton");
  // The frames run the other way round from the caption buttons: here 1 is pressed and 0 is at
  // rest. The first Update after the click shows the pressed frame; six more are enough for the
  // guard to run out.
  kb->GetKeyItem(10)->Update();
  EXPECT_EQ(1, FrameOf(sprite)) << "pressed frame while the repeat guard runs";
  for (int i = 0; i < 6; ++i) kb->GetKeyItem(10)->Update();
  EXPECT_EQ(0, FrameOf(sprite));
}
}  // namespace
