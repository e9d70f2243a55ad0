// Self-play digests: the cards dealt, the bids, the discards, the cards played
// and the scores of every deal, pinned for a few seeds. These values were
// taken before any work on the speed of the shuffle, the robots or the checks;
// the same runs over 100,000 deals gave the same digest for every deal.
#include <gtest/gtest.h>

#include <vector>

#include "tools/selfplay/selfplay.h"

namespace {

struct PinnedRun {
  uint32_t seed;
  uint64_t digest;  // of the first kDeals deals
};
constexpr uint64_t kDeals = 1500;
constexpr PinnedRun kRuns[] = {
    {1, 0xad592401b68cb51eull},
    {2, 0xc0639890f3fd6826ull},
    {3, 0x763e9860d642d067ull},
    {42, 0xe43526c333c30080ull},
};

TEST(SelfPlayDigest, EveryPinnedRunPlaysTheSameDeals) {
  for (const PinnedRun& run : kRuns) {
    std::vector<uint64_t> deals;
    SelfPlayStats s = SelfPlayRun(run.seed, kDeals, &deals);
    EXPECT_EQ(s.failures, 0u) << "seed " << run.seed << ": " << s.firstFailure;
    EXPECT_EQ(s.deals, kDeals);
    ASSERT_EQ(deals.size(), kDeals);
    EXPECT_EQ(s.digest, run.digest) << "seed " << run.seed << std::hex << ": got 0x" << s.digest;
  }
}

TEST(SelfPlayDigest, DealsShuffledAheadPlayAsDealsShuffledWhenDealt) {
  // Batches of decks shuffled ahead (with the passes they remember) and one
  // deck shuffled at each deal give every deal alike.
  std::vector<uint64_t> ahead, oneByOne;
  SelfPlayStats a = SelfPlayRun(7, 300, &ahead);
  SelfPlayStats b = SelfPlayRun(7, 300, &oneByOne, true);
  EXPECT_EQ(a.failures + b.failures, 0u) << a.firstFailure << b.firstFailure;
  ASSERT_EQ(ahead.size(), 300u);
  EXPECT_EQ(ahead, oneByOne);
}

TEST(SelfPlayDigest, ANewGameStartsWithoutTheLastGamesRuffedSuits) {
  // Seed 1, deal 207 opens a game: the robot taker's ruff-safe trump is the
  // Petit once the last game's ruffed suits are forgotten (it played trump 2
  // while they were kept).
  std::vector<uint64_t> deals;
  SelfPlayStats s = SelfPlayRun(1, 208, &deals);
  ASSERT_EQ(deals.size(), 208u);
  EXPECT_EQ(s.failures, 0u) << s.firstFailure;
  EXPECT_EQ(deals[206], 0xfebdb2deaaa24e8cull);
  EXPECT_EQ(deals[207], 0xcdd5aa1d54a77f94ull);
  EXPECT_NE(deals[207], 0xbfcd088d248ba5b3ull) << "digest of the deal with last game's ruffed suits";
}

}  // namespace
