// MenuGame: the screen a game is played on (type name "MenuGame"). Its
// Create builds the table, the hand, the other seats' cards, the bid,
// declaration and tool buttons and the texts; restores a saved game when
// asked ("SessionID" "savedGame"); finds out whether the game is solo or
// played over the network (then the game row is read and the network
// thread started); and makes the mutex that guards g_VivarGame. Stop
// stops the thread before the mutex goes and destroys the items.
// Screen parameters: "SessionID" (default "connard"), "Player" (default 0).
// Main thread only.
#pragma once
#include <cstdint>

#include "game/game_state.h"
#include "game/project/menu_base.h"
#include "game/screen/deal_items.h"
#include "game/screen/deal_screen.h"
#include "game/screen/deal_texts.h"

// Screen-wide state beside game_state.h's, shared with the deal's update
// and the input handler.
extern int32_t g_PreviousSeat;         // the seat before the human's (3 for seat 0)
extern uint32_t g_RelayoutRequested;   // the hand strip recomputes its spacing
extern uint8_t g_HandCount;            // cards in the human's hand
extern int32_t g_LastPlayedIndex;      // place of the human's last played card (-1)
extern int32_t g_LastPlayedSeat;       // its seat (0xFFFF at Create)
extern int32_t g_SaveNoticeTimer;

// Drawing priority of the buttons built before the cards (Home, the past
// tricks, the tools), which stay over every card; the rest draw in the
// order they are built.
enum { VivarOverCardsPrio = 10 };

// The hand strip's motion.
struct VivarStripMotion {
  float maximum = 48.0f;
  float friction = 0.4f;
  float speed = 0.0f;
  float acceleration = 0.0f;
};

class MenuGame : public MenuBase {
 public:
  MenuGame(zov_cCreator* creator, const char* name, const core_cParam* params);

  bool Create(int restart) override;
  // One frame of the deal: the state machine, the texts and the items laid
  // out, the leave, Escape and failure paths; then the base's update.
  int Update() override;
  // A click on a deal button or card place goes to the deal's handler;
  // anything else to the base.
  int FollowButton(zov_cTask* button) override;
  // Returns the request result of its last command through LastRequestResult.
  void Stop() override;
  int OnKeyPressed(zov_MsgWord) override { return 1; }  // key presses are swallowed
  int OnPointerPressed(int32_t, int32_t) override { return 0; }
  int OnPointerReleased(int32_t, int32_t) override { return 0; }
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    return MenuBase::OnMessage(code, a, b, c);
  }
  int LastRequestResult() const { return m_LastRequest; }

  // Items (owned by the task tree; null where the type is not registered).
  zov_cTask* handItems[24] = {};
  zov_cTask* chienItems[15] = {};
  zov_cTask* trickItems[4] = {};
  zov_cTask* partText = nullptr;
  zov_cTask* partText2 = nullptr;
  zov_cTask* resultText = nullptr;
  zov_cTask* playerInfos[4] = {};
  zov_cTask* star = nullptr;
  zov_cTask* startIcon = nullptr;
  zov_cTask* finger = nullptr;
  zov_cTask* backdrop = nullptr;
  zov_cTask* seatMarkers[4] = {};
  zov_cTask* playerScores[4] = {};
  zov_cTask* passButton = nullptr;
  zov_cTask* petiteButton = nullptr;
  zov_cTask* gardeButton = nullptr;
  zov_cTask* gardeSansButton = nullptr;
  zov_cTask* gardeContreButton = nullptr;
  zov_cTask* chelemButton = nullptr;
  zov_cTask* playButton = nullptr;
  zov_cTask* simpleButton = nullptr;
  zov_cTask* doubleButton = nullptr;
  zov_cTask* tripleButton = nullptr;
  zov_cTask* replayButton = nullptr;
  zov_cTask* okButton = nullptr;
  zov_cTask* deleteButton = nullptr;
  zov_cTask* homeButton = nullptr;
  zov_cTask* trickButtons[3] = {};
  zov_cTask* quitButton = nullptr;
  zov_cTask* redealButton = nullptr;
  zov_cTask* reorgButton = nullptr;
  zov_cTask* sortButton = nullptr;
  zov_cTask* saveButton = nullptr;
  zov_cTask* iniButton = nullptr;

  // Screen fields.
  VivarTable table;               // what the steps, the robots and the rating share
  uint8_t pastTrickShown = 0;
  int32_t pastTrickIndex = 2;
  int32_t pastTrickTimer = 200;
  uint8_t cardClickTaken = 0;
  double createTime = 0.0;
  double gameClockCopy = 0.0;
  double takeoverTime = 0.0;
  int32_t stripStart = 0;
  int32_t stripBase = 0;
  int32_t stripSpacing = 0;
  VivarStripMotion stripMotion;
  // The deal update's own fields as Create leaves them.
  int32_t updateCounter = 0;
  int32_t updateStep = 16;
  double updateStartTime = 0.0;
  int32_t blinkCounter = 16;
  int32_t blinkPeriod = 16;
  uint8_t failureHandled = 0;
  uint8_t blinkOn = 1;
  int32_t dealFlags = 0;
  uint8_t dealFlag = 0;
  uint8_t ready = 0;              // 1 from Create to Stop
  uint8_t pendingList[6] = {};

  // The deal's side of the screen (set up at the end of Create).
  VivarDealScreen deal;
  VivarDealItems dealItems;
  VivarDealTexts dealTexts;
  VivarShownTexts shownTexts;

 private:
  void BuildItems();
  // Hands the screen's fields, items and hooks to the deal's side.
  void StartDeal();
  int m_LastRequest = 0;
};
