// The deal laid out on real 2D items: the strip, the trick around the local
// seat, the discard grid, the buttons at their places, and texts handed over
// only when they change.
#include <gtest/gtest.h>

#include "game/rules/deal_phases.h"
#include "game/layout/table_layout.h"
#include "game/project/item_access.h"
#include "game/screen/deal_frame.h"
#include "game/screen/deal_items.h"
#include <cstring>
#include <functional>
#include <vector>

#include "scene/input/button.h"
#include "scene/input/input_zone.h"
#include "scene/items/item_2d.h"
#include "scene/task/creator.h"
#include "scene/task/factory.h"
#include "scene/task/task_messages.h"
#include "scene/text/text_item.h"
#include "tests/game/screen/deal_screen_fixture.h"
#include "tests/scene/task/task_fixture.h"

namespace {

class DealItems : public scenetest::TaskWorld {
 protected:
  void SetUp() override {
    TaskWorld::SetUp();
    core_RegisterCreators();
    scene_ = new zov_c2DScene();
    core_SetCurrentScene(scene_);
    root_ = new scenetest::RecTask(&recCreator_, "root", nullptr);
    auto make = [&](const char* type) { return root_->CreateChild("i", type, 1, nullptr, 1, 0); };
    for (auto& i : items.handItems) i = make("2DItemEx");
    for (auto& i : items.chienItems) i = make("2DItemEx");
    for (auto& i : items.trickItems) i = make("2DItemEx");
    for (auto& i : items.playerInfos) i = make("2DNode");
    for (auto& i : items.playerScores) i = make("2DNode");
    for (auto& i : items.seatMarkers) i = make("2DNode");
    for (auto& i : items.buttons) i = make("2DNode");
    items.star = make("2DNode");
    items.startIcon = make("2DNode");
    SoloGame(s, log);
  }
  void TearDown() override {
    vivar_SetDealSeedSource(g_VivarRules, nullptr);
    DeleteTree(root_);
    core_SetCurrentScene(nullptr);
    delete scene_;
    TaskWorld::TearDown();
  }
  static float X(zov_cTask* t) { return t->GetRenderNode()->GetPosX(); }
  static float Y(zov_cTask* t) { return t->GetRenderNode()->GetPosY(); }
  static float S(zov_cTask* t) { return t->GetRenderNode()->GetScaleX(); }
  static bool Visible(zov_cTask* t) { return gui_IsItemNodeActive(t) != 0; }

  void Apply() {
    VivarBuildDealTexts(s, nullptr, nullptr, texts);
    VivarApplyDealItems(s, texts, items, shown);
  }

  zov_c2DScene* scene_ = nullptr;
  zov_cTask* root_ = nullptr;
  VivarDealItems items;
  VivarDealTexts texts;
  VivarShownTexts shown;
  VivarDealScreen s;
  HookLog log;
};

TEST_F(DealItems, PlayLaysTheStripTheTrickAndTheButtons) {
  g_VivarGame.phase = VivarPhasePlay;
  g_VivarGame.leader = 3;
  g_VivarGame.currentPlayer = 0;
  g_VivarGame.taker = 1;
  g_VivarGame.contract = 2;
  for (int i = 12; i < 18; ++i) g_VivarGame.hands[0][i] = 0;
  g_VivarGame.trick[3] = 20;
  s.table.evalDone = 1;
  VivarDealFrame(s, 10.0, false);
  Apply();
  EXPECT_TRUE(Visible(items.handItems[0]));
  EXPECT_FLOAT_EQ(X(items.handItems[0]), 2.0f * s.strip.stripStart);
  EXPECT_FLOAT_EQ(Y(items.handItems[0]), 3296.0f);
  EXPECT_FLOAT_EQ(X(items.handItems[1]) - X(items.handItems[0]), static_cast<float>(s.strip.stripSpacing));
  EXPECT_TRUE(Visible(items.handItems[11]));
  EXPECT_FALSE(Visible(items.handItems[12]));
  // Seat 3 sits left of seat 0.
  EXPECT_TRUE(Visible(items.trickItems[3]));
  EXPECT_FLOAT_EQ(X(items.trickItems[3]), 768.0f);
  EXPECT_FLOAT_EQ(Y(items.trickItems[3]), 1400.0f);
  EXPECT_FLOAT_EQ(S(items.trickItems[3]), 2.0f);
  EXPECT_FLOAT_EQ(Y(items.playerInfos[3]), 1400.0f + 520.0f);
  EXPECT_FLOAT_EQ(X(items.trickItems[0]), 0.0f);  // an empty place leaves its item as it was
  EXPECT_FALSE(Visible(items.chienItems[0]));
  EXPECT_TRUE(Visible(items.buttons[VivarButtonHome]));
  EXPECT_FLOAT_EQ(X(items.buttons[VivarButtonHome]), 160.0f);
  EXPECT_TRUE(Visible(items.buttons[VivarButtonTrick2]));
  EXPECT_FLOAT_EQ(Y(items.buttons[VivarButtonTrick2]), 1180.0f);
  EXPECT_FALSE(Visible(items.buttons[VivarButtonOk]));
  EXPECT_FALSE(Visible(items.buttons[VivarButtonPass]));
  // The star marks the taker (seat 1, right of seat 0).
  EXPECT_FLOAT_EQ(X(items.star), 2304.0f + 340.0f);
}

TEST_F(DealItems, LandscapeAroundSeatTwo) {
  VivarDealScreenInit(s, 1);
  g_LocalSeat = 2;
  g_VivarGame.phase = VivarPhaseTrickSeen;
  g_VivarGame.leader = 3;
  g_VivarGame.currentPlayer = 3;
  SetTrick({5, 6, 7, 8});
  s.pulseScale = 1.1f;
  Apply();
  EXPECT_FLOAT_EQ(X(items.trickItems[3]), 2048.0f);  // right of the local seat
  EXPECT_FLOAT_EQ(Y(items.trickItems[3]), 1500.0f);
  EXPECT_FLOAT_EQ(S(items.trickItems[3]), 1.4f * 1.1f);  // the leader's card breathes
  EXPECT_FLOAT_EQ(S(items.trickItems[0]), 1.4f);
  EXPECT_FLOAT_EQ(Y(items.trickItems[0]), 920.0f);  // across the table
  EXPECT_FLOAT_EQ(Y(items.playerInfos[1]), 1500.0f + 360.0f);
  EXPECT_NEAR(Y(items.handItems[0]), 2172.0f * 4096.0f / 3072.0f, 0.01f);
}

TEST_F(DealItems, DiscardGridAndBidding) {
  g_VivarGame.phase = VivarPhaseDiscard;
  g_VivarGame.taker = 0;
  g_VivarGame.currentPlayer = 0;
  for (int i = 0; i < 24; ++i) s.table.discardList[i] = static_cast<uint8_t>(i + 1);
  cardSelection[13] = 1;
  VivarDealFrame(s, 10.0, false);
  Apply();
  EXPECT_FLOAT_EQ(X(items.handItems[12]), 400.0f);
  EXPECT_FLOAT_EQ(Y(items.handItems[12]), 2000.0f);
  EXPECT_FLOAT_EQ(Y(items.handItems[13]), 2000.0f - 80.0f);
  EXPECT_TRUE(Visible(items.handItems[23]));
  EXPECT_FLOAT_EQ(Y(items.buttons[VivarButtonOk]), 3348.0f);  // under the grid
  EXPECT_TRUE(Visible(items.buttons[VivarButtonChelem]));
  EXPECT_FLOAT_EQ(Y(items.buttons[VivarButtonChelem]), 2878.0f);
  // Bidding on the local turn: bids offered at their places, chien face
  // down under the bids.
  std::memset(cardSelection, 0, sizeof cardSelection);
  g_VivarGame.phase = VivarPhaseBidding;
  g_VivarGame.dealer = 0;
  g_VivarGame.leader = 0;
  g_VivarGame.contract = 0;
  VivarDealFrame(s, 11.0, false);
  Apply();
  EXPECT_TRUE(Visible(items.buttons[VivarButtonGardeContre]));
  EXPECT_FLOAT_EQ(Y(items.buttons[VivarButtonGardeContre]), 1980.0f);
  EXPECT_TRUE(Visible(items.chienItems[5]));
  EXPECT_FLOAT_EQ(Y(items.chienItems[5]), 1312.0f);
  EXPECT_FALSE(Visible(items.chienItems[6]));
  EXPECT_FLOAT_EQ(Y(items.startIcon), 1700.0f + 460.0f);
  EXPECT_TRUE(Visible(items.seatMarkers[2]));
}

TEST_F(DealItems, TextsGoToTheirItemsOnlyWhenTheyChange) {
  g_VivarGame.phase = VivarPhasePlay;
  g_VivarGame.currentPlayer = 1;
  Apply();
  int first = shown.changes;
  EXPECT_GT(first, 0);
  for (int i = 0; i < 10; ++i) Apply();
  EXPECT_EQ(shown.changes, first);
  g_VivarGame.currentPlayer = 0;
  Apply();
  // The bottom line and the bids' list that ends at the seat on turn.
  EXPECT_STREQ(shown.partText2, "TR030");
  EXPECT_GT(shown.changes, first);
  EXPECT_LE(shown.changes, first + 2);
}

// Holds text items and notes, for each text laid out, whether its item was
// shown at that moment (a text item's letters take the node's visibility
// when the text is laid out, and keep it).
class TextWatch : public zov_cTask {
 public:
  using zov_cTask::zov_cTask;
  int Update() override { return 1; }
  bool Create(int restart) override { return MarkStarted(restart); }
  void Stop() override { zov_cTask::Stop(); }
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    if (code == ZOV_MSG_TEXT_LAID_OUT) {
      ++laidOut;
      if (!gui_IsItemNodeActive(zov_ObjectOf<zov_cTask>(a))) ++laidOutHidden;
      return 1;
    }
    return zov_cTask::OnMessage(code, a, b, c);
  }
  int laidOut = 0, laidOutHidden = 0;
};
zov_cCreatorOf<TextWatch> g_TextWatchCreator("TestTextWatch");

// The result's score lines go to their item once it shows (they are built
// while it is still hidden after the play); a line that changed while
// hidden goes when it shows again; a blink that only hides and shows an
// unchanged line lays nothing out again.
TEST_F(DealItems, TextsAreLaidOutWhileTheirItemsShow) {
  core_RegisterCreator(&g_TextWatchCreator);
  auto* watch = static_cast<TextWatch*>(root_->CreateChild("w", "TestTextWatch", 1, nullptr, 1, 0));
  ASSERT_NE(watch, nullptr);
  auto text = [&] { return watch->CreateChild("t", "2DText", 1, nullptr, 1, 0); };
  items.partText = text();
  items.partText2 = text();
  items.resultText = text();
  ASSERT_NE(dynamic_cast<zov_c2DText*>(items.resultText), nullptr);
  watch->laidOut = 0;
  g_VivarGame.phase = VivarPhasePlay;
  g_VivarGame.currentPlayer = 0;
  s.table.evalDone = 1;
  VivarDealFrame(s, 10.0, false);
  s.blinkOn = 1;
  Apply();
  EXPECT_FALSE(Visible(items.resultText));
  EXPECT_TRUE(Visible(items.partText2));
  int laid = watch->laidOut;
  s.blinkOn = 0;
  Apply();
  EXPECT_FALSE(Visible(items.partText2));
  s.blinkOn = 1;
  Apply();
  EXPECT_EQ(watch->laidOut, laid);
  // Hidden by the blink, the line changes to the save notice, then shows.
  s.blinkOn = 0;
  Apply();
  s.saveNoticeFrames = 10;
  s.blinkOn = 1;
  Apply();
  EXPECT_STREQ(static_cast<zov_c2DText*>(items.partText2)->GetText().Text(), texts.partText2);
  EXPECT_TRUE(Visible(items.star));
  EXPECT_TRUE(Visible(items.startIcon));
  // The result.
  g_VivarGame.phase = VivarPhaseResult;
  g_VivarGame.taker = 1;
  g_VivarGame.contract = 2;
  Apply();
  ASSERT_TRUE(Visible(items.resultText));
  ASSERT_NE(texts.resultText[0], 0);
  EXPECT_STREQ(static_cast<zov_c2DText*>(items.resultText)->GetText().Text(), texts.resultText);
  EXPECT_GT(watch->laidOut, laid);
  EXPECT_EQ(watch->laidOutHidden, 0);
  // The trick's markers, shown in the play, leave with the trick.
  EXPECT_FALSE(Visible(items.star));
  EXPECT_FALSE(Visible(items.startIcon));
}

// A card button's release puts its own normal scale back; the layout keeps
// every hand and grid card at the hand's scale.
TEST_F(DealItems, ClickedCardsKeepTheHandScale) {
  g_VivarGame.phase = VivarPhasePlay;
  g_VivarGame.currentPlayer = 0;
  s.table.evalDone = 1;
  VivarDealFrame(s, 10.0, false);
  gui_SetItemScale(items.handItems[3], 1.0f, 1.0f);
  Apply();
  for (int k : {0, 3, 17}) EXPECT_FLOAT_EQ(S(items.handItems[k]), 2.0f) << k;
  g_VivarGame.phase = VivarPhaseDiscard;
  g_VivarGame.taker = 0;
  for (int i = 0; i < 24; ++i) s.table.discardList[i] = static_cast<uint8_t>(i + 1);
  gui_SetItemScale(items.handItems[20], 1.0f, 1.0f);
  VivarDealFrame(s, 11.0, false);
  Apply();
  EXPECT_FLOAT_EQ(S(items.handItems[20]), 2.0f);
}

TEST_F(DealItems, ClicksOnItemsReachTheHandler) {
  g_VivarGame.phase = VivarPhaseDiscard;
  g_VivarGame.taker = 0;
  g_VivarGame.currentPlayer = 0;
  for (int i = 0; i < 24; ++i) s.table.discardList[i] = static_cast<uint8_t>(i + 1);
  VivarShownTexts shownTexts;
  EXPECT_EQ(VivarDealUpdate(s, items, shownTexts, texts, 10.0, false, nullptr, nullptr), 0);
  EXPECT_EQ(VivarDealClick(s, items, items.handItems[4]), 1);
  EXPECT_EQ(cardSelection[4], 1);
  EXPECT_EQ(VivarDealClick(s, items, items.star), 0);
  EXPECT_EQ(VivarDealClick(s, items, nullptr), 0);
  EXPECT_EQ(VivarDealClick(s, items, items.buttons[VivarButtonHome]), 1);
  EXPECT_EQ(s.leaveRequested, 1);
  EXPECT_EQ(VivarDealUpdate(s, items, shownTexts, texts, 10.1, false, nullptr, nullptr), 1);  // the leave path
  ASSERT_EQ(log.switches.size(), 1u);
}


// The root of card buttons: each click it receives goes to the deal's
// handler, as the game screen's do.
class ClickRoot : public scenetest::RecTask {
 public:
  using RecTask::RecTask;
  int OnButton(zov_cTask* button) override {
    if (onClick) onClick(button);
    return 1;
  }
  std::function<void(zov_cTask*)> onClick;
};

// Cards overlap on the strip and in the grid's rows, and one release reaches
// every card whose zone holds the pointer. The card drawn in front (the
// later place) takes the click and the others' clicks of that release are
// ignored: one click, one card.
TEST_F(DealItems, OneClickReachesOnlyTheCardDrawnInFront) {
  ClickRoot root(&recCreator_, "cards", nullptr);
  root.logMessages = false;
  VivarDealItems cards = items;
  for (auto& card : cards.handItems) {
    card = root.CreateChild("card", "Button", 1, nullptr, 0, 0);
    // The card buttons' zone: the sideways frame's width and height.
    static_cast<zov_cButton*>(card)->GetInput()->SetHitBox(-268, -148, 268, 148);
  }
  root.onClick = [&](zov_cTask* b) { VivarDealClick(s, cards, b); };
  auto click = [&](float x, float y) {
    root.SendMessage(ZOV_MSG_POINTER_PRESSED, zov_WordOfInt(static_cast<int>(x)), zov_WordOfInt(static_cast<int>(y)), 0, 1);
    root.SendMessage(ZOV_MSG_POINTER_HELD, zov_WordOfInt(static_cast<int>(x)), zov_WordOfInt(static_cast<int>(y)), 0, 1);
    root.SendMessage(ZOV_MSG_POINTER_RELEASED, zov_WordOfInt(static_cast<int>(x)), zov_WordOfInt(static_cast<int>(y)), 0, 1);
    VivarDealFrame(s, 10.0, false);  // the update clears the click's flag
    VivarApplyDealItems(s, texts, cards, shown);
  };
  auto selected = [] {
    std::vector<int> on;
    for (int i = 0; i < 24; ++i)
      if (cardSelection[i]) on.push_back(i);
    return on;
  };
  // The play: aimed at the visible part of a card (left of the next one),
  // the first click raises it alone, the second plays it.
  g_VivarGame.phase = VivarPhasePlay;
  g_VivarGame.leader = g_VivarGame.currentPlayer = 0;
  s.table.evalDone = 1;
  VivarDealFrame(s, 10.0, false);
  VivarApplyDealItems(s, texts, cards, shown);
  const float half = 296.0f, step = static_cast<float>(s.strip.stripSpacing);
  for (int place : {0, 7, 16}) {
    SCOPED_TRACE(place);
    std::memset(cardSelection, 0, sizeof cardSelection);
    const float x = X(cards.handItems[place]) - half + step / 2.0f, y = Y(cards.handItems[place]);
    click(x, y);
    EXPECT_EQ(selected(), std::vector<int>{place});
    EXPECT_EQ(g_VivarGame.phase, static_cast<uint32_t>(VivarPhasePlay));
  }
  const uint8_t card = g_VivarGame.hands[0][16];
  click(X(cards.handItems[16]) - half + step / 2.0f, Y(cards.handItems[16]));  // raised: still under the pointer
  EXPECT_EQ(g_VivarGame.trick[0], card);
  EXPECT_EQ(g_VivarGame.hands[0][17], 0);
  EXPECT_TRUE(selected().empty());

  // The discard: one click selects or unselects exactly one card.
  g_VivarGame.phase = VivarPhaseDiscard;
  g_VivarGame.taker = g_VivarGame.currentPlayer = 0;
  for (int i = 0; i < 24; ++i) s.table.discardList[i] = static_cast<uint8_t>(i + 1);  // low cards: all may go
  s.table.selectionCount = 0;
  std::memset(cardSelection, 0, sizeof cardSelection);
  VivarDealFrame(s, 10.0, false);
  VivarApplyDealItems(s, texts, cards, shown);
  const float gridStep = 200.0f;
  for (int place : {5, 11, 12}) {
    SCOPED_TRACE(place);
    const float x = X(cards.handItems[place]) - half + gridStep / 2.0f, y = Y(cards.handItems[place]);
    click(x, y);
    EXPECT_EQ(selected(), std::vector<int>{place});
    EXPECT_EQ(s.table.selectionCount, 1);
    click(x, y - 80.0f);  // raised once chosen
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(s.table.selectionCount, 0);
  }
  // Whichever card's click of the release comes first, the card drawn in
  // front under the pointer takes it.
  const float x5 = X(cards.handItems[5]) - half + gridStep / 2.0f, y5 = Y(cards.handItems[5]);
  root.SendMessage(ZOV_MSG_POINTER_HELD, zov_WordOfInt(static_cast<int>(x5)), zov_WordOfInt(static_cast<int>(y5)), 0, 1);
  VivarDealClick(s, cards, cards.handItems[3]);
  VivarDealClick(s, cards, cards.handItems[5]);
  EXPECT_EQ(selected(), std::vector<int>{5});
  root.Destroy();
}
}  // namespace

namespace {
// A trick button shows that past trick in the trick's places for 200
// layouts of the table, then the live trick again.
TEST_F(DealItems, APastTrickShowsFor200Layouts) {
  g_VivarGame.phase = VivarPhaseTrickSeen;
  g_VivarGame.leader = 0;
  g_VivarGame.currentPlayer = 0;
  SetTrick({5, 6, 7, 8});
  for (int seat = 0; seat < 4; ++seat) s.table.pastTricks[4 + seat] = static_cast<uint8_t>(20 + seat);
  s.pastTrickShown = 1;
  s.pastTrickIndex = 1;  // the middle group
  s.pastTrickTimer = 200;
  for (int call = 0; call < 200; ++call) {
    Apply();
    ASSERT_EQ(s.pastTrickShown, 1) << call;  // four cards on the table: still one count a layout
  }
  Apply();
  EXPECT_EQ(s.pastTrickShown, 0);
  EXPECT_EQ(s.pastTrickTimer, 200);
}
}  // namespace
