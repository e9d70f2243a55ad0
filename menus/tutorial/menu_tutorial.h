// "MenuTutorial": one of the two illustrated manuals ("Page" 0: the rules in
// 13 pages, 1: online play in 4), page by page with "Back" and "Next"; each
// frame sets the page's pictures, cards and arrow anew. "HomeButton" and
// Escape return to the main menu once; the store icons open their links.
// Main thread.
#pragma once
#include <cstdint>

#include "game/project/menu_base.h"
#include "menus/tutorial/tutorial_pages.h"
#include "scene/task/creator.h"

class MenuTutorial : public MenuBase {
 public:
  MenuTutorial(zov_cCreator* creator, const char* name, const core_cParam* params);
  bool Create(int restart) override;
  int Update() override;
  void Stop() override;
  int OnKeyPressed(zov_MsgWord) override { return 1; }
  int OnButton(zov_cTask* button) override;
  int OnMessage(int code, zov_MsgWord a, zov_MsgWord b, zov_MsgWord c) override {
    return MenuBase::OnMessage(code, a, b, c);
  }

  enum Picture { Contrat, Chien, Ingame, Coupe, Lobby, Poignee, Pictures };
  zov_cTask* logo;
  zov_cTask* pageText;
  zov_cTask* okButton;
  zov_cTask* pictures[Pictures];
  zov_cTask* arrow;
  zov_cTask* cards[3];
  zov_cTask* backButton;
  zov_cTask* nextButton;
  zov_cTask* homeButton;
  zov_cTask* storeIcons[5];  // Android, Apple, Windows, Linux, OS X
  int32_t page;
  MenuTutorialArrow arrowState;
  uint8_t leaving;
  int32_t manual;

 private:
  void RulesPage(bool landscape);
  void OnlinePage(bool landscape);
  void Show(int picture, bool on);
  void ShowArrow(float x, float y, bool flipped);
  void ShowCard(int card, int frame);
};

extern zov_cCreatorOf<MenuTutorial> g_MenuTutorialCreator;
