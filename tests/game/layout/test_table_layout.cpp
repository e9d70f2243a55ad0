// The table's places: seats turned around the local seat, card rows and
// grids, bid marks and fixed places, in both orientations.
#include <gtest/gtest.h>

#include <cmath>

#include "game/layout/table_layout.h"

namespace {

struct SeatCase {
  int orientation, localSeat, seat, x, y;
};

TEST(TableLayout, SeatsTurnAroundTheLocalSeat) {
  const SeatCase cases[] = {
      // Local seat 0: bottom, then right, top, left.
      {VivarPortrait, 0, 0, 1536, 2100}, {VivarPortrait, 0, 1, 2304, 1400},
      {VivarPortrait, 0, 2, 1536, 900},  {VivarPortrait, 0, 3, 768, 1400},
      // Local seat 2: seat 2 at the bottom, 3 right, 0 top, 1 left.
      {VivarPortrait, 2, 2, 1536, 2100}, {VivarPortrait, 2, 3, 2304, 1400},
      {VivarPortrait, 2, 0, 1536, 900},  {VivarPortrait, 2, 1, 768, 1400},
      {VivarLandscape, 2, 2, 1536, 1800}, {VivarLandscape, 2, 3, 2048, 1500},
      {VivarLandscape, 2, 0, 1536, 920},  {VivarLandscape, 2, 1, 1024, 1500},
      // Local seat 3 wraps: seat 0 is next (right).
      {VivarPortrait, 3, 0, 2304, 1400}, {VivarLandscape, 3, 2, 1024, 1500},
  };
  for (const SeatCase& c : cases) {
    VivarPoint p = VivarSeatPlace(c.seat, c.localSeat, c.orientation);
    EXPECT_EQ(p.x, c.x) << "orientation " << c.orientation << " local " << c.localSeat << " seat " << c.seat;
    EXPECT_EQ(p.y, c.y) << "orientation " << c.orientation << " local " << c.localSeat << " seat " << c.seat;
  }
}

TEST(TableLayout, BidMarksStayBySeatNumber) {
  // Dealer's icon and bid texts do not turn with the local seat.
  VivarScaledPlace icon = VivarDealerIconPlace(3, VivarPortrait);
  EXPECT_EQ(icon.x, 284);
  EXPECT_EQ(icon.y, 1400 + 460);
  icon = VivarDealerIconPlace(1, VivarLandscape);
  EXPECT_EQ(icon.x, 1024);
  EXPECT_EQ(icon.y, 900 + 300);
  VivarScaledPlace text = VivarBidTextPlace(0, VivarPortrait);
  EXPECT_EQ(text.x, 668);
  EXPECT_EQ(text.y, 1700 + 540);
  text = VivarBidTextPlace(2, VivarLandscape);
  EXPECT_EQ(text.y, 1200 + 360);
  VivarPoint m = VivarSeatMarkerPlace(3, VivarPortrait);
  EXPECT_EQ(m.x, 570);
  EXPECT_EQ(m.y, 1990);
  m = VivarSeatMarkerPlace(2, VivarLandscape);
  EXPECT_EQ(m.x, 1369);
  EXPECT_EQ(m.y, 1410);
}

TEST(TableLayout, StarIconTrickAndNameAroundTheirSeat) {
  // Local seat 2, taker 0 (top), leader 1 (left).
  VivarScaledPlace star = VivarStarPlace(0, 2, VivarPortrait);
  EXPECT_EQ(star.x, 1536 + 340);
  EXPECT_EQ(star.y, 900 - 540);
  EXPECT_FLOAT_EQ(star.scale, 0.5f);
  star = VivarStarPlace(0, 2, VivarLandscape);
  EXPECT_EQ(star.x, 1536 + 238);
  EXPECT_EQ(star.y, 920 - 378);
  EXPECT_FLOAT_EQ(star.scale, 0.35f);
  VivarScaledPlace icon = VivarLeaderIconPlace(1, 2, VivarPortrait);
  EXPECT_EQ(icon.x, 768 - 340);
  VivarScaledPlace card = VivarTrickCardPlace(3, 2, VivarLandscape);
  EXPECT_EQ(card.x, 2048);
  EXPECT_FLOAT_EQ(card.scale, 1.4f);
  VivarScaledPlace name = VivarSeatNamePlace(2, 2, VivarPortrait);
  EXPECT_EQ(name.y, 2100 + 520);
  EXPECT_FLOAT_EQ(name.scale, 1.4f);
  name = VivarSeatNamePlace(2, 2, VivarLandscape);
  EXPECT_EQ(name.y, 1800 + 360);
}

TEST(TableLayout, StripSkipsEmptySlotsAndRaisesSelected) {
  // Twelve cards after six tricks, with a gap at slot 3: 12 places used.
  uint8_t hand[18] = {1, 2, 3, 0, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  uint8_t selection[24] = {};
  selection[3] = 1;  // the fourth card shown (slot 4)
  VivarCardPlace out[VivarHandPlaces];
  int n = VivarLayoutStripPlaces(hand, 150, 200, VivarPortrait, selection, false, out);
  EXPECT_EQ(n, 12);
  EXPECT_FLOAT_EQ(out[0].x, 300.0f);
  EXPECT_FLOAT_EQ(out[2].x, 700.0f);
  EXPECT_FLOAT_EQ(out[3].x, 1100.0f);  // the empty slot advanced x
  EXPECT_EQ(out[3].card, 5);
  EXPECT_FLOAT_EQ(out[3].y, 3296.0f - 80.0f);
  EXPECT_EQ(out[3].raised, 1);
  EXPECT_FLOAT_EQ(out[4].y, 3296.0f);
  // Face down shows the back's frame (card 79 = frame 78); landscape scales
  // the whole place.
  n = VivarLayoutStripPlaces(hand, -150, 286, VivarLandscape, nullptr, true, out);
  EXPECT_EQ(out[0].card, 79);
  EXPECT_FLOAT_EQ(out[0].x, -300.0f * 3072.0f / 4096.0f);
  EXPECT_NEAR(out[0].y, 2172.0f * 4096.0f / 3072.0f, 0.01f);
  EXPECT_NEAR(out[1].x, (-300.0f + 286.0f) * 0.75f, 0.01f);
}

TEST(TableLayout, HandChienAndBacks) {
  uint8_t hand[18] = {0, 4, 0, 9};
  VivarCardPlace out[VivarHandPlaces];
  ASSERT_EQ(VivarLayoutHandPlaces(hand, out), 2);
  EXPECT_FLOAT_EQ(out[0].x, 300.0f + 160.0f);
  EXPECT_FLOAT_EQ(out[1].x, 300.0f + 3 * 160.0f);

  uint8_t chien[6] = {1, 2, 3, 4, 5, 6};
  VivarCardPlace c[6];
  ASSERT_EQ(VivarLayoutChienPlaces(chien, VivarPortrait, c), 6);
  const float px[6] = {900, 1490, 2080, 900, 1490, 2080}, py[6] = {700, 700, 700, 1740, 1740, 1740};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(c[i].x, px[i]) << i;
    EXPECT_FLOAT_EQ(c[i].y, py[i]) << i;
  }
  ASSERT_EQ(VivarLayoutChienPlaces(chien, VivarLandscape, c), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(c[i].x, static_cast<float>(820 * i * 3 / 4)) << i;
    EXPECT_FLOAT_EQ(c[i].y, 1466.0f) << i;  // 1100 * 4096 / 3072, cut
  }
  uint8_t gappy[6] = {0, 2, 0, 4, 5, 0};
  EXPECT_EQ(VivarLayoutChienPlaces(gappy, VivarPortrait, c), 3);

  VivarLayoutChienBacks(VivarPortrait, c);
  EXPECT_FLOAT_EQ(c[2].x, 860.0f);
  EXPECT_FLOAT_EQ(c[3].x, 300.0f);
  EXPECT_FLOAT_EQ(c[3].y, 1312.0f);
  EXPECT_EQ(c[0].card, 79);
  VivarLayoutChienBacks(VivarLandscape, c);
  EXPECT_FLOAT_EQ(c[3].y, 1408.0f);  // (800 + 256) * 4096 / 3072
}

TEST(TableLayout, GridRowsOfTwelve) {
  uint8_t cards[24];
  for (int i = 0; i < 24; ++i) cards[i] = static_cast<uint8_t>(i + 1);
  uint8_t selection[24] = {};
  selection[13] = 1;
  VivarCardPlace out[24];
  ASSERT_EQ(VivarLayoutGridPlaces(cards, 24, VivarPortrait, selection, out), 24);
  EXPECT_FLOAT_EQ(out[0].x, 400.0f);
  EXPECT_FLOAT_EQ(out[11].x, 2600.0f);
  EXPECT_FLOAT_EQ(out[11].y, 800.0f);
  EXPECT_FLOAT_EQ(out[12].x, 400.0f);
  EXPECT_FLOAT_EQ(out[12].y, 2000.0f);
  EXPECT_FLOAT_EQ(out[13].y, 2000.0f - 80.0f);
  EXPECT_FLOAT_EQ(out[23].x, 2600.0f);
  VivarLayoutGridPlaces(cards, 18, VivarLandscape, nullptr, out);
  EXPECT_FLOAT_EQ(out[0].y, 1600.0f);  // not landscape-scaled
  EXPECT_FLOAT_EQ(out[12].y, 2800.0f);
}

// The Ok of a grid to choose from (the discard, a shown poignée) stands off
// the grid's rows of cards (1072 units tall at the hand's scale, raised 80
// when chosen) and clear of the "Chelem" beside it, in both orientations.
TEST(TableLayout, GridOkClearsTheGridAndTheChelem) {
  const float halfCard = 1072.0f / 2.0f, halfButton = 200.0f;
  uint8_t cards[24];
  for (int i = 0; i < 24; ++i) cards[i] = static_cast<uint8_t>(i + 1);
  for (int o : {VivarPortrait, VivarLandscape}) {
    VivarCardPlace out[24];
    VivarLayoutGridPlaces(cards, 24, o, nullptr, out);
    float ok = static_cast<float>(VivarFixedPlace(VivarFixDiscardOk, o).y);
    for (int row : {0, 12}) {
      float y = out[row].y;
      EXPECT_TRUE(ok < y - halfCard - 80.0f || ok > y + halfCard) << o << " row " << row;
    }
    float chelem = static_cast<float>(VivarFixedPlace(VivarFixDiscardChelem, o).y);
    EXPECT_GT(std::abs(ok - chelem), 2.0f * halfButton) << o;
  }
}

// The declarations' Ok stands clear of the chien shown face up, of the
// poignée buttons above it and of the hand's strip below it.
TEST(TableLayout, DeclarationOkClearsTheChienThePoigneesAndTheHand) {
  const float halfCard = 1080.0f / 2.0f, halfButton = 100.0f, handTop = 3296.0f - 1072.0f / 2.0f;
  const uint8_t chien[6] = {1, 2, 3, 4, 5, 6};
  for (int o : {VivarPortrait, VivarLandscape}) {
    VivarCardPlace out[6];
    const int n = VivarLayoutChienPlaces(chien, o, out);
    const float ok = static_cast<float>(VivarFixedPlace(VivarFixDeclOk, o).y);
    for (int i = 0; i < n; ++i) EXPECT_GT(ok - halfButton, out[i].y + halfCard) << o << " card " << i;
    const float poignee = static_cast<float>(VivarFixedPlace(VivarFixDeclDouble, o).y);
    EXPECT_GT(std::abs(ok - poignee), 2.0f * halfButton) << o;
    if (o == VivarPortrait) EXPECT_LT(ok + halfButton, handTop);
  }
}

TEST(TableLayout, FixedPlaces) {
  struct Case {
    VivarFixedItem item;
    int orientation, x, y;
    float scale;
  };
  const Case cases[] = {
      {VivarFixQuit, VivarPortrait, 1536, 3496, 0},         {VivarFixQuit, VivarLandscape, 1536, 3096, 0},
      {VivarFixBid4, VivarPortrait, 2262, 1980, 0},         {VivarFixBid1, VivarLandscape, 2704, 1067, 0},
      {VivarFixHome, VivarLandscape, -240, 640, 0},         {VivarFixTrick2, VivarPortrait, 160, 1180, 0},
      {VivarFixBidTriple, VivarLandscape, 2090, 2133, 0},   {VivarFixBidPartText, VivarPortrait, 1536, 32, 1.6f},
      {VivarFixBidPartText2, VivarLandscape, 2745, 576, 1.2f}, {VivarFixDeclOk, VivarLandscape, 1536, 2148, 0},
      {VivarFixDiscardChelem, VivarLandscape, 1536, 3458, 0}, {VivarFixReorg, VivarLandscape, -240, 2132, 0},
      {VivarFixResultPartText, VivarLandscape, 1536, 820, 1.8f}, {VivarFixResultOk, VivarPortrait, 1536, 3548, 0},
      {VivarFixResultText, VivarPortrait, 20, 1768, 1.6f},  {VivarFixPoigneeOk, VivarLandscape, 1536, 2628, 0},
      {VivarFixPlayPartText, VivarPortrait, 1536, 32, 1.6f},
  };
  for (const Case& c : cases) {
    VivarScaledPlace p = VivarFixedPlace(c.item, c.orientation);
    EXPECT_EQ(p.x, c.x) << c.item << "/" << c.orientation;
    EXPECT_EQ(p.y, c.y) << c.item << "/" << c.orientation;
    EXPECT_FLOAT_EQ(p.scale, c.scale) << c.item << "/" << c.orientation;
  }
  EXPECT_EQ(VivarFixedPlace(VivarFixedItemCount, VivarPortrait).x, 0);
}

// The result text (fira's box 86 high, line spacing -30, so 56 a line; its
// height as the text item reckons it: lines x 56 - 86): a short count keeps
// its place and scale; 20 lines move up at the same scale; a longer
// one shrinks too; none runs past the heading above or the top of "Delete"
// (y 2748, half height 110) below. Landscape keeps its place.
TEST(TableLayout, ResultTextStaysBetweenTheHeadingAndTheButtons) {
  const int font = 86, line = 56, interLine = -30;
  struct Case {
    int lines;
    bool moved, shrunk;
  } cases[] = {{10, false, false}, {20, true, false}, {32, true, true}, {60, true, true}};
  for (const Case& c : cases) {
    const int height = c.lines * line - font;
    VivarScaledPlace p = VivarResultTextPlace(VivarPortrait, height, font, interLine);
    const float top = p.y - p.scale * (height / 2);
    const float bottom = top + p.scale * ((c.lines - 1) * line + font);
    EXPECT_EQ(p.x, 20) << c.lines;
    EXPECT_EQ(p.y != 1768, c.moved) << c.lines;
    EXPECT_EQ(p.scale < 1.6f, c.shrunk) << c.lines;
    EXPECT_LE(bottom, 2748 - 110) << c.lines;
    EXPECT_GE(top, 400) << c.lines;
    if (c.shrunk) {
      EXPECT_GT(bottom - top, 2000) << c.lines << ": shrunk more than needed";
    }
  }
  VivarScaledPlace land = VivarResultTextPlace(VivarLandscape, 30 * line - font, font, interLine);
  EXPECT_EQ(land.x, 20);
  EXPECT_EQ(land.y, 2048);
  EXPECT_FLOAT_EQ(land.scale, 1.2f);
  // No font yet: the fixed place.
  EXPECT_EQ(VivarResultTextPlace(VivarPortrait, 0, 0, interLine).y, 1768);
}

}  // namespace
