// The lobby's chat panel as drawn: its twelve lines and the note that the
// player's last line did not go out.
//
// A chat line stands in its view's chat zone (lobby_places.h) and shows its
// history line cut at the zone's right edge, inside the window: a longer
// line ends in "...". The chat screen cuts its lines at the window's right
// edge less the margin (lobby_ChatCutWidth).
//
// The note: while the newest history line is the note that a line was not
// sent (dictionary text "CHAT_01") and the guest's list is shown, whose
// chat lines are short, the note is shown again, whole, centred where
// nothing is drawn over it: in portrait under the list, in landscape on the
// newest chat line's row in its place (the lines stand under the list
// there); at the chat lines' size, smaller when a language's note would
// not fit the window's width. Main thread.
#pragma once
#include "menus/lobby/lobby_places.h"
#include "menus/lobby/menu_lobby.h"

class zov_cTask;

// The window's visible edges in the screen's units (portrait 3072 wide,
// landscape 4096 around the same centre), and the margin kept inside them.
inline constexpr float LobbyWindowLeft[2] = {0.0f, -512.0f};
inline constexpr float LobbyWindowRight[2] = {3072.0f, 3584.0f};
inline constexpr float LobbyChatMargin = 120.0f;

// The note's line: its top, in portrait below the list's last button
// (whose bottom is at 2812) and above what the foot shows, in landscape the
// newest chat line's; its largest size.
inline constexpr float LobbyNoteY[2] = {2880.0f, LobbyListChatZone[1].y0};
inline constexpr bool LobbyNoteOnNewestLine[2] = {false, true};
inline constexpr float LobbyNoteScale[2] = {1.4f, 1.2f};

// The width, in a text's own units at scale, from x to the window's right
// edge less the margin (landscape when landscape is non-zero).
int lobby_ChatCutWidth(float x, float scale, int landscape);

// The note's item ("NoteText", type "2DText", font "fira", centred), hidden.
zov_cTask* lobby_MakeChatNote(zov_cTask* screen);

// Places the chat lines in the view's zone (the guest's list when
// listShown, else a table) at the orientation's sizes, sets the width each
// is cut at and hides those the zone does not hold.
void lobby_LayOutChatLines(zov_cTask* const lines[LobbyChatShown], bool listShown, int landscape);

// Shows history lines 0..11 on the chat lines (as typed: no escapes) and
// the note when it is the newest line and listShown; places and sizes it,
// and hides chat line 0 when the note takes its row. After
// lobby_LayOutChatLines in a frame.
void lobby_ShowChatLines(zov_cTask* const lines[LobbyChatShown], zov_cTask* note, bool listShown, int landscape);

// True when the history's newest line is the note that a line was not sent.
bool lobby_ChatNoteIsNewest();
