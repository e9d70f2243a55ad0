// The program's one game: the rules' state of the game on screen, and the
// names by which the screen, its input, the network thread and the menus
// reach its parts (each a reference into g_VivarRules). The rules themselves
// never use these: they work on the VivarRules they are given, and the
// screen gives them g_VivarRules.
#pragma once
#include <cstdint>

#include "game/rules/game_record.h"
#include "game/rules/rules_state.h"

extern VivarRules g_VivarRules;

// The one record of the game in progress.
inline VivarGameRecord& g_VivarGame = g_VivarRules.game;

// Screen-wide state shared with the input handler and the network thread.
inline int32_t& g_LocalSeat = g_VivarRules.localSeat;
inline char (&g_SeatNames)[4][63] = g_VivarRules.seatNames;
inline uint8_t& g_SoloGame = g_VivarRules.soloGame;
inline uint8_t& g_RobotsInGame = g_VivarRules.robotsInGame;
inline uint32_t& g_RestoredGame = g_VivarRules.restoredGame;
inline uint8_t& g_GameSynced = g_VivarRules.gameSynced;
inline uint32_t& g_ReplayRequested = g_VivarRules.replayRequested;
inline uint8_t (&cardSelection)[24] = g_VivarRules.cardSelection;
inline uint8_t& g_NetGameOver = g_VivarRules.netGameOver;
inline int32_t& g_ScoreGain = g_VivarRules.scoreGain;  // statistics of the local player
inline float& g_RatioA = g_VivarRules.ratioA;
inline float& g_RatioD = g_VivarRules.ratioD;
inline uint8_t& g_CardPlayed = g_VivarRules.cardPlayed;
inline uint8_t (&g_SeatHasPlayed)[4] = g_VivarRules.seatHasPlayed;
inline uint8_t (&g_RuffedSuits)[7] = g_VivarRules.ruffedSuits;
inline uint8_t& g_CardsRedealt = g_VivarRules.cardsRedealt;
inline uint8_t& g_SendPending = g_VivarRules.sendPending;

// Puts every global of the game module back as a program starts with it:
// first the rules' state (vivar_ResetRules on g_VivarRules), then the
// lobby's seat names, the web service's and the record's network state, the
// network thread's and the statistics. A test of the screens calls it before
// each case.
void vivar_ResetGameState();
