// The record's side of the game screen's per-frame update: the deal's state
// machine. Each frame it reads the record's phase, offers the buttons that
// fit it (VivarDealScreen::shown), keeps the hand strip, the blink, the
// trick's pulse and the timed steps, runs the robot and step operations for
// the seats this program plays, and handles the leave, Escape and network
// failure paths. The items themselves are laid out by the screen from the
// same state. Nothing is allocated.
#pragma once

#include "game/screen/deal_screen.h"

// A test-only trace, off (null) by default: called at the end of every
// frame that ran the state machine, with the screen as the frame left it. A
// display test's driver learns the phase and the local hand from it.
extern void (*g_VivarDealTrace)(const VivarDealScreen& screen);

// One frame at time now (seconds). escapeReleased: the Escape key was
// released this frame. Returns 1 when the frame took the leave path (only
// the engine's own per-frame work follows).
int VivarDealFrame(VivarDealScreen& screen, double now, bool escapeReleased);

// 1 when exactly three of the four seats' texts name robots.
int VivarOthersAllRobots();
// The seat this program moves in the frame (the acting seat), per the
// game's kind: a solo game acts for the seat on turn, the host of robots for
// a robot seat on turn (else seat 0).
int VivarActingSeat();
// 1 when this program runs the robot and step operations for the acting seat.
int VivarActsForTurn(int actingSeat);
// The seat whose confirmation of a full trick this program gives.
int VivarConfirmingSeat(int actingSeat);
// The "Error" value of the switch to the error screen after a network
// failure: 3 without the web service, then the first failure reason
// raised (8 the record was not readable, 9 the local player was idle too
// long, 10 a seat went silent); -1 (no value) with the service and no reason.
int VivarFailureErrorCode(int netEnabled);
// "Jouer" is offered once a seat that left may be handed to a robot (its
// replace flag raised), 10 s after the screen opened, unless the others
// are all robots.
int VivarTakeoverOffered(const VivarDealScreen& screen, double now);
// One frame of the leader's trick card's breathing scale: 1.0 to 1.2 and back.
void VivarPulseStep(float& scale, uint8_t& falling);
