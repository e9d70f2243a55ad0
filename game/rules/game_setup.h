// A new game from a lobby row, and the shuffle and deal.
#pragma once
#include <cstdint>

// Clears g_VivarGame and sets the game up from a lobby row's "waiting" text:
// length of the game, seat names and identifiers. The caller restores the
// frame clock from the record's gameClock.
void vivar_SetupFromLobbyRow(const char* row);

// Seeds the engine's random generator with the calendar time in seconds (or
// with the source set below).
void vivar_SeedDealRandom();
// Replaces the calendar time as the deal's seed (a headless driver or a test
// gives repeatable deals this way); nullptr restores the calendar time.
void vivar_SetDealSeedSource(uint32_t (*source)());

// For a driver whose seed source is a fixed sequence (self-play): the source's
// next `count` seeds (at most 64) are drawn at once and their deals shuffled
// together, several times faster than one by one; each vivar_ShuffleAndDeal
// then deals the next of them, the same cards and the generator left as the
// shuffle leaves it. The source is thus called ahead of the deals it seeds.
// 1 (the default) deals one by one. Setting the source or this drops the
// deals prepared.
void vivar_SetDealAhead(int count);
// Deals dealt (vivar_ShuffleAndDeal, vivar_DealFromRandom) since the start.
uint64_t vivar_DealsDealt();

// Seeds, shuffles, deals 18 cards to each seat and 6 to the chien, keeps a
// copy for "Rejouer" and sorts; cardsLeft is 18 again. A new deal: the
// robots' g_RuffedSuits is cleared.
void vivar_ShuffleAndDeal();
// The shuffle and deal from the generator as it stands (no seeding).
void vivar_DealFromRandom();
// "Rejouer": puts the kept copy of the last deal back and sorts it.
void VivarSortHands();
