// vivar_selfplay: four robots play whole games from a seed, with the table's
// invariants checked after every card and every deal.
//   vivar_selfplay [--seed N] [--deals N] [--expect-redeals] [--digests FILE]
//                  [--expect-digest HEX]
// Prints the statistics and the run's digest; exits 1 when an invariant broke
// (or, with --expect-redeals, when no all-pass or petit sec redeal happened,
// or, with --expect-digest, when the run's digest differs). --digests writes
// each deal's digest, one line a deal, in hexadecimal.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/selfplay/selfplay.h"

// Reads the options, plays the whole run in one SelfPlayRun call, then prints and judges the
// statistics it returns. The figures and the digest are printed before the checks, so a failing
// run still shows them. The checks go in a fixed order (digest file, broken invariants, redeals,
// expected digest), and the first to fail ends the program with its own message.
int main(int argc, char** argv) {
  uint32_t seed = 1;
  uint64_t deals = 1000;
  bool expectRedeals = false;
  const char* digestFile = nullptr;
  const char* expectDigest = nullptr;
  for (int i = 1; i < argc; ++i) {
    // An option with a value matches only when another argument follows, so a trailing "--seed"
    // falls through to the usage text and exit status 2.
    if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) {
      seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (!std::strcmp(argv[i], "--deals") && i + 1 < argc) {
      deals = std::strtoull(argv[++i], nullptr, 10);
    } else if (!std::strcmp(argv[i], "--expect-redeals")) {
      expectRedeals = true;
    } else if (!std::strcmp(argv[i], "--digests") && i + 1 < argc) {
      digestFile = argv[++i];
    } else if (!std::strcmp(argv[i], "--expect-digest") && i + 1 < argc) {
      expectDigest = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--seed N] [--deals N] [--expect-redeals] [--digests FILE] [--expect-digest HEX]\n",
                   argv[0]);
      return 2;
    }
  }
  auto start = std::chrono::steady_clock::now();
  std::vector<uint64_t> dealDigests;
  // A null pointer here keeps the run from collecting a digest for each deal when no file was
  // asked for.
  SelfPlayStats s = SelfPlayRun(seed, deals, digestFile ? &dealDigests : nullptr);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Entry 0 is a filler, so contract numbers 1 to 4 index the table directly.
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
    // A contract nobody took has no line, which also keeps the divisions below from dividing by
    // zero. With 40 taken and 30 made, the line shows 75.0%.
    if (!s.taken[c]) continue;
    std::printf("  %-12s %8llu deals, made %5.1f%%, taker's average %+.1f points\n", kContracts[c],
                static_cast<unsigned long long>(s.taken[c]), 100.0 * s.made[c] / s.taken[c],
                static_cast<double>(s.takerPoints[c]) / s.taken[c]);
  }
  std::printf("digest %016llx\n", static_cast<unsigned long long>(s.digest));
  // Written before the invariants are judged, so a failing run still leaves its digests to
  // compare.
  if (digestFile) {
    FILE* f = std::fopen(digestFile, "w");
    bool written = f != nullptr;
    for (size_t i = 0; written && i < dealDigests.size(); ++i)
      written = std::fprintf(f, "%016llx\n", static_cast<unsigned long long>(dealDigests[i])) > 0;
    // Buffered output may fail only when it is flushed, so the result of closing counts as part of
    // the write.
    if (f && std::fclose(f) != 0) written = false;
    if (!written) {
      std::fprintf(stderr, "cannot write %s\n", digestFile);
      return 1;
    }
  }
  if (s.failures) {
    std::printf("FAILED: %llu broken invariants; first: %s\n", static_cast<unsigned long long>(s.failures),
                s.firstFailure.c_str());
    return 1;
  }
  // Both kinds must occur: 3 all-pass redeals and no petit sec redeal still fail.
  if (expectRedeals && (s.allPassRedeals == 0 || s.petitSecRedeals == 0)) {
    std::printf("FAILED: no all-pass or petit sec redeal was seen\n");
    return 1;
  }
  // Compared as numbers, so letter case, leading zeros and a 0x prefix make no difference.
  if (expectDigest && std::strtoull(expectDigest, nullptr, 16) != s.digest) {
    std::printf("FAILED: the digest differs from %s\n", expectDigest);
    return 1;
  }
  std::printf("all invariants held\n");
  return 0;
}
