// vivar_selfplay: four robots play whole games from a seed, with the table's
// invariants checked after every card and every deal.
//   vivar_selfplay [--seed N] [--deals N] [--expect-redeals]
// Prints the statistics; exits 1 when an invariant broke (or, with
// --expect-redeals, when no all-pass or petit sec redeal happened).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/selfplay/selfplay.h"

int main(int argc, char** argv) {
  uint32_t seed = 1;
  uint64_t deals = 1000;
  bool expectRedeals = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) {
      seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (!std::strcmp(argv[i], "--deals") && i + 1 < argc) {
      deals = std::strtoull(argv[++i], nullptr, 10);
    } else if (!std::strcmp(argv[i], "--expect-redeals")) {
      expectRedeals = true;
    } else {
      std::fprintf(stderr, "usage: %s [--seed N] [--deals N] [--expect-redeals]\n", argv[0]);
      return 2;
    }
  }
  auto start = std::chrono::steady_clock::now();
  SelfPlayStats s = SelfPlayRun(seed, deals);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  static const char* const kContracts[5] = {"", "Petite", "Garde", "Garde sans", "Garde contre"};
  std::printf("seed %u: %llu deals in %llu games, %.3f s, %.0f deals/s\n", seed,
              static_cast<unsigned long long>(s.deals), static_cast<unsigned long long>(s.games), seconds,
              seconds > 0 ? s.deals / seconds : 0.0);
  std::printf("cards played %llu, all-pass redeals %llu, petit sec redeals %llu, poignees %llu, chelems %llu, "
              "taker without a trick %llu\n",
              static_cast<unsigned long long>(s.cards), static_cast<unsigned long long>(s.allPassRedeals),
              static_cast<unsigned long long>(s.petitSecRedeals), static_cast<unsigned long long>(s.poignees),
              static_cast<unsigned long long>(s.chelems), static_cast<unsigned long long>(s.defenceBonusDeals));
  for (int c = 1; c <= 4; ++c) {
    if (!s.taken[c]) continue;
    std::printf("  %-12s %8llu deals, made %5.1f%%, taker's average %+.1f points\n", kContracts[c],
                static_cast<unsigned long long>(s.taken[c]), 100.0 * s.made[c] / s.taken[c],
                static_cast<double>(s.takerPoints[c]) / s.taken[c]);
  }
  if (s.failures) {
    std::printf("FAILED: %llu broken invariants; first: %s\n", static_cast<unsigned long long>(s.failures),
                s.firstFailure.c_str());
    return 1;
  }
  if (expectRedeals && (s.allPassRedeals == 0 || s.petitSecRedeals == 0)) {
    std::printf("FAILED: no all-pass or petit sec redeal was seen\n");
    return 1;
  }
  std::printf("all invariants held\n");
  return 0;
}
