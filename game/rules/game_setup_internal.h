// Inside the game module: the deal's own state kept by game_setup.cpp.
#pragma once

// Forgets the kept copy of the last deal, the deals shuffled ahead, the count
// of deals dealt, the deal-ahead setting and the seed source, as a program
// starts (vivar_ResetGameState calls it).
void vivar_ResetDealState();
