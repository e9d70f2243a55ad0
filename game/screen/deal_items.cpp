#include "game/screen/deal_items.h"

#include <cstring>

#include "game/rules/card_codes.h"
#include "game/rules/card_rules.h"
#include "game/rules/contracts.h"
#include "game/rules/deal_phases.h"
#include "game/layout/table_layout.h"
#include "game/input/deal_input.h"
#include "game/project/item_access.h"
#include "game/screen/deal_frame.h"
#include "game/rules/seats.h"
#include "game/widgets/vivar_widgets.h"
#include "scene/input/button.h"
#include "scene/input/input_zone.h"
#include "scene/primitives/frame_set_ex.h"
#include "scene/task_items/item_2d_ex.h"
#include "scene/primitives/movable_2d.h"
#include "scene/task/task.h"
#include "scene/text/sprite_array.h"
#include "scene/text/text_item.h"

namespace {
VivarGameRecord& G() { return g_VivarGame; }

bool LocalTurn() { return static_cast<int32_t>(G().currentPlayer) == g_LocalSeat; }

void Show(zov_cTask* item, bool on) { gui_SetItemActive(item, on ? 1 : 0); }

void Scale(zov_cTask* item, float scale) {
  if (scale > 0.0f) gui_SetItemScale(item, scale, scale);
}

void At(zov_cTask* item, float x, float y) { gui_SetItemPosition(item, x, y); }

// A card button shows its card through its part (at twice the button's
// scale); the button's own sprite only lends its frame to the hit box and is
// kept transparent, else a second, smaller card shows over the first.
void Frame(zov_cTask* item, int card) {
  auto* carte = dynamic_cast<VivarCarte*>(item);
  if (!carte) {
    if (auto* ex = dynamic_cast<zov_c2DItemEx*>(item)) ex->SetFrame(card - 1);
    return;
  }
  if (zov_c2DMovable* own = carte->GetFrameSet()) own->SetAlpha(0.0f);
  if (auto* part = dynamic_cast<zov_c2DItemEx*>(carte->GetPart())) part->SetFrame(card - 1);
}

// Cards of a row into items from `first`; the rest of the items hidden.
void PlaceCards(zov_cTask** items, int itemCount, const VivarCardPlace* places, int n, bool visible, float scale) {
  int k = 0;
  for (; k < n && k < itemCount; ++k) {
    if (!places[k].card) {
      Show(items[k], false);
      continue;
    }
    Frame(items[k], places[k].card);
    At(items[k], places[k].x, places[k].y);
    Scale(items[k], scale);
    Show(items[k], visible);
  }
  for (; k < itemCount; ++k) Show(items[k], false);
}

void HideAll(zov_cTask** items, int n) {
  for (int i = 0; i < n; ++i) Show(items[i], false);
}

// The hand's and the grids' cards keep the scale the screen built them with:
// a card button's release and hover end put its own normal scale back,
// which would leave a clicked card half the size of the others.
constexpr float kHandCardScale = 2.0f;

void LocalHand(VivarDealScreen& s, VivarDealItems& it, bool visible, bool faceDown) {
  VivarCardPlace places[VivarHandPlaces];
  int n = VivarLayoutStripPlaces(G().hands[g_LocalSeat & 3], s.strip.stripStart, s.strip.stripSpacing, s.orientation,
                                 cardSelection, faceDown, places);
  PlaceCards(it.handItems, VivarHandPlaces, places, n, visible, kHandCardScale);
}

void SeatHand(VivarDealItems& it, int seat) {
  VivarCardPlace places[VivarHandPlaces];
  int n = VivarLayoutHandPlaces(G().hands[seat & 3], places);
  PlaceCards(it.handItems, VivarHandPlaces, places, n, true, kHandCardScale);
}

void Chien(VivarDealScreen& s, VivarDealItems& it, bool visible) {
  if (visible) Show(it.startIcon, false);
  HideAll(it.seatMarkers, 4);
  HideAll(it.playerScores, 4);
  VivarCardPlace places[6];
  int n = VivarLayoutChienPlaces(G().chien, s.orientation, places);
  PlaceCards(it.chienItems, 6, places, n, visible, 2.0f);
  HideAll(it.chienItems + 6, VivarChienPlaces - 6);
}

void Grid(VivarDealScreen& s, zov_cTask** items, int itemCount, const uint8_t* cards, int n, bool visible,
          bool raise) {
  VivarCardPlace places[VivarHandPlaces];
  VivarLayoutGridPlaces(cards, n, s.orientation, raise ? cardSelection : nullptr, places);
  PlaceCards(items, itemCount, places, n, visible, kHandCardScale);
}

void ShownTrumps(VivarDealScreen& s, VivarDealItems& it) {
  int declarer = G().declarationSeats[G().declarationIndex & 3] & 3;
  int n = VivarPoigneeTrumpCounts[G().poigneeDeclared[declarer] & 3];
  Grid(s, it.chienItems, VivarChienPlaces, G().shownCards, n, true, false);
}

void Bids(VivarDealScreen& s, VivarDealItems& it) {
  VivarScaledPlace icon = VivarDealerIconPlace(G().dealer, s.orientation);
  At(it.startIcon, static_cast<float>(icon.x), static_cast<float>(icon.y));
  Scale(it.startIcon, icon.scale);
  Show(it.startIcon, true);
  for (int seat = 0; seat < VivarSeatCount; ++seat) {
    VivarScaledPlace p = VivarBidTextPlace(seat, s.orientation);
    At(it.playerScores[seat], static_cast<float>(p.x), static_cast<float>(p.y));
    Scale(it.playerScores[seat], p.scale);
    Show(it.playerScores[seat], true);
    VivarPoint m = VivarSeatMarkerPlace(seat, s.orientation);
    At(it.seatMarkers[seat], static_cast<float>(m.x), static_cast<float>(m.y));
    Show(it.seatMarkers[seat], true);
  }
  VivarCardPlace backs[6];
  VivarLayoutChienBacks(s.orientation, backs);
  PlaceCards(it.chienItems, 6, backs, 6, true, 1.0f);
  HideAll(it.chienItems + 6, VivarChienPlaces - 6);
}

// Star, leader's icon, trick cards and names around the table; the leader's
// card breathes while the trick is seen (pulse).
void Seats(VivarDealScreen& s, VivarDealItems& it, bool visible, float leaderPulse) {
  VivarScaledPlace star = VivarStarPlace(G().taker, g_LocalSeat, s.orientation);
  At(it.star, static_cast<float>(star.x), static_cast<float>(star.y));
  Scale(it.star, star.scale);
  if (visible) {
    VivarScaledPlace icon = VivarLeaderIconPlace(G().leader, g_LocalSeat, s.orientation);
    At(it.startIcon, static_cast<float>(icon.x), static_cast<float>(icon.y));
    Scale(it.startIcon, icon.scale);
  }
  // A past trick shows in place of the live one for 200 calls.
  bool past = s.pastTrickShown != 0;
  if (past && --s.pastTrickTimer < 0) {
    s.pastTrickTimer = 200;
    s.pastTrickShown = 0;
  }
  for (int seat = 0; seat < VivarSeatCount; ++seat) {
    int card = G().trick[seat];
    if (card == VivarTrickEmpty) continue;
    if (past) card = s.table.pastTricks[(s.pastTrickIndex & 3) % 3 * 4 + seat];
    VivarScaledPlace p = VivarTrickCardPlace(seat, g_LocalSeat, s.orientation);
    if (card >= VivarCardFirst && card <= VivarCardExcuse) Frame(it.trickItems[seat], card);
    At(it.trickItems[seat], static_cast<float>(p.x), static_cast<float>(p.y));
    float scale = p.scale * (seat == static_cast<int>(G().leader) ? leaderPulse : 1.0f);
    Scale(it.trickItems[seat], scale);
    Show(it.trickItems[seat], visible);
    VivarScaledPlace name = VivarSeatNamePlace(seat, g_LocalSeat, s.orientation);
    At(it.playerInfos[seat], static_cast<float>(name.x), static_cast<float>(name.y));
    Scale(it.playerInfos[seat], name.scale);
    Show(it.playerInfos[seat], visible);
  }
}

void Fixed(zov_cTask* item, VivarFixedItem which, int orientation) {
  VivarScaledPlace p = VivarFixedPlace(which, orientation);
  At(item, static_cast<float>(p.x), static_cast<float>(p.y));
  Scale(item, p.scale);
}

// A text item's letters take its node's visibility when the text is laid
// out, so a text goes to its item only while the item is shown; one that
// changed while hidden goes when the item shows again.
void Text(zov_cTask* item, char* shownText, size_t size, const char* text, uint8_t& set, int& changes) {
  if (item && !gui_IsItemNodeActive(item)) {
    if (set && std::strcmp(shownText, text) != 0) set = 0;
    return;
  }
  if (set && std::strcmp(shownText, text) == 0) return;
  std::strncpy(shownText, text, size - 1);
  shownText[size - 1] = 0;
  set = 1;
  ++changes;
  if (auto* t = dynamic_cast<zov_c2DText*>(item)) t->SetText(text, true);  // a line break ends a line
}

// The score lines, once laid out, kept between the heading and the result
// buttons (moved up, then shrunk when they are many).
void FitResultText(zov_cTask* item, int orientation) {
  auto* t = dynamic_cast<zov_c2DText*>(item);
  zov_cSpriteArray* font = t ? t->GetFont(0) : nullptr;
  if (!font) return;
  VivarScaledPlace p = VivarResultTextPlace(orientation, t->GetTextHeight(), font->GetItemHeight(), VivarResultInterLine);
  At(item, static_cast<float>(p.x), static_cast<float>(p.y));
  Scale(item, p.scale);
}

// A game button is cleared when it is hidden: a clicked one keeps its
// pressed (dark) frame, which it would still show when offered again (the
// bids of the next deal).
constexpr int32_t kGameButtonClearFrame = 1;
void Clear(zov_cTask* item) {
  auto* button = dynamic_cast<VivarGameButton*>(item);
  auto* part = button ? dynamic_cast<zov_c2DItemEx*>(button->GetPart()) : nullptr;
  auto* frames = part ? dynamic_cast<zov_cFrameSetEx*>(part->GetFrameSet()) : nullptr;
  if (frames && frames->GetFrame() != kGameButtonClearFrame) button->SetChildValue(kGameButtonClearFrame);
}

void PlaceButtons(VivarDealScreen& s, VivarDealItems& it, uint32_t phase) {
  int o = s.orientation;
  zov_cTask** b = it.buttons;
  if (!g_GameSynced) {
    Fixed(b[VivarButtonQuit], VivarFixQuit, o);
  } else {
    for (int k = 0; k < 5; ++k) Fixed(b[VivarButtonPass + k], static_cast<VivarFixedItem>(VivarFixBid0 + k), o);
    Fixed(b[VivarButtonRedeal], VivarFixRedeal, o);
    Fixed(b[VivarButtonSort], VivarFixSort, o);
    Fixed(b[VivarButtonHome], VivarFixHome, o);
    for (int k = 0; k < 3; ++k) Fixed(b[VivarButtonTrick0 + k], static_cast<VivarFixedItem>(VivarFixTrick0 + k), o);
    Fixed(b[VivarButtonIni], VivarFixIni, o);
    Fixed(b[VivarButtonSave], VivarFixSave, o);
    Fixed(b[VivarButtonPlay], VivarFixPlay, o);
  }
  if (phase == VivarPhaseBidding) {
    for (int k = 0; k < 3; ++k)
      Fixed(b[VivarButtonSimple + k], static_cast<VivarFixedItem>(VivarFixBidSimple + k), o);
    Fixed(it.partText, VivarFixBidPartText, o);
    Fixed(b[VivarButtonChelem], VivarFixBidChelem, o);
    Fixed(it.partText2, VivarFixBidPartText2, o);
  } else if (phase <= VivarPhaseDeclarationTurnLast) {
    for (int k = 0; k < 3; ++k)
      Fixed(b[VivarButtonSimple + k], static_cast<VivarFixedItem>(VivarFixDeclSimple + k), o);
    Fixed(b[VivarButtonOk], VivarFixDeclOk, o);
  } else if (phase == VivarPhaseDiscard) {
    Fixed(b[VivarButtonOk], VivarFixDiscardOk, o);
    Fixed(b[VivarButtonChelem], VivarFixDiscardChelem, o);
  } else if (phase == VivarPhasePlay) {
    Fixed(it.partText, VivarFixPlayPartText, o);
    Fixed(it.partText2, VivarFixPlayPartText2, o);
    Fixed(b[VivarButtonReorg], VivarFixReorg, o);
  } else if (phase >= VivarPhaseResult && phase <= VivarPhaseResultLast) {
    Fixed(it.partText, VivarFixResultPartText, o);
    Fixed(b[VivarButtonDelete], VivarFixResultDelete, o);
    Fixed(b[VivarButtonReplay], VivarFixResultReplay, o);
    Fixed(b[VivarButtonOk], VivarFixResultOk, o);
    Fixed(it.resultText, VivarFixResultText, o);
  } else if (phase == VivarPhaseShowPoignee) {
    Fixed(b[VivarButtonOk], VivarFixDiscardOk, o);
  } else if (phase >= VivarPhasePoigneeSeen && phase <= VivarPhasePoigneeSeenLast) {
    Fixed(b[VivarButtonOk], VivarFixPoigneeOk, o);
  }
  for (int k = 0; k < VivarButtonCount; ++k) {
    if (!s.shown[k]) Clear(b[k]);
    Show(b[k], s.shown[k] != 0);
  }
  // "Jouer" waits hidden at frame 1.
  if (!s.shown[VivarButtonPlay])
    if (auto* play = dynamic_cast<VivarCaptionButton*>(b[VivarButtonPlay])) play->SetFrame(1);
}
}  // namespace

void VivarApplyDealItems(VivarDealScreen& s, const VivarDealTexts& texts, VivarDealItems& it,
                         VivarShownTexts& shown) {
  uint32_t phase = G().phase;
  if (phase >= VivarPhaseCount) return;
  PlaceButtons(s, it, phase);
  Show(it.finger, false);
  if (phase == VivarPhaseBidding) {
    Bids(s, it);
    LocalHand(s, it, true, !LocalTurn());
    Seats(s, it, false, 1.0f);
    HideAll(it.trickItems, 4);
    HideAll(it.playerInfos, 4);
  } else if (phase <= VivarPhaseDeclarationTurnLast) {
    int petitSec = VivarFindPetitSec(g_VivarRules);
    if (petitSec < 0) {
      Chien(s, it, true);
      LocalHand(s, it, true, false);
    } else {
      if (G().contract == VivarGardeContre)
        Bids(s, it);
      else
        Chien(s, it, true);
      SeatHand(it, petitSec);
    }
  } else if (phase == VivarPhaseDiscard) {
    if (LocalTurn()) {
      HideAll(it.chienItems, VivarChienPlaces);
      Grid(s, it.handItems, VivarHandPlaces, s.table.discardList, 24, true, true);
    } else {
      Chien(s, it, true);
      LocalHand(s, it, true, false);
    }
  } else if (phase == VivarPhasePlay) {
    Chien(s, it, false);
    Show(it.star, true);
    Show(it.startIcon, true);
    LocalHand(s, it, true, false);
    Seats(s, it, true, 1.0f);
  } else if (phase <= VivarPhaseTrickCollected) {
    LocalHand(s, it, true, false);
    Seats(s, it, true, s.pulseScale);
  } else if (phase <= VivarPhaseResultLast) {
    HideAll(it.handItems, VivarHandPlaces);
    HideAll(it.trickItems, 4);
    HideAll(it.playerInfos, 4);
    // The taker's star and the leader's icon belong to the trick: left up
    // they would stand among the score lines.
    Show(it.star, false);
    Show(it.startIcon, false);
  } else if (phase == VivarPhaseShowPoignee) {
    HideAll(it.chienItems, VivarChienPlaces);
    int declarer = G().declarationSeats[G().declarationIndex & 3] & 3;
    if (LocalTurn() && declarer == g_LocalSeat)
      Grid(s, it.handItems, VivarHandPlaces, s.table.shownHand, 18, true, true);
    else
      LocalHand(s, it, true, false);
  } else {
    ShownTrumps(s, it);
    LocalHand(s, it, s.orientation == 0, false);
  }
  Show(it.partText, texts.partText[0] != 0 && (!texts.partTextBlinks || s.blinkOn));
  Show(it.partText2, texts.partText2[0] != 0 && (!texts.partText2Blinks || s.blinkOn));
  Show(it.resultText, texts.resultShown != 0);
  if (texts.resultShown && phase >= VivarPhaseResult) {
    // The score lines need more room than the zone the item was built with.
    if (auto* t = dynamic_cast<zov_c2DText*>(it.resultText)) {
      t->SetJustify(0, 2);
      t->SetZoneSize(2000, 2000);
    }
  }
  // Texts, each handed over only when it changed (or was hidden).
  Text(it.partText, shown.partText, sizeof shown.partText, texts.partText, shown.set[0], shown.changes);
  Text(it.partText2, shown.partText2, sizeof shown.partText2, texts.partText2, shown.set[1], shown.changes);
  Text(it.resultText, shown.resultText, sizeof shown.resultText, texts.resultText, shown.set[2], shown.changes);
  if (texts.resultShown && phase >= VivarPhaseResult) FitResultText(it.resultText, s.orientation);
  for (int seat = 0; seat < VivarSeatCount; ++seat) {
    Text(it.playerInfos[seat], shown.playerInfos[seat], sizeof shown.playerInfos[seat], texts.playerInfos[seat],
         shown.set[5 + seat], shown.changes);
    Text(it.playerScores[seat], shown.playerScores[seat], sizeof shown.playerScores[seat], texts.playerScores[seat],
         shown.set[9 + seat], shown.changes);
  }
}

int VivarDealUpdate(VivarDealScreen& s, VivarDealItems& items, VivarShownTexts& shown, VivarDealTexts& texts,
                    double now, bool escapeReleased, VivarDicoLookup dico, const double* seatTimes) {
  // The network thread seals and sends the record, and writes the seats'
  // heartbeats, under the same lock: it never sees a frame's half-done
  // change (a host's frame rewrites the seats' ids).
  VivarRecordLock lock(s.table);
  if (VivarDealFrame(s, now, escapeReleased)) return 1;
  VivarBuildDealTexts(s, dico, seatTimes, texts);
  VivarApplyDealItems(s, texts, items, shown);
  return 0;
}

namespace {
// The zone of a card item holds the pointer (as of the pointer's last
// sample, which is what its click was judged on).
bool UnderPointer(const zov_cTask* item) {
  auto* button = dynamic_cast<const zov_cButton*>(item);
  zov_c2DInput* zone = button ? button->GetInput() : nullptr;
  return zone && zone->IsInside() && gui_IsItemNodeActive(const_cast<zov_cTask*>(item));
}

// Of the cards under the pointer, the one drawn in front: a later place is
// drawn over the places before it (the strip and the grids' rows run left
// to right). The clicked place when no zone says more.
int FrontCardUnderPointer(const VivarDealItems& items, int clicked) {
  for (int place = VivarHandPlaces - 1; place > clicked; --place)
    if (UnderPointer(items.handItems[place])) return place;
  return clicked;
}
}  // namespace

int VivarDealClick(VivarDealScreen& s, const VivarDealItems& items, const zov_cTask* clicked) {
  if (!clicked) return 0;
  VivarRecordLock lock(s.table);
  for (int b = 0; b < VivarButtonCount; ++b)
    if (items.buttons[b] == clicked) {
      VivarOnButton(s, static_cast<VivarDealButton>(b));
      return 1;
    }
  for (int place = VivarHandPlaces - 1; place >= 0; --place)
    if (items.handItems[place] == clicked) {
      // One release reaches every card whose zone holds the pointer, in the
      // order of the screen's children: the first of them goes to the card
      // drawn in front, the others are the same click and are ignored until
      // the update clears the flag.
      if (s.cardClickTaken) return 1;
      s.cardClickTaken = 1;
      VivarOnCardPlace(s, FrontCardUnderPointer(items, place));
      return 1;
    }
  return 0;
}
