// The playing cards: 78 faces and a back. Card c (1..78) is frame c - 1,
// frame 78 the back. Suits 1..4 are spades, hearts, diamonds and clubs (ace
// first, then 2..10, jack, knight, queen, king), 57..77 the trumps 1..21,
// 78 the Excuse. The frames are stored sideways, the card's top to the left:
// the game's card items turn them a quarter turn to show them upright.
#pragma once
#include <vector>

#include "tools/datamaker/frameset.h"

namespace datamaker {

enum { kCardWidth = 150, kCardHeight = 270, kCardBack = 79, kCardFrames = 79 };

// One card upright (kCardWidth x kCardHeight); 79 draws the back.
Canvas DrawCard(int card);
// The 79 frames as stored (sideways).
std::vector<Frame> CardFrames();

}  // namespace datamaker
