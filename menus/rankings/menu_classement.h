// "MenuClassement": the rankings. Opening it shows a loading page while the
// fetch runs (rank_fetch.h); once the figures are in the context (the
// upkeep raised g_RankDone) the table is built once: the first three rows,
// the player's own line between the lines just above and below, the level
// as a word and a picture. Escape leaves at once (once), even while the
// fetch runs; "Ok" returns to the main menu. Opened while the service is
// not in use, it first runs the login's ping again (service_rejoin.h) and
// fetches once the service answers, or shows the error screen with the
// reason when it does not. A save of the fetched figures that fails is
// shown on the table, and the way out tries it again. Main thread.
#pragma once
#include <cstdint>

#include "game/project/menu_base.h"
#include "menus/common/save_notice.h"
#include "menus/rankings/rank_table.h"
#include "scene/task/creator.h"

extern uint8_t g_RankLeaving;
extern uint8_t g_RankBuilt;

class MenuClassement : public MenuBase {
 public:
  MenuClassement(zov_cCreator* creator, const char* name, const core_cParam* params);
  bool Create(int restart) override;
  int Update() override;
  void Stop() override;
  int OnKeyPressed(zov_MsgWord) override { return 1; }
  int OnButton(zov_cTask* button) override;
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    return MenuBase::OnMessage(code, a, b, c);
  }

  zov_cTask* logo;
  zov_cTask* rankText;
  zov_cTask* levelItem;  // null without a level picture
  zov_cTask* subtitle;
  zov_cTask* title;
  zov_cTask* headLeft;
  zov_cTask* headRight;
  zov_cTask* waitText1;
  zov_cTask* waitText3;
  zov_cTask* waitText2;
  zov_cTask* nameTexts[MenuRankLines];   // MenuRankLineIndex order
  zov_cTask* scoreTexts[MenuRankLines];
  zov_cTask* okButton;
  zov_cTask* icons[MenuRankLines];
  int32_t blinkOn;
  int32_t blinkCounter;
  uint8_t awaitService;  // the fetch waits for the service's answer to a ping
  MenuSaveNotice saveNotice;
  // Between the level's line and its picture, smaller: the room is short.
  static constexpr MenuNoticePlace kSaveNoticePlace = {1810.0f, 1810.0f, 1.4f};

 private:
  void BuildTable();
  void StartFetch();
  // The error screen with the reason: the rankings could not be fetched.
  void ToError();
};

// How long Create holds the main thread before the fetch starts (1 s; tests
// shorten it).
void menus_SetRankOpenDelay(double seconds);

extern zov_cCreatorOf<MenuClassement> g_MenuClassementCreator;
